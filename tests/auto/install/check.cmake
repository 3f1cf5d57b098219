# Installs BUILD_DIR into a fresh prefix below WORK_DIR and uses only what was
# installed: runs the inspector on the installed bundle and the viewer on a sample, builds the usage examples in
# USAGE_DIR with find_package(Zentrin) and runs their tests on the installed sample
# passes, and compiles PKGCONFIG_SOURCE with the flags that pkg-config gives for
# zentrin and runs it on an installed sample, and VERIFY_SOURCE likewise with the
# flags for zentrinverify, and the usage examples of the formatter, the collection and the
# validator with those for their libraries.
# Expects BUILD_DIR, WORK_DIR, USAGE_DIR, PKGCONFIG_SOURCE, VERIFY_SOURCE, LIBDIR, GENERATOR,
# CXX_COMPILER, CXX_FLAGS, PKG_CONFIG, QML_DIR (relative to the prefix), QMLLINT and README.
include(${CMAKE_CURRENT_LIST_DIR}/../../support/installation.cmake)
set(samples ${prefix}/share/zentrin/passes)
foreach(file bin/zentrin-info bin/zentrin-viewer ${LIBDIR}/pkgconfig/zentrin.pc ${LIBDIR}/cmake/Zentrin/ZentrinConfig.cmake
        share/doc/zentrin/html/index.html share/doc/zentrin/zentrin.qch)
    if(NOT EXISTS ${prefix}/${file})
        message(FATAL_ERROR "The installation lacks ${file}")
    endif()
endforeach()
# The reference's main page is the guide, with the usage examples' code; the Qt Help file
# is the database Qt's help engine reads.
file(READ ${prefix}/share/doc/zentrin/html/index.html main_page)
if(NOT main_page MATCHES "Loading a pass" OR NOT main_page MATCHES "class=\"fragment\"[^\n]*\n?.*fromFile")
    message(FATAL_ERROR "The installed reference's main page shows no guide with its snippets")
endif()
file(READ ${prefix}/share/doc/zentrin/zentrin.qch help_header LIMIT 16 HEX)
# "SQLite format 3" and its terminating zero.
if(NOT help_header STREQUAL "53514c69746520666f726d6174203300")
    message(FATAL_ERROR "The installed zentrin.qch is no Qt Help file")
endif()
# Packages compress manual pages.
foreach(page zentrin-info zentrin-viewer)
    if(NOT EXISTS ${prefix}/share/man/man1/${page}.1 AND NOT EXISTS ${prefix}/share/man/man1/${page}.1.gz)
        message(FATAL_ERROR "The installation lacks the manual page of ${page}")
    endif()
endforeach()

# The installed inspector finds the installed library by itself.
run(inspector ${prefix}/bin/zentrin-info ${samples}/samples.pkpasses)
if(NOT run_output MATCHES "samples.pkpasses: storecard.pkpass\n")
    message(FATAL_ERROR "The installed zentrin-info printed:\n${run_output}")
endif()

# The installed viewer finds its QML modules from its own place in the prefix, which is
# not Qt's, and needs no display for its help, its version and its screenshots.
set(no_display ${CMAKE_COMMAND} -E env --unset=QT_QPA_PLATFORM --unset=QML_IMPORT_PATH --unset=QML2_IMPORT_PATH
    --unset=DISPLAY --unset=WAYLAND_DISPLAY)
run(viewer_version ${no_display} ${prefix}/bin/zentrin-viewer --version)
if(NOT run_output MATCHES "^zentrin-viewer [0-9.]+\n$")
    message(FATAL_ERROR "The installed zentrin-viewer --version printed:\n${run_output}")
endif()
run(viewer_help ${no_display} ${prefix}/bin/zentrin-viewer --help)
if(NOT run_output MATCHES "--screenshot <FILE.png>")
    message(FATAL_ERROR "The installed zentrin-viewer --help printed:\n${run_output}")
endif()
run(viewer_screenshot ${no_display} ${prefix}/bin/zentrin-viewer --screenshot ${WORK_DIR}/boarding.png --ratio 1
    ${samples}/boarding.pkpass)
