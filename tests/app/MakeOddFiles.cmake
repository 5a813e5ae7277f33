# Makes, under DIR, an assets folder whose scene files are no regular files (a FIFO, a folder, a
# loop of symbolic links), a folder without a build list, and scenes nested too deep to keep in
# the repository (20,000 generations of children, a 400,000-deep array). Git cannot hold these.
file(REMOVE_RECURSE ${DIR})
file(MAKE_DIRECTORY ${DIR}/no-build ${DIR}/odd/scenes/folder.json)
file(WRITE ${DIR}/odd/build.json
     [[{"scenes": ["scenes/fifo.json", "scenes/folder.json", "scenes/loop.json",]]
     [["scenes/children.json", "scenes/array.json"]}]])
string(REPEAT [[{"name": "L", "children": []] 20000 open)
string(REPEAT "]}" 20000 close)
file(WRITE ${DIR}/odd/scenes/children.json "{\"objects\": [${open}${close}]}")
string(REPEAT "[" 400000 open)
string(REPEAT "]" 400000 close)
file(WRITE ${DIR}/odd/scenes/array.json
     "{\"objects\": [{\"name\": \"A\", \"transform\": {\"position\": ${open}${close}}}]}")
execute_process(COMMAND mkfifo ${DIR}/odd/scenes/fifo.json RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "mkfifo failed: ${code}")
endif()
file(CREATE_LINK loop-back.json ${DIR}/odd/scenes/loop.json SYMBOLIC)
file(CREATE_LINK loop.json ${DIR}/odd/scenes/loop-back.json SYMBOLIC)
