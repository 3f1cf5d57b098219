# Fails when a source includes a header its room must not see.
#   LIB_DIR  the library's source folder

# forbid(<folder glob> <header regex> <why>)
function(forbid pattern header why)
    file(GLOB_RECURSE sources ${LIB_DIR}/${pattern})
    foreach(source IN LISTS sources)
        file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](${header})[>\"]")
        if(lines)
            file(RELATIVE_PATH name ${LIB_DIR} ${source})
            message(SEND_ERROR "${name} includes ${lines}: ${why}")
        endif()
    endforeach()
endfunction()

forbid("content/*" "pass_p\\.h" "content values read JSON and a catalog, not the pass's private record")
foreach(room catalog content pass verify update format collection)
    forbid("${room}/*" "zip\\.h" "only lib/archive talks to libzip")
endforeach()
