# Plays one input script headless and checks the summary line.
#   -DPROGRAM=isleclub -DSCRIPT=file -DDATA=folder -DEXPECT=regex [-DFRESH=ON]
# FRESH empties the data folder first; without it the run continues the saved progress.
if(FRESH)
  file(REMOVE_RECURSE "${DATA}")
endif()
execute_process(COMMAND "${PROGRAM}" --headless --script "${SCRIPT}" --data-dir "${DATA}"
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code)
string(REGEX MATCH "isleclub: money [^\n]*" summary "${out}")
message(STATUS "${SCRIPT}: ${summary}")
if(NOT code EQUAL 0)
  message(FATAL_ERROR "isleclub exited with ${code}\n${err}")
endif()
if(NOT summary MATCHES "${EXPECT}")
  message(FATAL_ERROR "expected a summary matching '${EXPECT}', got '${summary}'")
endif()
