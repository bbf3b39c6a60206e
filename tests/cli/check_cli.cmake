# Runs the executable on scripts and checks the command-line contract: one JSON line per dump on
# standard output, errors as FILE:LINE: message with exit status 2.
execute_process(COMMAND ${EXE} --headless --script ${DIR}/menu.txt
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "menu.txt: exit ${rc}: ${err}")
endif()
string(REGEX MATCHALL "\n" newlines "${out}")
list(LENGTH newlines n)
if(NOT n EQUAL 1 OR NOT out MATCHES "^\\{.*\"room\":\"room_00_start\"")
  message(FATAL_ERROR "menu.txt: expected one dump line of the main menu, got: ${out}")
endif()

execute_process(COMMAND ${EXE} --headless --script ${DIR}/bad.txt
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 2 OR NOT err MATCHES "bad.txt:3: unknown command 'jump'")
  message(FATAL_ERROR "bad.txt: expected exit 2 and a FILE:LINE message, got ${rc}: ${err}")
endif()
