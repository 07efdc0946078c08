# Compiler defaults for the Windows builds, read by CMake as it sets up each
# language (named by the toolchain files), so every target gets them whatever
# order the folders are added in. The stub is all overhead on top of the
# payload: optimise for size and let the linker drop what nothing refers to
# (on i686 it keeps every function that has an unwind table, since it keeps
# all of .eh_frame; that is most of them). -Oz gives up a little speed for size
# where -Os would not; nothing in the stub is bound by its own code's speed.
#
# -fno-threadsafe-statics: the program's own code runs on one thread; the
# only other, which decodes the welcome picture while the windows are built,
# runs the platform's decoder and the project's error types, none of which
# has a function-local static. So a function-local static needs no lock
# around its first initialisation; the lock brings the runtime's
# once-and-guard code along.
#
# -fno-rtti: nothing asks a type its name or casts down through a check; the
# type descriptions of every class with virtual functions and the runtime's
# cast code cost about 5 KB. Exceptions keep the descriptions of the types
# they carry, which the compiler still emits for every throw and catch.
#
# -fno-declone-ctor-dtor -fno-ipa-sra -fno-ipa-cp: at -Oz these passes still
# make specialised copies of functions (a constructor's base and complete
# forms, a function for one constant argument, one with its parameters
# split); each copy carries its own unwind table, which the linker keeps.
# Without them the stub is about 8 KB smaller, and nothing in it is bound by
# its own code's speed.
set(SETUP_SIZE_FLAGS "-ffunction-sections -fdata-sections -fno-threadsafe-statics -fno-rtti -fno-declone-ctor-dtor -fno-ipa-sra -fno-ipa-cp")
# Read once per language: the flags go in once.
foreach(lang C CXX)
    set(CMAKE_${lang}_FLAGS_RELEASE_INIT "-Oz -DNDEBUG")
    if(NOT CMAKE_${lang}_FLAGS_INIT MATCHES "-ffunction-sections")
        string(APPEND CMAKE_${lang}_FLAGS_INIT " ${SETUP_SIZE_FLAGS}")
    endif()
endforeach()
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,--gc-sections")