if(NOT EXISTS ${WORK_DIR}/boarding.png OR NOT run_output MATCHES "boarding.png\n")
    message(FATAL_ERROR "The installed zentrin-viewer made no picture:\n${run_output}")
endif()

# Qt's tools see PassCard and its properties in the installed module, in the versioned import.
set(qml_dir ${QML_DIR})
if(NOT IS_ABSOLUTE "${qml_dir}")
    set(qml_dir ${prefix}/${QML_DIR})
endif()
set(card_document "import QtQuick\nimport ambrel.pkpass.view 1.0\n\nItem {\n    PassCard {\n        width: 320\n        pass: null\n        showBack: true\n        timeZone: \"Europe/Berlin\"\n        locale: Qt.locale(\"de_DE\")\n    }\n}\n")
file(WRITE ${WORK_DIR}/lint/UsesCard.qml "${card_document}")
run(qmllint ${QMLLINT} -I ${qml_dir} ${WORK_DIR}/lint/UsesCard.qml)
string(REPLACE "showBack" "showBak" misspelt_document "${card_document}")
file(WRITE ${WORK_DIR}/lint/Misspelt.qml "${misspelt_document}")
execute_process(COMMAND ${QMLLINT} -I ${qml_dir} ${WORK_DIR}/lint/Misspelt.qml
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0 OR NOT output MATCHES "no property \"showBak\" exists")
    message(FATAL_ERROR "qmllint did not see the card's properties (${result}):\n${output}")
endif()

# With CMake: the README's examples, as a project of their own.
run(configure ${CMAKE_COMMAND} -S ${USAGE_DIR} -B ${WORK_DIR}/usage -G ${GENERATOR}
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DCMAKE_CXX_FLAGS=${CXX_FLAGS})
run(build ${CMAKE_COMMAND} --build ${WORK_DIR}/usage)
file(READ ${WORK_DIR}/usage/CMakeCache.txt cache)
string(FIND "${cache}" "ZENTRIN_SAMPLE_PASSES_DIR:PATH=${samples}\n" found)
if(found EQUAL -1)
    message(FATAL_ERROR "The usage examples did not find the installed samples in ${samples}")
endif()
run(usage_tests ${CMAKE_CTEST_COMMAND} --test-dir ${WORK_DIR}/usage --output-on-failure --no-tests=error)

