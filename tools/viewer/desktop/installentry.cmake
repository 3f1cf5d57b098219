# Installs the desktop entry with the viewer's command for the prefix being installed
# to: its plain name where a session's PATH finds it, else its full path, quoted as
# desktop entries quote an argument. Expects ZENTRIN_DESKTOP_ENTRY (the template),
# ZENTRIN_DESKTOP_WORK_DIR, ZENTRIN_BINDIR and ZENTRIN_DATADIR (each relative to the
# prefix or absolute).
set(bindir ${ZENTRIN_BINDIR})
if(NOT IS_ABSOLUTE "${bindir}")
    set(bindir "${CMAKE_INSTALL_PREFIX}/${bindir}")
endif()
if(bindir MATCHES "^/(usr/(local/)?)?bin/?$")
    set(ZENTRIN_VIEWER_COMMAND zentrin-viewer)
else()
    set(viewer "${bindir}/zentrin-viewer")
    foreach(reserved "\\" "\"" "`" "$")
        string(REPLACE "${reserved}" "\\${reserved}" viewer "${viewer}")
    endforeach()
    set(ZENTRIN_VIEWER_COMMAND "\"${viewer}\"")
endif()
configure_file(${ZENTRIN_DESKTOP_ENTRY} ${ZENTRIN_DESKTOP_WORK_DIR}/zentrin-viewer.desktop @ONLY)
set(datadir ${ZENTRIN_DATADIR})
if(NOT IS_ABSOLUTE "${datadir}")
    set(datadir "${CMAKE_INSTALL_PREFIX}/${datadir}")
endif()
file(INSTALL ${ZENTRIN_DESKTOP_WORK_DIR}/zentrin-viewer.desktop DESTINATION ${datadir}/applications)
