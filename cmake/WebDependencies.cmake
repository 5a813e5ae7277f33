# The web build's libraries: emscripten builds of Debian's sources in one prefix, made by
# scripts/web-libraries and given as CMAKE_PREFIX_PATH; the header-only libraries are linked into
# that prefix's include folder. They are given the names the native packages give their targets.
# There is no model import (assimp), no oneTBB and no libepoxy: the renderer takes GL from
# emscripten's GLES3 headers.
find_package(PkgConfig REQUIRED)
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(meshoptimizer REQUIRED CONFIG)
find_package(fmt REQUIRED CONFIG)
find_package(SQLite3 REQUIRED)
# pkg-config looks in the prefix alone, never at the host's libraries.
list(TRANSFORM CMAKE_PREFIX_PATH APPEND /lib/pkgconfig OUTPUT_VARIABLE pkg_config_folders)
string(JOIN : pkg_config_libdir ${pkg_config_folders})
set(ENV{PKG_CONFIG_LIBDIR} "${pkg_config_libdir}")
unset(ENV{PKG_CONFIG_PATH})
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(XXHASH REQUIRED IMPORTED_TARGET libxxhash)
find_path(WEB_HEADERS glm/glm.hpp REQUIRED)
set(STB_INCLUDE_DIR ${WEB_HEADERS}/stb)

# Names the native build links, where the package does not give them.
function(game_web_target name)
  if(TARGET ${name})
    return()
  endif()
  add_library(${name} INTERFACE IMPORTED)
  target_link_libraries(${name} INTERFACE ${ARGN})
endfunction()
game_web_target(SDL2::SDL2 SDL2::SDL2-static)
game_web_target(SDL2_mixer::SDL2_mixer SDL2_mixer::SDL2_mixer-static)
game_web_target(SDL2_ttf::SDL2_ttf SDL2_ttf::SDL2_ttf-static)
game_web_target(glm::glm)
game_web_target(nlohmann_json::nlohmann_json)
game_web_target(CLI11::CLI11)
foreach(name glm::glm nlohmann_json::nlohmann_json CLI11::CLI11)
  target_include_directories(${name} SYSTEM INTERFACE ${WEB_HEADERS})
endforeach()

if(GAME_BUILD_TESTS)
  find_package(GTest REQUIRED CONFIG)
endif()