# The reader alone asks for no Qt Network, which a component brings along.
file(WRITE ${WORK_DIR}/reader/CMakeLists.txt "cmake_minimum_required(VERSION 3.16)
project(ReaderAlone LANGUAGES CXX)
find_package(Zentrin REQUIRED)
if(NOT TARGET Zentrin::Zentrin OR TARGET Zentrin::Update OR TARGET Qt6::Network)
    message(FATAL_ERROR \"find_package(Zentrin) loaded more than the reader\")
endif()
find_package(Zentrin REQUIRED COMPONENTS Collection)
if(NOT TARGET Zentrin::Collection OR NOT TARGET Zentrin::Update OR NOT TARGET Qt6::Network)
    message(FATAL_ERROR \"the Collection component lacks what it needs\")
endif()
")
run(reader_alone ${CMAKE_COMMAND} -S ${WORK_DIR}/reader -B ${WORK_DIR}/reader/build -G ${GENERATOR}
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_CXX_COMPILER=${CXX_COMPILER})

# The README's commands for a prefix outside the search paths, as written but for the
# prefix, the files they name and the compiler flags of this build.
file(READ ${README} readme)
string(REGEX MATCH "<!-- commands for a prefix -->\n```sh\n([^`]*)```" block "${readme}")
if(NOT CMAKE_MATCH_1)
    message(FATAL_ERROR "The README shows no commands for a prefix")
endif()
set(commands "${CMAKE_MATCH_1}")
string(REPLACE "/opt/zentrin/lib" "${prefix}/${LIBDIR}" commands "${commands}")
string(REPLACE "/opt/zentrin" "${prefix}" commands "${commands}")
string(REPLACE "myapp.cpp" "${PKGCONFIG_SOURCE}" commands "${commands}")
string(REPLACE "./myqmlapp" "${WORK_DIR}/usage/qmlpass" commands "${commands}")
string(REPLACE "boarding.pkpass" "${samples}/boarding.pkpass" commands "${commands}")
string(REPLACE "c++ " "${CXX_COMPILER} ${CXX_FLAGS} " commands "${commands}")
file(WRITE ${WORK_DIR}/readme/commands.sh "set -e\n${commands}")
run(readme_commands sh ${WORK_DIR}/readme/commands.sh WORKING_DIRECTORY ${WORK_DIR}/readme)
string(REGEX MATCHALL "Example Air, serial number EXA-20250614-017C\n" programs "${run_output}")
list(LENGTH programs programs)
if(NOT programs EQUAL 2 OR NOT run_output MATCHES "\nExample Air: Boarding pass, Berlin to Lisbon\n")
    message(FATAL_ERROR "The README's commands for a prefix printed:\n${run_output}")
endif()

# With pkg-config and the compiler alone.
set(ENV{PKG_CONFIG_PATH} ${prefix}/${LIBDIR}/pkgconfig)
separate_arguments(extra_flags UNIX_COMMAND "${CXX_FLAGS}")
# Compiles SOURCE with the flags pkg-config gives for PACKAGE and further compiler
# arguments into WORK_DIR/pkgconfig-<name>, the path left in pkg_config_program.
function(build_with_pkg_config name package source)
    run(pkg_config_${name} ${PKG_CONFIG} --cflags --libs ${package})
    separate_arguments(package_flags UNIX_COMMAND "${run_output}")
    set(program ${WORK_DIR}/pkgconfig-${name})
    run(pkg_config_${name}_build ${CXX_COMPILER} -std=c++17 ${ARGN} ${extra_flags} ${source} -o ${program}
        ${package_flags} -Wl,-rpath,${prefix}/${LIBDIR})
    set(pkg_config_program ${program} PARENT_SCOPE)
endfunction()

build_with_pkg_config(reader zentrin ${PKGCONFIG_SOURCE})
run(pkg_config_run ${pkg_config_program} ${samples}/boarding.pkpass)
if(NOT run_output MATCHES "^Example Air, serial number EXA-20250614-017C\n$")
    message(FATAL_ERROR "The program built with pkg-config printed:\n${run_output}")
endif()

# The verifier has a pkg-config file of its own; the samples are unsigned, their signed
# copy verifies.
build_with_pkg_config(verifier zentrinverify ${VERIFY_SOURCE})
set(verifier ${pkg_config_program})
# The signed sample verifies against its installed anchor.
run(pkg_config_verify_signed ${verifier} ${samples}/signed/test-anchor.pem ${samples}/signed/event.pkpass)
if(NOT run_output MATCHES "verified, signed by \"EXAMPLE002\"")
    message(FATAL_ERROR "The verifier built with pkg-config printed for the signed sample:\n${run_output}")
endif()
execute_process(COMMAND ${verifier} ${WORK_DIR}/no-anchors.pem ${samples}/event.pkpass
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 1 OR NOT output MATCHES "not genuine: Zentrin::VerificationResult::Unsigned")
    message(FATAL_ERROR "The verifier built with pkg-config ended with ${result} and printed:\n${output}")
endif()

# So has the formatter; it brings the pass library's flags with it.
build_with_pkg_config(formatter zentrinformat ${USAGE_DIR}/formatfields.cpp -I${USAGE_DIR})
run(pkg_config_format_run ${pkg_config_program} ${samples}/boarding.pkpass)
if(NOT run_output MATCHES "Boarding: [^\n]*06:10\n")
    message(FATAL_ERROR "The formatter built with pkg-config printed:\n${run_output}")
endif()

# So has the update library; its example needs a server, so it is built here, not run.
build_with_pkg_config(updater zentrinupdate ${USAGE_DIR}/updatepass.cpp -fPIC)

# The collection has a pkg-config file of its own too; its example lists a bundle's passes.
build_with_pkg_config(wallet zentrincollection ${USAGE_DIR}/passwallet.cpp -fPIC -I${USAGE_DIR})
run(pkg_config_collection_run ${pkg_config_program} ${samples}/samples.pkpasses)
if(NOT run_output MATCHES "^5 passes, most relevant first:\n")
    message(FATAL_ERROR "The collection example built with pkg-config printed:\n${run_output}")
endif()

# The validator too; its example judges the signed sample against its installed anchor.
build_with_pkg_config(validator zentrinvalidate ${USAGE_DIR}/validatepass.cpp -fPIC -I${USAGE_DIR})
run(pkg_config_validate_run ${pkg_config_program} ${samples}/signed/event.pkpass ${samples}/signed/test-anchor.pem)
if(NOT run_output MATCHES "warning color-hex backgroundColor: [^\n]*\n" OR NOT run_output MATCHES "ready to ship\n$")
    message(FATAL_ERROR "The validator example built with pkg-config printed:\n${run_output}")
endif()

# The viewer is a desktop application: its entry is valid, and with the installed MIME
# definition a bundle is known by its own type, a pass by the one Debian knows.
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate REQUIRED)
find_program(UPDATE_MIME_DATABASE update-mime-database REQUIRED)
find_program(XDG_MIME xdg-mime REQUIRED)
set(applications ${prefix}/share/applications)
run(desktop_file_validate ${DESKTOP_FILE_VALIDATE} ${applications}/zentrin-viewer.desktop)
string(STRIP "${run_output}" run_output)
# Not even a hint.
if(NOT run_output STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate found:\n${run_output}")
endif()
file(READ ${applications}/zentrin-viewer.desktop entry)
if(NOT entry MATCHES "\nMimeType=application/vnd.apple.pkpass;application/vnd.apple.pkpasses;\n")
    message(FATAL_ERROR "The desktop entry does not name both pass types:\n${entry}")
endif()
if(INSTALLED_PREFIX)
    # Packages install into /usr, on every session's PATH: the entry names the viewer alone.
    set(viewer_command "zentrin-viewer")
else()
    # The prefix is not on PATH: the entry starts the installed viewer by its full path.
    set(viewer_command "\"${prefix}/bin/zentrin-viewer\"")
endif()
if(NOT entry MATCHES "\nExec=${viewer_command} %f\n" OR NOT entry MATCHES "\nExec=${viewer_command} --import %F\n")
    message(FATAL_ERROR "The desktop entry does not start ${viewer_command}:\n${entry}")
endif()
foreach(file share/icons/hicolor/scalable/apps/zentrin-viewer.svg share/mime/packages/zentrin-pkpasses.xml)
    if(NOT EXISTS ${prefix}/${file})
        message(FATAL_ERROR "The installation lacks ${file}")
    endif()
endforeach()
run(update_mime_database ${UPDATE_MIME_DATABASE} ${prefix}/share/mime)
# xdg-mime asks the desktop's own tools; on a GNOME desktop that is gio, which reads the
# shared MIME database of every data folder.
set(ENV{XDG_DATA_DIRS} "${prefix}/share:/usr/local/share:/usr/share")
set(ENV{XDG_DATA_HOME} ${WORK_DIR}/data-home)
set(ENV{XDG_CURRENT_DESKTOP} GNOME)
foreach(sample samples.pkpasses:application/vnd.apple.pkpasses boarding.pkpass:application/vnd.apple.pkpass)
    string(REPLACE ":" ";" sample ${sample})
    list(GET sample 0 file)
    list(GET sample 1 type)
    run(xdg_mime_${file} ${XDG_MIME} query filetype ${samples}/${file})
    if(NOT run_output MATCHES "^${type}\n$")
        message(FATAL_ERROR "xdg-mime says ${samples}/${file} is:\n${run_output}")
    endif()
endforeach()
