# Builds setup.exe a second time, from a copy of the sources in another folder,
# and compares it with the build under test: the same sources and payload must
# give the same unsigned program, byte for byte. The second build is first made
# with another payload version and then brought back to the test's version
# incrementally, so an incremental build must equal a fresh one too (the
# version resource included, which the build does not learn from windres).
# Inputs: SETUP_ROOT SCRATCH TOOLCHAIN GENERATOR BUILD_TYPE PAYLOAD PAYPACK EXE
cmake_minimum_required(VERSION 3.25)

set(source ${SCRATCH}/elsewhere/src)
set(build ${SCRATCH}/elsewhere/out)
set(payload ${SCRATCH}/elsewhere/payload)
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${source})
file(COPY ${PAYLOAD}/ DESTINATION ${payload})
# The catalogue's own bytes, to come back to (a CMake string loses its CRs).
file(COPY_FILE ${payload}/file.lst ${SCRATCH}/elsewhere/file.lst)
file(READ ${payload}/file.lst catalogue)
# Another last line, the file lines as they are.
string(REGEX REPLACE "[^\r\n]+([\r\n]*)$" "9.87.654\\1" other_catalogue "${catalogue}")
if(other_catalogue STREQUAL catalogue)
    message(FATAL_ERROR "cannot change the version line of ${PAYLOAD}/file.lst")
endif()
file(WRITE ${payload}/file.lst "${other_catalogue}")
# The tracked sources only: no build folder, no editor's or Git's files.
file(GLOB top RELATIVE ${SETUP_ROOT} ${SETUP_ROOT}/*)
foreach(entry IN LISTS top)
    if(NOT entry MATCHES "^(build.*|\\..*)$")
        file(COPY ${SETUP_ROOT}/${entry} DESTINATION ${source})
    endif()
endforeach()

execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${source} -B ${build} -G ${GENERATOR} -DCMAKE_BUILD_TYPE=${BUILD_TYPE}
            -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN} -DSETUP_PAYPACK=${PAYPACK} -DSETUP_PAYLOAD_DIR=${payload}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "configuring the second build failed:\n${out}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${build} --target setup
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the second build failed:\n${out}")
endif()
file(COPY_FILE ${SCRATCH}/elsewhere/file.lst ${payload}/file.lst)
file(TOUCH ${payload}/file.lst)
execute_process(COMMAND ${CMAKE_COMMAND} --build ${build} --target setup
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the incremental build back to the payload's own version failed:\n${out}")
endif()

set(second ${build}/setup/setup.exe)
file(SHA256 ${EXE} first_digest)
file(SHA256 ${second} second_digest)
if(NOT first_digest STREQUAL second_digest)
    file(READ ${EXE} first_hex HEX)
    file(READ ${second} second_hex HEX)
    string(LENGTH "${first_hex}" length)
    set(at 0)
    while(at LESS length)
        string(SUBSTRING "${first_hex}" ${at} 2 a)
        string(SUBSTRING "${second_hex}" ${at} 2 b)
        if(NOT a STREQUAL b)
            break()
        endif()
        math(EXPR at "${at} + 2")
    endwhile()
    math(EXPR offset "${at} / 2" OUTPUT_FORMAT HEXADECIMAL)
    message(FATAL_ERROR "${EXE} and ${second} differ, first at byte ${offset}")
endif()
message(STATUS "${EXE} and ${second} are the same: ${first_digest}")
# The second build is of no further use; the sources copy is large.
file(REMOVE_RECURSE ${SCRATCH})
