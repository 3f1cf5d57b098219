# Installs BUILD_DIR into a fresh prefix below WORK_DIR for a check that then uses
# only what was installed. run(<step> <command...>) runs a command, fails the check
# with its output when it fails, and leaves the output in run_output.
# With INSTALLED_PREFIX the check uses that prefix instead, as installed already (the
# package stage of scripts/test gives the unpacked Debian packages' /usr).
# Installing writes into the build tree (install_manifest.txt) while other installs of
# it read and write there too: every test that includes this file holds the CTest
# resource lock build_tree_install.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

function(run step)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${step} failed (${result}):\n${output}")
    endif()
    set(run_output ${output} PARENT_SCOPE)
endfunction()

if(INSTALLED_PREFIX)
    set(prefix ${INSTALLED_PREFIX})
else()
    set(prefix ${WORK_DIR}/prefix)
    run(install ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
endif()
