# Runs Doxygen with DOXYFILE into WORK_DIR, every warning an error, and fails with the
# warnings (an undocumented member reads "Member ... is not documented").
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
file(READ ${DOXYFILE} settings)
# The same reference, written elsewhere and without the Qt Help file; warnings fail it.
string(APPEND settings "\nOUTPUT_DIRECTORY = ${WORK_DIR}\nGENERATE_QHP = NO\nWARN_LOGFILE = ${WORK_DIR}/warnings.log\n"
    "WARN_AS_ERROR = FAIL_ON_WARNINGS\n")
file(WRITE ${WORK_DIR}/Doxyfile "${settings}")
execute_process(COMMAND ${DOXYGEN} ${WORK_DIR}/Doxyfile WORKING_DIRECTORY ${WORK_DIR}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
file(READ ${WORK_DIR}/warnings.log warnings)
if(NOT result EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "The API reference has warnings (${result}); document each member named:\n${warnings}${output}")
endif()
if(NOT EXISTS ${WORK_DIR}/html/index.html)
    message(FATAL_ERROR "Doxygen wrote no reference:\n${output}")
endif()
