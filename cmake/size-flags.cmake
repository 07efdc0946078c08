# Compiler defaults for the Windows builds, read by CMake as it sets up each
# language (named by the toolchain files), so every target gets them whatever
# order the folders are added in. The stub is all overhead on top of the
# payload: optimise for size and let the linker drop what nothing refers to.
# -Oz gives up a little speed for size where -Os would not; nothing in the
# stub is bound by its own code's speed.
#
# -fno-exceptions: the program raises nothing (failures are win::Failure
# values; what cannot go on ends in setup/runtime.cpp), so no function needs
# the tables and landing pads that let an exception pass through it.
# -fno-asynchronous-unwind-tables on i686 only: there, unwind tables serve
# only exceptions and debuggers, and the linker keeps every function that has
# one, since it keeps all of .eh_frame. 64-bit Windows needs the unwind data
# of every function that calls another (.pdata/.xdata) to walk the stack at
# all, for a crash report as for SEH, so x86_64 keeps them.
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
# cast code cost about 5 KB.
#
# -fno-declone-ctor-dtor -fno-ipa-sra -fno-ipa-cp: at -Oz these passes still
# make specialised copies of functions (a constructor's base and complete
# forms, a function for one constant argument, one with its parameters
# split); each copy carries its own unwind table, which the linker keeps.
# Without them the stub is about 8 KB smaller, and nothing in it is bound by
# its own code's speed.
set(SETUP_SIZE_FLAGS "-ffunction-sections -fdata-sections -fno-threadsafe-statics -fno-rtti -fno-exceptions -fno-declone-ctor-dtor -fno-ipa-sra -fno-ipa-cp")
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86")
    string(APPEND SETUP_SIZE_FLAGS " -fno-asynchronous-unwind-tables")
endif()
# Read once per language: the flags go in once.
foreach(lang C CXX)
    set(CMAKE_${lang}_FLAGS_RELEASE_INIT "-Oz -DNDEBUG")
    if(NOT CMAKE_${lang}_FLAGS_INIT MATCHES "-ffunction-sections")
        string(APPEND CMAKE_${lang}_FLAGS_INIT " ${SETUP_SIZE_FLAGS}")
    endif()
endforeach()
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,--gc-sections")
