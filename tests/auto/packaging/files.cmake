# Installs BUILD_DIR into WORK_DIR and fails when an installed file goes into no Debian
# package: every file must match a line of a DEBIAN_DIR/*.install file (a file, a glob,
# or a folder and all below it), read with LIBDIR for Debian's lib/${DEB_HOST_MULTIARCH}
# and the prefix for usr. Expects BUILD_DIR, WORK_DIR, LIBDIR and DEBIAN_DIR. It checks
# this build's installation, so it installs by itself rather than through the shared
# installation script of tests/support, whose checks the package stage also runs
# against the unpacked packages.
cmake_minimum_required(VERSION 3.25)
set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "install failed (${result}):\n${output}")
endif()
file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE ${prefix} ${prefix}/*)
file(GLOB install_files ${DEBIAN_DIR}/*.install)
set(packaged "")
foreach(install_file IN LISTS install_files)
    file(STRINGS ${install_file} patterns)
    foreach(pattern IN LISTS patterns)
        string(REPLACE "usr/lib/\${DEB_HOST_MULTIARCH}" "usr/${LIBDIR}" pattern "${pattern}")
        string(REGEX REPLACE "^usr/" "" pattern "${pattern}")
        if(IS_DIRECTORY ${prefix}/${pattern})
            file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${prefix} ${prefix}/${pattern}/*)
        else()
            file(GLOB files LIST_DIRECTORIES false RELATIVE ${prefix} ${prefix}/${pattern})
        endif()
        list(APPEND packaged ${files})
    endforeach()
endforeach()
set(unpackaged ${installed})
if(packaged)
    list(REMOVE_ITEM unpackaged ${packaged})
endif()
if(unpackaged)
    string(REPLACE ";" "\n  " unpackaged "${unpackaged}")
    message(FATAL_ERROR "Installed but in no Debian package (add them to a debian/*.install file; a new "
        "library or QML module needs a package of its own in debian/control):\n  ${unpackaged}")
endif()
