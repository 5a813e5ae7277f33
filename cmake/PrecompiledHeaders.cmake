# Precompiled headers per target, holding only the large third-party headers that the target's
# files already include, directly or through the project's own headers. A target thus gains no
# header it does not have, and its sources keep every include (the layer check reads them).

# Third-party headers worth precompiling: large, stable and free of configuration macros.
set(GAME_PCH_HEADERS
    "gtest/gtest\\.h" "gmock/gmock\\.h" "benchmark/benchmark\\.h" "nlohmann/json\\.hpp"
    "glm/.*" "fmt/.*" "CLI/CLI\\.hpp" "tbb/.*" "assimp/.*" "btBulletDynamicsCommon\\.h" "SDL\\.h")

# Folders that the project's quoted includes ("a/b.h") are relative to, besides the including
# file's own folder.
set(GAME_INCLUDE_ROOTS ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/fuzz)

# Sets `out` to the angle-bracket includes of `file` and of every project header it includes,
# remembered per file so that each header is read once per configure.
function(_game_angle_includes file out)
  string(MAKE_C_IDENTIFIER "${file}" key)
  get_property(known GLOBAL PROPERTY GAME_INCLUDES_${key} SET)
  if(known)
    get_property(result GLOBAL PROPERTY GAME_INCLUDES_${key})
    set(${out} "${result}" PARENT_SCOPE)
    return()
  endif()
  # Marked before the walk, so that headers including each other end it.
  set_property(GLOBAL PROPERTY GAME_INCLUDES_${key} "")
  file(STRINGS ${file} lines REGEX "^#include [<\"]")
  get_filename_component(here ${file} DIRECTORY)
  set(result "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^#include <([^>]+)>")
      list(APPEND result ${CMAKE_MATCH_1})
    elseif(line MATCHES "^#include \"([^\"]+)\"")
      foreach(root ${here} ${GAME_INCLUDE_ROOTS})
        if(EXISTS ${root}/${CMAKE_MATCH_1})
          _game_angle_includes(${root}/${CMAKE_MATCH_1} nested)
          list(APPEND result ${nested})
          break()
        endif()
      endforeach()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES result)
  set_property(GLOBAL PROPERTY GAME_INCLUDES_${key} "${result}")
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

# Gives `target` a precompiled header made of the GAME_PCH_HEADERS its sources reach.
function(game_precompiled_headers target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(folder ${target} SOURCE_DIR)
  set(included "")
  foreach(source IN LISTS sources)
    if(NOT IS_ABSOLUTE ${source})
      set(source ${folder}/${source})
    endif()
    if(source MATCHES "\\.(cpp|cxx|cc)$")
      _game_angle_includes(${source} found)
      list(APPEND included ${found})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES included)
  set(headers "")
  foreach(pattern IN LISTS GAME_PCH_HEADERS)
    foreach(header IN LISTS included)
      if(header MATCHES "^${pattern}$")
        list(APPEND headers <${header}>)
      endif()
    endforeach()
  endforeach()
  if(headers)
    target_precompile_headers(${target} PRIVATE ${headers})
  endif()
endfunction()
