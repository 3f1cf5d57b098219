# Installs the project into a fresh prefix and loads the installed update module in a
# program built with pkg-config's flags for Qt QML alone: the plugin must find the
# update library, and that one the libraries it needs, from where they are installed.
# Expects BUILD_DIR, WORK_DIR, SOURCE, QML_DIR (relative to the prefix), CXX_COMPILER,
# CXX_FLAGS and PKG_CONFIG.
include(${CMAKE_CURRENT_LIST_DIR}/../../../support/installation.cmake)
run(pkg_config ${PKG_CONFIG} --cflags --libs Qt6Qml Qt6Core)
separate_arguments(qml_flags UNIX_COMMAND "${run_output}")
separate_arguments(extra_flags UNIX_COMMAND "${CXX_FLAGS}")
run(build ${CXX_COMPILER} -std=c++17 -fPIC ${extra_flags} ${SOURCE} -o ${WORK_DIR}/loadmodule ${qml_flags})
run(load ${CMAKE_COMMAND} -E env QML_IMPORT_PATH=${prefix}/${QML_DIR} ${WORK_DIR}/loadmodule)
if(NOT run_output STREQUAL "status 0\n")
    message(FATAL_ERROR "The installed module gave:\n${run_output}")
endif()
