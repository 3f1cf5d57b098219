# Installs the project into a fresh prefix, builds the application in this folder
# against that prefix and runs it with only the installed QML import path.
# Expects BUILD_DIR, WORK_DIR, SOURCE_DIR, QML_DIR (relative to the prefix),
# GENERATOR, CXX_COMPILER and CXX_FLAGS.
set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})

function(run step)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${step} failed (${result}):\n${output}")
    endif()
endfunction()

run(install ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
run(configure ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/build -G ${GENERATOR}
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DCMAKE_CXX_FLAGS=${CXX_FLAGS})
run(build ${CMAKE_COMMAND} --build ${WORK_DIR}/build)
foreach(application passinqml qmlonly)
    run(${application} ${CMAKE_COMMAND} -E env QML_IMPORT_PATH=${prefix}/${QML_DIR} ${WORK_DIR}/build/${application})
endforeach()
