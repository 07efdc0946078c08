# Compiler defaults for the Windows builds, read by CMake as it sets up each
# language (named by the toolchain files), so every target gets them whatever
# order the folders are added in. The stub is all overhead on top of the
# payload: optimise for size and let the linker drop every function and datum
# nothing refers to. -Oz gives up a little speed for size where -Os would not;
# nothing in the stub is bound by its own code's speed.
# Read once per language: the flags go in once.
foreach(lang C CXX)
    set(CMAKE_${lang}_FLAGS_RELEASE_INIT "-Oz -DNDEBUG")
    if(NOT CMAKE_${lang}_FLAGS_INIT MATCHES "-ffunction-sections")
        string(APPEND CMAKE_${lang}_FLAGS_INIT " -ffunction-sections -fdata-sections")
    endif()
endforeach()
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,--gc-sections")
