# Makes, under DIR, an assets folder whose scene files are no regular files (a FIFO, a folder, a
# loop of symbolic links) and a folder without a build list. Git cannot hold these.
file(REMOVE_RECURSE ${DIR})
file(MAKE_DIRECTORY ${DIR}/no-build ${DIR}/odd/scenes/folder.json)
file(WRITE ${DIR}/odd/build.json
     [[{"scenes": ["scenes/fifo.json", "scenes/folder.json", "scenes/loop.json"]}]])
execute_process(COMMAND mkfifo ${DIR}/odd/scenes/fifo.json RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "mkfifo failed: ${code}")
endif()
file(CREATE_LINK loop-back.json ${DIR}/odd/scenes/loop.json SYMBOLIC)
file(CREATE_LINK loop.json ${DIR}/odd/scenes/loop-back.json SYMBOLIC)
