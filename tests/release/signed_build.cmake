# Signs the build's setup.exe with a throw-away self-signed certificate, as
# the build does after each link with a maker's real one, and checks that the
# signature verifies against that certificate, that the signature changed
# nothing but what signing adds, and, where the program is run here, that it
# still installs.
# Inputs: SETUP_ROOT SCRATCH EXE (the unsigned program) PAYLOAD PYTHON CHECK
#         [DRIVER PROBE PLANTED] (the acceptance driver, for a program Wine can run here)
cmake_minimum_required(VERSION 3.25)

set(keys ${SCRATCH}/keys)
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${keys})

function(run what)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${what} failed:\n${out}")
    endif()
    set(run_output "${out}" PARENT_SCOPE)
endfunction()

find_program(OPENSSL openssl REQUIRED)
find_program(OSSLSIGNCODE osslsigncode REQUIRED)
run("making the certificate"
    ${OPENSSL} req -x509 -newkey rsa:2048 -nodes -sha256 -days 2 -subj "/CN=Throw-away setup signer"
    -keyout ${keys}/key.pem -out ${keys}/cert.pem)
set(ENV{SETUP_TEST_SIGN_PASSWORD} "throw-away password")
run("packing the key"
    ${OPENSSL} pkcs12 -export -inkey ${keys}/key.pem -in ${keys}/cert.pem -out ${keys}/signer.p12
    -passout env:SETUP_TEST_SIGN_PASSWORD)

# The tree's own program, signed by the script the build signs with after
# each link. A signing that fails, with a wrong password and then with none,
# fails and leaves no signed program (not even one left from before), so the
# build calls nothing done and links and signs again next time.
set(signer ${SETUP_ROOT}/cmake/sign-setup.sh)
set(signed ${SCRATCH}/setup.exe)
set(unsigned ${SCRATCH}/setup-unsigned.exe)
file(COPY_FILE ${EXE} ${unsigned})
foreach(password "not the password" "")
    if(password)
        set(ENV{SETUP_TEST_SIGN_PASSWORD} "${password}")
    else()
        unset(ENV{SETUP_TEST_SIGN_PASSWORD})
    endif()
    file(WRITE ${signed} "a signed program of an earlier build")
    execute_process(COMMAND sh ${signer} ${OSSLSIGNCODE} ${unsigned} ${signed} ${keys}/signer.p12
                            SETUP_TEST_SIGN_PASSWORD
                    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(status EQUAL 0)
        message(FATAL_ERROR "signing with the password \"${password}\" succeeded:\n${out}")
    endif()
    if(EXISTS ${signed})
        message(FATAL_ERROR "the failed signing with the password \"${password}\" left ${signed}")
    endif()
endforeach()
set(ENV{SETUP_TEST_SIGN_PASSWORD} "throw-away password")
run("signing" sh ${signer} ${OSSLSIGNCODE} ${unsigned} ${signed} ${keys}/signer.p12 SETUP_TEST_SIGN_PASSWORD)

run("verifying the signature" ${OSSLSIGNCODE} verify -CAfile ${keys}/cert.pem -in ${signed})
string(FIND "${run_output}" "Signature verification: ok" at)
if(at EQUAL -1)
    message(FATAL_ERROR "osslsigncode did not report a good signature:\n${run_output}")
endif()
# The unsigned program has no signature to verify.
execute_process(COMMAND ${OSSLSIGNCODE} verify -CAfile ${keys}/cert.pem -in ${unsigned}
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
if(status EQUAL 0)
    message(FATAL_ERROR "${unsigned} verifies as signed")
endif()
# Taking the signature off gives back the linked program, byte for byte.
run("removing the signature" ${OSSLSIGNCODE} remove-signature -in ${signed} -out ${SCRATCH}/stripped.exe)
file(SHA256 ${SCRATCH}/stripped.exe stripped_digest)
file(SHA256 ${unsigned} unsigned_digest)
if(NOT stripped_digest STREQUAL unsigned_digest)
    message(FATAL_ERROR "the signed program without its signature differs from the unsigned one")
endif()
foreach(check payload digests)
    run("the ${check} check of the signed program"
        ${PYTHON} ${CHECK} ${check} --exe ${signed} --payload ${PAYLOAD})
endforeach()

if(DRIVER)
    # Signing appends to the file and rewrites its header: the program must
    # still find its payload whole and install it.
    execute_process(
        COMMAND ${PYTHON} ${DRIVER} --exe ${signed} --probe ${PROBE} --payload ${PAYLOAD} --work ${SCRATCH}/work
                --planted ${PLANTED} default_path
        RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(status EQUAL 77)
        message(STATUS "Signed and verified; not run:\n${out}")
    elseif(NOT status EQUAL 0)
        message(FATAL_ERROR "the signed program did not install:\n${out}")
    else()
        message(STATUS "${out}")
    endif()
else()
    message(STATUS "This machine cannot run the program; signed and verified only")
endif()
file(REMOVE_RECURSE ${SCRATCH})
