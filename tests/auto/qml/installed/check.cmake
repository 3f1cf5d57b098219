# Installs the project into a fresh prefix, builds the application in this folder
# against that prefix and runs it with only the installed QML import path.
# Expects BUILD_DIR, WORK_DIR, SOURCE_DIR, QML_DIR (relative to the prefix),
# GENERATOR, CXX_COMPILER and CXX_FLAGS.
include(${CMAKE_CURRENT_LIST_DIR}/../../../support/installation.cmake)
run(configure ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/build -G ${GENERATOR}
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DCMAKE_CXX_FLAGS=${CXX_FLAGS})
run(build ${CMAKE_COMMAND} --build ${WORK_DIR}/build)
foreach(application passinqml qmlonly)
    run(${application} ${CMAKE_COMMAND} -E env QML_IMPORT_PATH=${prefix}/${QML_DIR} ${WORK_DIR}/build/${application})
endforeach()
