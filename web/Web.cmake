# The game as a web page, compiled by emscripten (scripts/web configures it). The same sources and data as
# the program; the libraries come from GRONDEL_WEB_PREFIX, where scripts/web builds them from Debian's
# source packages. No threads: the page runs on any static host, without cross-origin isolation.

set(GRONDEL_WEB_PREFIX "" CACHE PATH "Where scripts/web installed the libraries built for the page")
if(NOT GRONDEL_WEB_PREFIX)
  message(FATAL_ERROR "the web build is configured by scripts/web (GRONDEL_WEB_PREFIX is not set)")
endif()
list(APPEND CMAKE_PREFIX_PATH ${GRONDEL_WEB_PREFIX})
list(APPEND CMAKE_FIND_ROOT_PATH ${GRONDEL_WEB_PREFIX})

# Ours, not the package file of emscripten's SDL port (which would download it).
set(SDL2_DIR ${GRONDEL_WEB_PREFIX}/lib/cmake/SDL2 CACHE PATH "" FORCE)
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
# SDL2_image reads PNG with stb_image and writes it with its own miniz, yet its package file still asks
# for libpng: an empty stand-in answers it.
add_library(PNG::PNG INTERFACE IMPORTED)
find_package(SDL2_image REQUIRED CONFIG)
find_package(box2d REQUIRED CONFIG)

# The game throws and catches DataError; the libraries are C and need nothing of it.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

file(GLOB_RECURSE PLATFORM_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/*.cpp)
add_library(grondel_platform OBJECT ${PLATFORM_SOURCES})
# SDL's own headers are included both as <SDL.h> and as <SDL2/SDL.h>; the header-only libraries are
# Debian's, linked into the prefix by scripts/web.
target_include_directories(grondel_platform PUBLIC ${CMAKE_SOURCE_DIR}/src ${GRONDEL_WEB_PREFIX}/include
  ${GRONDEL_WEB_PREFIX}/include/SDL2 ${GRONDEL_WEB_PREFIX}/headers)
target_link_libraries(grondel_platform PUBLIC SDL2::SDL2-static SDL2_ttf::SDL2_ttf-static
  SDL2_image::SDL2_image-static box2d::box2d)

file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/game/*.cpp ${CMAKE_SOURCE_DIR}/src/progress/*.cpp ${CMAKE_SOURCE_DIR}/src/hero/*.cpp
  ${CMAKE_SOURCE_DIR}/src/world/*.cpp ${CMAKE_SOURCE_DIR}/src/adversaries/*.cpp ${CMAKE_SOURCE_DIR}/src/audio/*.cpp
  ${CMAKE_SOURCE_DIR}/src/menus/*.cpp ${CMAKE_SOURCE_DIR}/src/effects/*.cpp ${CMAKE_SOURCE_DIR}/src/content/*.cpp
  ${CMAKE_SOURCE_DIR}/src/transition/*.cpp ${CMAKE_SOURCE_DIR}/src/demo/*.cpp ${CMAKE_SOURCE_DIR}/src/autoplay/*.cpp)
add_library(grondel_game OBJECT ${GAME_SOURCES})
target_link_libraries(grondel_game PUBLIC grondel_platform)

add_executable(grondel ${CMAKE_SOURCE_DIR}/src/main.cpp)
target_link_libraries(grondel PRIVATE grondel_game grondel_platform)
# The designer data and the fonts are packed into grondel.data, which the page fetches beside the .wasm
# and mounts at /data and /fonts before the program starts ("beside the program": SDL's base path is /).
set(web_fonts ${CMAKE_BINARY_DIR}/fonts)
file(MAKE_DIRECTORY ${web_fonts})
foreach(font dotgothic16/DotGothic16-Regular.ttf dejavu/DejaVuSans.ttf dejavu/DejaVuSans-Bold.ttf)
  file(COPY /usr/share/fonts/truetype/${font} DESTINATION ${web_fonts})
endforeach()
# The licence travels with the font, as it asks.
if(EXISTS /usr/share/doc/fonts-dotgothic16/copyright)
  configure_file(/usr/share/doc/fonts-dotgothic16/copyright ${web_fonts}/DotGothic16-LICENSE.txt COPYONLY)
endif()
file(GLOB_RECURSE web_data CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*)
set_property(TARGET grondel APPEND PROPERTY LINK_DEPENDS ${web_data} ${CMAKE_SOURCE_DIR}/web/pre.js)
target_link_options(grondel PRIVATE
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/data"
  "SHELL:--preload-file ${web_fonts}@/fonts"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
  -lopenal -lidbfs.js
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sINVOKE_RUN=0 -sEXIT_RUNTIME=0
  "-sEXPORTED_RUNTIME_METHODS=['callMain','FS']"
  -sFORCE_FILESYSTEM=1)
