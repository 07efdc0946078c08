# setup_add_payload(<target> [DIR <folder>] [CONTENT])
#
# Packs a payload folder (file.lst and every file it lists) into <target>'s
# resources, each file as raw data under its entry name and the catalogue as
# FILE_LST, and puts payload_version.h (PAYLOAD_VERSION_W, PAYLOAD_VERSION_A,
# PAYLOAD_VERSION_NUMBERS) on the target's include path, resource script
# included. The folder defaults to SETUP_PAYLOAD_DIR. The packer checks the
# catalogue; a bad one fails the build with its message, which names the line.
# CONTENT: the target links the content library, whose licence, picture and
# glyphs the digest list then covers too, so the start-up check finds them
# damaged as it finds the payload.
# After the link the resources are moved to a page boundary in the file, so
# the payload is mapped from the file rather than copied into memory.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(SETUP_ALIGN_RESOURCES ${CMAKE_CURRENT_LIST_DIR}/../tools/pealign/align_resources.py)

function(setup_add_payload target)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "CONTENT" "DIR" "")
    if(ARG_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "setup_add_payload: unexpected arguments: ${ARG_UNPARSED_ARGUMENTS}")
    endif()
    if(NOT ARG_DIR)
        set(ARG_DIR "${SETUP_PAYLOAD_DIR}")
    endif()
    get_filename_component(dir "${ARG_DIR}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    if(NOT EXISTS "${dir}/file.lst")
        message(FATAL_ERROR "setup_add_payload: no file.lst in the payload folder ${dir}")
    endif()

    set(out "${CMAKE_CURRENT_BINARY_DIR}/${target}_payload")
    set(res "${out}/payload.res")
    set(header "${out}/payload_version.h")
    set(depfile "${out}/payload.d")
    set(object "${out}/payload.res.obj")
    file(MAKE_DIRECTORY "${out}")
    set(own "")
    set(own_files "")
    if(ARG_CONTENT)
        get_property(content_digests GLOBAL PROPERTY SETUP_CONTENT_DIGESTS)
        while(content_digests)
            list(POP_FRONT content_digests kind name file)
            list(APPEND own --own ${kind} ${name} ${file})
            list(APPEND own_files ${file})
        endwhile()
    endif()

    # The depfile names the catalogue and every listed file, so editing either
    # repacks; a file added to the catalogue is caught through file.lst itself.
    add_custom_command(
        OUTPUT "${res}" "${header}"
        COMMAND paypack "${dir}" "${res}" "${header}" "${depfile}" ${own}
        DEPENDS paypack "$<TARGET_FILE:paypack>" "${dir}/file.lst" ${own_files}
        DEPFILE "${depfile}"
        COMMENT "Packing the payload in ${dir}"
        VERBATIM)
    add_custom_command(
        OUTPUT "${object}"
        COMMAND "${CMAKE_RC_COMPILER}" -J res -O coff -i "${res}" -o "${object}"
        DEPENDS "${res}"
        COMMENT "Turning the packed payload into an object"
        VERBATIM)
    set_source_files_properties("${object}" PROPERTIES EXTERNAL_OBJECT TRUE GENERATED TRUE)
    target_sources(${target} PRIVATE "${object}" "${header}")
    # windres tells the build nothing of what a resource script includes: a
    # script of the target, which may take the version from the header, is
    # compiled again whenever the header changes.
    get_target_property(sources ${target} SOURCES)
    foreach(source IN LISTS sources)
        if(source MATCHES "\\.rc$")
            set_property(SOURCE "${source}" APPEND PROPERTY OBJECT_DEPENDS "${header}")
        endif()
    endforeach()
    target_include_directories(${target} PRIVATE "${out}")
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND "${Python3_EXECUTABLE}" "${SETUP_ALIGN_RESOURCES}" "$<TARGET_FILE:${target}>"
        VERBATIM)
endfunction()
