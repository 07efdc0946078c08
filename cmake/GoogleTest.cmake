# GoogleTest from the distribution's sources, built with this build's compiler
# (MinGW for the Windows builds, with sanitizers for the native one).
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
add_subdirectory(${SETUP_GOOGLETEST_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
# The sanitizers check our code; the framework itself goes uninstrumented,
# which they allow, and builds in a third of the time.
if(NOT WIN32 AND SETUP_SANITIZE)
    target_compile_options(gtest PRIVATE -fno-sanitize=all)
    target_compile_options(gtest_main PRIVATE -fno-sanitize=all)
endif()

# The Windows builds have no exceptions (cmake/size-flags.cmake): GoogleTest
# is built as the code it tests, without them, and says so to every test
# (its own build would put -fexceptions back after the build's flags). The
# native build keeps its default.
if(CMAKE_CXX_FLAGS MATCHES "-fno-exceptions")
    foreach(_target gtest gtest_main)
        get_target_property(_flags ${_target} COMPILE_FLAGS)
        string(REPLACE "-fexceptions" "-fno-exceptions" _flags "${_flags}")
        set_target_properties(${_target} PROPERTIES COMPILE_FLAGS "${_flags}")
        target_compile_definitions(${_target} PUBLIC GTEST_HAS_EXCEPTIONS=0)
    endforeach()
endif()

# The shipped program's compiler uses the win32 thread model, which has no
# std::mutex in this GCC. The tests are built by that same compiler, so that
# they exercise the very code that ships; GoogleTest's porting hook supplies
# the one class it would build on std::mutex.
include(CheckCXXSourceCompiles)
check_cxx_source_compiles("#include <mutex>
int main() { std::mutex m; m.lock(); m.unlock(); return 0; }" SETUP_HAS_STD_MUTEX)
if(NOT SETUP_HAS_STD_MUTEX)
    # First on GoogleTest's own search path and on that of every user of it.
    set(_hook ${CMAKE_CURRENT_LIST_DIR}/gtest-win32-threads)
    foreach(_target gtest gtest_main)
        foreach(_property INCLUDE_DIRECTORIES INTERFACE_INCLUDE_DIRECTORIES)
            get_target_property(_dirs ${_target} ${_property})
            set_target_properties(${_target} PROPERTIES ${_property} "${_hook};${_dirs}")
        endforeach()
    endforeach()
endif()

# setup_test_headers(<suite> [WINDOWS]): the headers every source of a suite
# starts with, compiled once per suite rather than once per source; WINDOWS
# adds the system header, which the core's suite must do without.
function(setup_test_headers target)
    cmake_parse_arguments(ARG "WINDOWS" "" "" ${ARGN})
    set(_headers <gtest/gtest.h> <string> <vector>)
    if(ARG_WINDOWS AND WIN32)
        list(PREPEND _headers <windows.h>)
        list(APPEND _headers <filesystem>)
    endif()
    target_precompile_headers(${target} PRIVATE ${_headers})
endfunction()
