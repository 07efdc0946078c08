# The payload packer runs on the build machine, so a cross build builds it
# once more with the machine's own compiler. SETUP_PAYPACK may name a ready one.
set(SETUP_PAYPACK "" CACHE FILEPATH "A payload packer built for the build machine (optional)")

if(SETUP_PAYPACK)
    add_executable(paypack IMPORTED GLOBAL)
    set_target_properties(paypack PROPERTIES IMPORTED_LOCATION "${SETUP_PAYPACK}")
    return()
endif()

include(ExternalProject)
set(_host_dir ${CMAKE_BINARY_DIR}/host-tools)
ExternalProject_Add(host_tools
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${_host_dir}
    CMAKE_ARGS -DSETUP_HOST_TOOLS_ONLY=ON -DCMAKE_BUILD_TYPE=Release
               -DCMAKE_C_COMPILER=cc -DCMAKE_CXX_COMPILER=c++
    BUILD_COMMAND ${CMAKE_COMMAND} --build ${_host_dir} --target paypack
    BUILD_BYPRODUCTS ${_host_dir}/tools/paypack/paypack
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
)
add_executable(paypack IMPORTED GLOBAL)
set_target_properties(paypack PROPERTIES IMPORTED_LOCATION ${_host_dir}/tools/paypack/paypack)
add_dependencies(paypack host_tools)
