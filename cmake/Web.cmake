# The browser build (`make web`): the game compiled by emscripten into build-web/ballspire.html,
# ballspire.js, ballspire.wasm and ballspire.data (the packaged assets, preloaded). Its libraries
# come from scripts/build-web-deps (BALLSPIRE_WEB_PREFIX); the header-only ones are Debian's own.
# The assets are the desktop build's (BALLSPIRE_WEB_ASSETS): the asset generator and the icon
# sheet run natively, once, and the browser gets what they made.
set(BALLSPIRE_WEB_PREFIX "" CACHE PATH "Where scripts/build-web-deps installed the web libraries")
set(BALLSPIRE_WEB_ASSETS "" CACHE PATH "The desktop build's assets folder")
if(NOT IS_DIRECTORY "${BALLSPIRE_WEB_PREFIX}/include/SDL2" OR NOT EXISTS "${BALLSPIRE_WEB_ASSETS}/Settings")
  message(FATAL_ERROR "web build: BALLSPIRE_WEB_PREFIX (scripts/build-web-deps) and BALLSPIRE_WEB_ASSETS "
                      "(the desktop build's assets) must both be given; `make web` passes them")
endif()

# Debian's header-only libraries, seen through a folder of their own: adding /usr/include itself
# would put the desktop's C library headers in front of emscripten's.
set(WEB_SYSTEM_HEADERS "${CMAKE_BINARY_DIR}/system-headers")
file(MAKE_DIRECTORY "${WEB_SYSTEM_HEADERS}")
foreach(dir glm nlohmann stb)
  file(CREATE_LINK /usr/include/${dir} "${WEB_SYSTEM_HEADERS}/${dir}" SYMBOLIC)
endforeach()

set(WEB_SRC ${PROJECT_SOURCE_DIR}/src)
set(BALLSPIRE_GENERATED_DIR "${CMAKE_BINARY_DIR}/generated")
configure_file(${WEB_SRC}/platform/AppIdentity.h.in "${BALLSPIRE_GENERATED_DIR}/platform/AppIdentity.h" @ONLY)

# The engine less what only the desktop has (X11, EGL, D-Bus, libcurl, the HTML parser:
# the browser shows pages itself), plus the web backends in platform/backend/web.
file(GLOB_RECURSE WEB_PLATFORM_SOURCES CONFIGURE_DEPENDS ${WEB_SRC}/platform/*.cpp)
list(FILTER WEB_PLATFORM_SOURCES EXCLUDE REGEX
     "/platform/backend/(linux|headless/OffscreenGl)|/platform/net/(HttpRequest|CurlLibrary|UrlParser)\\.cpp|/platform/web/HtmlGuard\\.cpp")
set(GAME_SOURCES)
foreach(dir content race balls progression shell sound_vibration services ui tools scenes)
  file(GLOB_RECURSE dir_sources CONFIGURE_DEPENDS ${WEB_SRC}/${dir}/*.cpp)
  list(APPEND GAME_SOURCES ${dir_sources})
endforeach()

add_executable(ballspire ${WEB_PLATFORM_SOURCES} ${GAME_SOURCES} ${WEB_SRC}/app/web/WebMain.cpp
                         ${WEB_SRC}/platform/backend/web/StbVorbis.c)
set_target_properties(ballspire PROPERTIES SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
target_include_directories(ballspire PRIVATE ${WEB_SRC} ${BALLSPIRE_GENERATED_DIR})
# The GL header the renderer includes, answered with the browser's GL ES 3.0 (WebGL2).
target_include_directories(ballspire BEFORE PRIVATE ${WEB_SRC}/platform/backend/web/include
                           ${BALLSPIRE_WEB_PREFIX}/include/SDL2 ${BALLSPIRE_WEB_PREFIX}/include/freetype2
                           ${BALLSPIRE_WEB_PREFIX}/include)
target_include_directories(ballspire SYSTEM PRIVATE ${WEB_SYSTEM_HEADERS} ${WEB_SYSTEM_HEADERS}/stb)
target_compile_definitions(ballspire PRIVATE GLM_FORCE_DEPTH_ZERO_TO_ONE=0 GLM_ENABLE_EXPERIMENTAL
  BALLSPIRE_VERSION="${PROJECT_VERSION}" BALLSPIRE_DEFAULT_ASSET_DIR="/assets" BALLSPIRE_INSTALLED_ASSET_DIR="/assets")
# Size first (the download is the page's start-up): -Os costs little speed here.
target_compile_options(ballspire PRIVATE -Os)

set(WEB_SHELL ${WEB_SRC}/platform/backend/web/shell.html)
set(WEB_LIBRARY ${WEB_SRC}/platform/backend/web/ballspire-library.js)
# The assets as the browser downloads them (scripts/web-package-assets: sounds as Ogg Vorbis, the
# DejaVu fonts cut to the European scripts, the large fonts for other scripts left out), made
# again whenever the desktop build's assets change.
set(WEB_PACKAGE ${CMAKE_BINARY_DIR}/package)
set(WEB_PACKAGE_STAMP ${CMAKE_BINARY_DIR}/package.stamp)
file(GLOB_RECURSE WEB_ASSET_FILES CONFIGURE_DEPENDS ${BALLSPIRE_WEB_ASSETS}/*)
add_custom_command(OUTPUT ${WEB_PACKAGE_STAMP}
  COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/web-package-assets ${BALLSPIRE_WEB_ASSETS} ${WEB_PACKAGE}
  COMMAND ${CMAKE_COMMAND} -E touch ${WEB_PACKAGE_STAMP}
  DEPENDS ${WEB_ASSET_FILES} ${PROJECT_SOURCE_DIR}/scripts/web-package-assets
  COMMENT "Packing the assets for the browser"
  VERBATIM)
add_custom_target(web_package DEPENDS ${WEB_PACKAGE_STAMP})
add_dependencies(ballspire web_package)
target_link_libraries(ballspire PRIVATE
  ${BALLSPIRE_WEB_PREFIX}/lib/libSDL2_mixer.a ${BALLSPIRE_WEB_PREFIX}/lib/libSDL2.a
  ${BALLSPIRE_WEB_PREFIX}/lib/libfreetype.a ${BALLSPIRE_WEB_PREFIX}/lib/libpng16.a ${BALLSPIRE_WEB_PREFIX}/lib/libz.a
  ${BALLSPIRE_WEB_PREFIX}/lib/libsqlite3.a)
target_link_options(ballspire PRIVATE
  -Os -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=128MB
  -sFETCH=1 -sFORCE_FILESYSTEM=1 -sEXIT_RUNTIME=0 -lidbfs.js -sENVIRONMENT=web -sMINIFY_HTML=0
  "SHELL:-sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString"
  "SHELL:--shell-file ${WEB_SHELL}" "SHELL:--js-library ${WEB_LIBRARY}"
  "SHELL:--preload-file ${WEB_PACKAGE}@/assets")
set_property(TARGET ballspire APPEND PROPERTY LINK_DEPENDS ${WEB_SHELL} ${WEB_LIBRARY} ${WEB_PACKAGE_STAMP})
