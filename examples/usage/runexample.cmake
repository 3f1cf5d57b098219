# Runs PROGRAM (with ARGUMENTS, when given) and fails unless it exits with 0 and its output matches EXPECTED.
execute_process(COMMAND ${PROGRAM} ${ARGUMENTS} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
message("${output}${errors}")
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} exited with ${status}")
endif()
if(NOT output MATCHES "${EXPECTED}")
    message(FATAL_ERROR "The output of ${PROGRAM} lacks: ${EXPECTED}")
endif()
