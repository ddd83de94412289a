# Included before the project's first project() call in the browser build
# (CMAKE_PROJECT_TOP_LEVEL_INCLUDES): answers the engine's find_package() calls with targets
# made for the web. Header-only libraries come from Debian's packages through a folder of links
# (adding /usr/include itself would put the host's C library before emscripten's); SDL2 and
# libcrypto come from MEKKANAUT_WEB_LIBS, the prefix that tools/web/build-web-libs.sh fills from
# Debian's source packages. There is no libcurl: HTTP goes through the browser.
set(MEKKANAUT_WEB_LIBS "" CACHE PATH "Prefix with SDL2 and libcrypto built for the web")
if(NOT EXISTS "${MEKKANAUT_WEB_LIBS}/lib/libSDL2.a" OR NOT EXISTS "${MEKKANAUT_WEB_LIBS}/lib/libcrypto.a")
    message(FATAL_ERROR "MEKKANAUT_WEB_LIBS must name the prefix filled by tools/web/build-web-libs.sh")
endif()

function(mekkanaut_web_make_targets)
    set(headers ${CMAKE_BINARY_DIR}/host-headers)
    file(MAKE_DIRECTORY ${headers})
    foreach(dir nlohmann fmt stb)
        if(NOT EXISTS ${headers}/${dir})
            file(CREATE_LINK /usr/include/${dir} ${headers}/${dir} SYMBOLIC)
        endif()
    endforeach()
    add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
    target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${headers})
    # Debian's fmt library is built for the host: the browser build uses fmt header-only.
    add_library(fmt::fmt INTERFACE IMPORTED GLOBAL)
    target_include_directories(fmt::fmt SYSTEM INTERFACE ${headers})
    target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY)
    add_library(SDL2::SDL2 STATIC IMPORTED GLOBAL)
    set_target_properties(SDL2::SDL2 PROPERTIES
        IMPORTED_LOCATION ${MEKKANAUT_WEB_LIBS}/lib/libSDL2.a
        INTERFACE_INCLUDE_DIRECTORIES "${MEKKANAUT_WEB_LIBS}/include;${MEKKANAUT_WEB_LIBS}/include/SDL2")
    add_library(OpenSSL::Crypto STATIC IMPORTED GLOBAL)
    set_target_properties(OpenSSL::Crypto PROPERTIES
        IMPORTED_LOCATION ${MEKKANAUT_WEB_LIBS}/lib/libcrypto.a
        INTERFACE_INCLUDE_DIRECTORIES ${MEKKANAUT_WEB_LIBS}/include)
    add_library(CURL::libcurl INTERFACE IMPORTED GLOBAL)
endfunction()

macro(mekkanaut_web_provide method name)
    if("${name}" MATCHES "^(fmt|nlohmann_json|SDL2|OpenSSL|CURL)$")
        if(NOT TARGET fmt::fmt)
            mekkanaut_web_make_targets()
        endif()
        set(${name}_FOUND TRUE)
    endif()
endmacro()

cmake_language(SET_DEPENDENCY_PROVIDER mekkanaut_web_provide SUPPORTED_METHODS FIND_PACKAGE)
