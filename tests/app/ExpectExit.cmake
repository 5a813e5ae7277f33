# Runs COMMAND (a ;-list) and fails unless it exits with EXPECTED and its output contains MATCH.
# With FRESH, that folder is removed before the run; with CREATES, the run must leave that file.
# A command that hangs is stopped after a minute and fails.
if(DEFINED FRESH)
  file(REMOVE_RECURSE ${FRESH})
endif()
execute_process(COMMAND ${COMMAND} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err
                TIMEOUT 60)
if(NOT code STREQUAL EXPECTED)
  message(FATAL_ERROR "exit code ${code}, expected ${EXPECTED}\n${out}${err}")
endif()
if(DEFINED MATCH AND NOT "${out}${err}" MATCHES "${MATCH}")
  message(FATAL_ERROR "output does not match \"${MATCH}\":\n${out}${err}")
endif()
if(DEFINED CREATES AND NOT EXISTS "${CREATES}")
  message(FATAL_ERROR "the run left no ${CREATES}\n${out}${err}")
endif()
