# Tests of the Windows build run under Wine. CTest starts every test program
# through the wrapper below; the prefix is made once, by a fixture, because
# two first starts at once race on creating it.
#
# Both builds run in a 64-bit prefix, as on the 64-bit Windows most users
# have; the 32-bit program runs there as on Windows, beside 64-bit Wine.
set(SETUP_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(SETUP_BUILD_LABEL "x86_64 build")
else()
    set(SETUP_BUILD_LABEL "i686 build (the shipped setup.exe)")
endif()

# A machine that cannot run 32-bit code still builds the shipped program, but
# its Wine suites cannot start it: they report themselves skipped, with the
# reason, rather than pass or vanish from the list.
set(SETUP_WINE_SKIP_REASON "")
if(CMAKE_CROSSCOMPILING AND CMAKE_SIZEOF_VOID_P EQUAL 4)
    execute_process(COMMAND ${CMAKE_SOURCE_DIR}/scripts/probe-i386.sh wine
                    RESULT_VARIABLE _probe_result OUTPUT_VARIABLE _probe_reason
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT _probe_result EQUAL 0)
        set(SETUP_WINE_SKIP_REASON "${_probe_reason}")
        message(STATUS "The Wine suites of this build will be skipped: ${_probe_reason}")
    endif()
endif()

configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.sh.in ${CMAKE_BINARY_DIR}/wine-run.sh
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE
               @ONLY)
set(SETUP_WINE_RUN ${CMAKE_BINARY_DIR}/wine-run.sh)
set(CMAKE_CROSSCOMPILING_EMULATOR ${SETUP_WINE_RUN})

if(CMAKE_CROSSCOMPILING)
    add_test(NAME wine_prefix COMMAND ${SETUP_WINE_RUN} --init)
    set_tests_properties(wine_prefix PROPERTIES FIXTURES_SETUP wine_prefix TIMEOUT 300
                                                SKIP_RETURN_CODE 77)
endif()

# setup_wine_test_properties(<test>...): what every test that runs this
# build's programs under Wine shares: the prefix, and exit code 77 for skipped.
function(setup_wine_test_properties)
    set_tests_properties(${ARGN} PROPERTIES SKIP_RETURN_CODE 77 ENVIRONMENT
        "SETUP_BUILD_LABEL=${SETUP_BUILD_LABEL};SETUP_WINE_SKIP_REASON=${SETUP_WINE_SKIP_REASON}")
    if(CMAKE_CROSSCOMPILING)
        set_tests_properties(${ARGN} PROPERTIES FIXTURES_REQUIRED wine_prefix)
    endif()
endfunction()

# setup_add_wine_test(<target> [WINDOWS] [TIMEOUT seconds]): one CTest test per
# test program; its GoogleTest cases report inside it. WINDOWS marks a program
# that opens windows: such programs share the X display and would take the
# keyboard focus from each other, so they run one at a time.
function(setup_add_wine_test target)
    cmake_parse_arguments(ARG "WINDOWS" "TIMEOUT" "" ${ARGN})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    add_test(NAME ${target} COMMAND ${target} --gtest_color=no)
    set_tests_properties(${target} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
    if(ARG_WINDOWS)
        set_tests_properties(${target} PROPERTIES RESOURCE_LOCK x_display)
    endif()
    setup_wine_test_properties(${target})
endfunction()
