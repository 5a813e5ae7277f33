# Warnings are errors on the project's own code; library headers are included as system headers.
function(game_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Werror)
endfunction()

# A library target made of every source under the calling folder.
function(game_library target)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  game_warnings(${target})
endfunction()

# A GoogleTest executable made of every source under the given folder of tests/, plus the
# shared helpers in tests/support.
function(game_test target folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/support/*.cpp)
  add_executable(${target} ${sources})
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${ARGN} GTest::gtest_main GTest::gmock)
  target_compile_definitions(${target} PRIVATE GAME_TEST_ASSETS="${PROJECT_SOURCE_DIR}/assets"
                                               GAME_TEST_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures")
  game_warnings(${target})
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60)
endfunction()
