# Warnings are errors on the project's own code; library headers are included as system headers.
# Every project target comes through here, so it is also where targets are listed for
# game_precompile_project_targets. In a unity build GCC takes the anonymous-namespace types of
# the included sources for a header's and warns of each test fixture (-Wsubobject-linkage).
function(game_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Werror
    $<$<AND:$<CXX_COMPILER_ID:GNU>,$<BOOL:$<TARGET_PROPERTY:UNITY_BUILD>>>:-Wno-subobject-linkage>)
  set_property(GLOBAL APPEND PROPERTY GAME_TARGETS ${target})
endfunction()

# Precompiled headers for every target listed by game_warnings. Call once, after every target
# is declared.
function(game_precompile_project_targets)
  get_property(targets GLOBAL PROPERTY GAME_TARGETS)
  foreach(target IN LISTS targets)
    game_precompiled_headers(${target})
  endforeach()
endfunction()

# A library target made of the sources of the calling folder and of the FOLDERS named (its
# other subfolders are libraries of their own). PRIVATE_FOLDERS are built in the same way, but
# their headers are the library's own business (a backend behind it) and are not installed.
# USES lists the project's libraries its headers and sources include; LIBS the outside
# libraries, public, so a library above sees what this one includes; PRIVATE_LIBS those only
# its sources and private folders include. The layer check (cmake/CheckLayers.cmake) holds
# every include to USES. The library's public folders, relative to src, are its GAME_FOLDERS
# property.
function(game_library target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "FOLDERS;PRIVATE_FOLDERS;USES;LIBS;PRIVATE_LIBS")
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  set(folders ${folder})
  foreach(subfolder ${arg_FOLDERS})
    list(APPEND folders ${folder}/${subfolder})
  endforeach()
  set(all_folders ${folders})
  foreach(subfolder ${arg_PRIVATE_FOLDERS})
    list(APPEND all_folders ${folder}/${subfolder})
  endforeach()
  set(sources "")
  foreach(each ${all_folders})
    file(GLOB each_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${each}/*.cpp)
    list(APPEND sources ${each_sources})
  endforeach()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/src>
                                              $<INSTALL_INTERFACE:include>)
  target_link_libraries(${target} PUBLIC ${arg_USES} ${arg_LIBS} PRIVATE ${arg_PRIVATE_LIBS})
  set_target_properties(${target} PROPERTIES GAME_FOLDERS "${folders}")
  game_warnings(${target})
  string(JOIN "," folder_list ${all_folders})
  string(JOIN "," uses ${arg_USES})
  set_property(GLOBAL APPEND PROPERTY GAME_LAYERS "${target} ${folder_list} ${uses}")
endfunction()

# A build step that fails when a file of a project library includes a header of a library it
# does not use, directly or through the libraries it uses, or when libraries use each other in
# a circle. Call once, after every library is declared.
function(game_layer_check)
  get_property(layers GLOBAL PROPERTY GAME_LAYERS)
  set(rules ${PROJECT_BINARY_DIR}/layers.txt)
  string(REPLACE ";" "\n" lines "${layers}")
  file(WRITE ${rules} "${lines}\n")
  add_custom_target(layer_check ALL
    COMMAND ${CMAKE_COMMAND} -DRULES=${rules} -DSOURCE=${PROJECT_SOURCE_DIR}/src
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake
    COMMENT "Checking that includes point down the layers" VERBATIM)
endfunction()

# A GoogleTest executable made of every source under the given folder of tests/ (but those under
# the EXCLUDE folders), linked with the shared helpers of tests/support (test_support). SERIAL tests run one at a time
# (they open windows, which would take each other's focus and so pause each other). Each test
# fails after TIMEOUT seconds (120 unless given).
function(game_test target folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "SERIAL" "TIMEOUT" "EXCLUDE")
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT 120)
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  foreach(excluded ${arg_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${excluded}/")
  endforeach()
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${arg_UNPARSED_ARGUMENTS} test_support GTest::gtest_main
                                           GTest::gmock)
  target_compile_definitions(${target} PRIVATE GAME_TEST_ASSETS="${PROJECT_SOURCE_DIR}/assets"
                                               GAME_TEST_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures")
  game_warnings(${target})
  # Under Node.js a test reads and writes the machine's files (NODERAWFS), as natively, and its
  # exit code is the process's.
  if(EMSCRIPTEN)
    target_link_options(${target} PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sEXIT_RUNTIME=1
                        -sALLOW_MEMORY_GROWTH=1 -sWASM_ASYNC_COMPILATION=0)
  endif()
  # A test that hangs (a reader blocked on a FIFO) fails instead of stalling the run.
  if(arg_SERIAL)
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${arg_TIMEOUT} RUN_SERIAL TRUE)
  else()
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${arg_TIMEOUT})
  endif()
endfunction()
