# Builds the probe program with a payload made here and checks the outcome.
#   CASE=good: the build succeeds; the packed entries equal the files; after
#              one file changes, the next build packs the new bytes.
#   CASE=bad:  the build fails and shows the packer's message for the line.
# Inputs: CASE SETUP_ROOT SCRATCH TOOLCHAIN GENERATOR PAYPACK PYTHON CHECK
cmake_minimum_required(VERSION 3.25)

set(payload ${SCRATCH}/payload)
set(build ${SCRATCH}/build)
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${payload}/sub)

if(CASE STREQUAL "good")
    file(WRITE ${payload}/file.lst "a.txt\r\nsub\\b.dat\r\nfile.lst\r\n2.3.4\r\n")
    file(WRITE ${payload}/a.txt "first a")
    file(WRITE ${payload}/sub/b.dat "b")
else()
    file(WRITE ${payload}/file.lst "a.txt\r\nmissing.txt\r\n2.3.4\r\n")
    file(WRITE ${payload}/a.txt "a")
endif()

execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${SETUP_ROOT}/tests/release/payload_probe -B ${build} -G ${GENERATOR}
            -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN} -DSETUP_ROOT=${SETUP_ROOT} -DSETUP_PAYPACK=${PAYPACK}
            -DSETUP_PAYLOAD_DIR=${payload}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "configuring the probe failed:\n${out}")
endif()

function(build expect_success)
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${build}
                    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
    set(build_output "${out}" PARENT_SCOPE)
    if(expect_success AND NOT status EQUAL 0)
        message(FATAL_ERROR "the probe did not build:\n${out}")
    elseif(NOT expect_success AND status EQUAL 0)
        message(FATAL_ERROR "the probe built from a bad catalogue:\n${out}")
    endif()
endfunction()

function(check_payload)
    execute_process(COMMAND ${PYTHON} ${CHECK} payload --exe ${build}/probe.exe --payload ${payload}
                    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${out}")
    endif()
    message(STATUS "${out}")
endfunction()

if(CASE STREQUAL "good")
    build(TRUE)
    check_payload()
    # A changed payload file must reach the program without a clean build.
    file(WRITE ${payload}/a.txt "second a, longer")
    build(TRUE)
    check_payload()
else()
    build(FALSE)
    string(FIND "${build_output}" "file.lst line 2: \"missing.txt\" is missing from the payload folder ${payload}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the failed build does not show the packer's message:\n${build_output}")
    endif()
endif()
