# The browser build: emscripten, with the libraries scripts/web-deps.sh built from
# Debian's sources. Linked by full path: a bare -lSDL2 would make emcc reach for
# its own ports, which download.
set(SLOTS_WEB_PREFIX "$ENV{HOME}/.cache/slots-web/prefix" CACHE PATH "where scripts/web-deps.sh installed the libraries")
if(DEFINED ENV{SLOTS_WEB_CACHE})
  set(SLOTS_WEB_PREFIX "$ENV{SLOTS_WEB_CACHE}/prefix" CACHE PATH "" FORCE)
endif()
list(APPEND CMAKE_PREFIX_PATH ${SLOTS_WEB_PREFIX})
list(APPEND CMAKE_FIND_ROOT_PATH ${SLOTS_WEB_PREFIX})

set(SLOTS_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(SLOTS_BUILD_BENCHMARKS OFF CACHE BOOL "" FORCE)
set(SLOTS_BUILD_TOOLS OFF CACHE BOOL "" FORCE)

add_library(slots_web_sdl INTERFACE)
target_include_directories(slots_web_sdl INTERFACE ${SLOTS_WEB_PREFIX}/include ${SLOTS_WEB_PREFIX}/include/SDL2)
target_link_libraries(slots_web_sdl INTERFACE
  ${SLOTS_WEB_PREFIX}/lib/libSDL2_image.a ${SLOTS_WEB_PREFIX}/lib/libSDL2_ttf.a
  ${SLOTS_WEB_PREFIX}/lib/libfreetype.a ${SLOTS_WEB_PREFIX}/lib/libSDL2_mixer.a
  ${SLOTS_WEB_PREFIX}/lib/libSDL2.a)
add_library(slots_web_sqlite INTERFACE)
target_include_directories(slots_web_sqlite INTERFACE ${SLOTS_WEB_PREFIX}/include)
target_link_libraries(slots_web_sqlite INTERFACE ${SLOTS_WEB_PREFIX}/lib/libsqlite3.a)
add_library(slots_web_sodium INTERFACE)
target_include_directories(slots_web_sodium INTERFACE ${SLOTS_WEB_PREFIX}/include)
target_link_libraries(slots_web_sodium INTERFACE ${SLOTS_WEB_PREFIX}/lib/libsodium.a)

# CMake knows the whole-archive link for host linkers only; wasm-ld takes the same flags.
if(NOT CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED)
  set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE
      "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
  set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
endif()
