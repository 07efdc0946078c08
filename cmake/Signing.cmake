# Optional Authenticode signing of the setup program with osslsigncode. When
# SETUP_SIGN_PKCS12 names a key, the linked program is kept beside the signed
# one as <name>-unsigned.exe (what the reproducible-build check compares) and
# setup.exe itself is signed; without it, setup.exe stays unsigned.
set(SETUP_SIGN_PKCS12 "" CACHE FILEPATH "PKCS#12 file with the certificate and key that sign setup.exe (optional)")
set(SETUP_SIGN_PASSWORD_ENV "SETUP_SIGN_PASSWORD" CACHE STRING
    "Name of the environment variable that holds the PKCS#12 password at build time")
set(SETUP_SIGN_TIMESTAMP_URL "" CACHE STRING "RFC 3161 time-stamp server for the signature (optional)")

# setup_sign(<target>): signs the target's file after each link. A signing
# that fails removes the target's file, so the build never leaves the unsigned
# link output as setup.exe and its next run tries again.
function(setup_sign target)
    if(NOT SETUP_SIGN_PKCS12)
        return()
    endif()
    find_program(SETUP_OSSLSIGNCODE osslsigncode REQUIRED)
    get_filename_component(key "${SETUP_SIGN_PKCS12}" ABSOLUTE)
    if(NOT EXISTS "${key}")
        message(FATAL_ERROR "SETUP_SIGN_PKCS12: no file ${key}")
    endif()
    set(unsigned "$<TARGET_FILE_DIR:${target}>/$<TARGET_FILE_BASE_NAME:${target}>-unsigned.exe")
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E copy "$<TARGET_FILE:${target}>" "${unsigned}"
        COMMAND sh "${CMAKE_SOURCE_DIR}/cmake/sign-setup.sh" "${SETUP_OSSLSIGNCODE}" "${unsigned}"
                "$<TARGET_FILE:${target}>" "${key}" "${SETUP_SIGN_PASSWORD_ENV}" "${SETUP_SIGN_TIMESTAMP_URL}"
        COMMENT "Signing $<TARGET_FILE_NAME:${target}> with ${key}"
        VERBATIM)
endfunction()
