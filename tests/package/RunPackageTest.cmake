# Installs the build into a fresh prefix, checks that no installed header includes one of Bullet
# (the physics backend stays inside its library), then configures, builds and runs the project
# in project/ against that prefix alone, with a World only and with a Physics made before or
# after it. Run by ctest:
#   cmake -DBUILD=dir -DWORK=dir -DCXX=compiler -DGENERATOR=name [-DTOOLCHAIN=file]
#         [-DPREFIXES=dir|dir...] [-DEMULATOR=program] -P RunPackageTest.cmake
# A cross build gives its toolchain file, the prefixes it searched too, and the emulator that
# runs the host program.
cmake_minimum_required(VERSION 3.25)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  message("${out}${err}")
  if(NOT result EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "failed (${result}): ${command}")
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK})
run(${CMAKE_COMMAND} --install ${BUILD} --prefix ${WORK}/prefix)
file(GLOB_RECURSE headers ${WORK}/prefix/include/*.h)
foreach(header IN LISTS headers)
  file(STRINGS ${header} bullet_includes REGEX "^#include [<\"](bt|Bullet|LinearMath)")
  if(bullet_includes)
    message(FATAL_ERROR "${header} includes Bullet: ${bullet_includes}")
  endif()
endforeach()
string(REPLACE "|" ";" prefixes "${WORK}/prefix|${PREFIXES}")
set(cross)
if(TOOLCHAIN)
  set(cross -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN})
endif()
run(${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR}/project -B ${WORK}/build -G ${GENERATOR}
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=${CXX} "-DCMAKE_PREFIX_PATH=${prefixes}"
    ${cross})
run(${CMAKE_COMMAND} --build ${WORK}/build)
# A settings file the host loads itself.
file(WRITE ${WORK}/assets/resources/SlicerConfiguration.json "{\"FinalizeOnStart\": false}")
foreach(mode world physics-first physics-after)
  run(${EMULATOR} ${WORK}/build/slice_a_box ${mode} ${WORK}/assets)
endforeach()
