# Writes the gzipped man page from its template, with the OPTIONS section taken from the
# executable's own --help, so the page lists exactly the options the game parses.
#   cmake -DEXECUTABLE=... -DTEMPLATE=... -DOUTPUT=page.6.gz -DPROJECT_VERSION=...
#         -DLUMORA_RELEASE_DATE=... -P ManPage.cmake
execute_process(COMMAND ${EXECUTABLE} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${EXECUTABLE} --help failed: ${status}")
endif()

# Escapes what troff would read as its own: backslashes and hyphens.
function(troff_escape text out)
    string(REPLACE "\\" "\\e" text "${text}")
    string(REPLACE "-" "\\-" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(LUMORA_MAN_OPTIONS "")
string(REPLACE "\n" ";" lines "${help}")
foreach(line IN LISTS lines)
    # "  --name ARG    help text" or "  --flag        help text"
    if(line MATCHES "^  (--[a-z0-9-]+)( ([^ ]+))?  +(.*)$")
        troff_escape("${CMAKE_MATCH_1}" name)
        troff_escape("${CMAKE_MATCH_4}" description)
        if(NOT CMAKE_MATCH_3 STREQUAL "")
            troff_escape("${CMAKE_MATCH_3}" argument)
            string(APPEND LUMORA_MAN_OPTIONS ".TP\n.BI \"${name} \" ${argument}\n${description}\n")
        else()
            string(APPEND LUMORA_MAN_OPTIONS ".TP\n.B ${name}\n${description}\n")
        endif()
    endif()
endforeach()
if(LUMORA_MAN_OPTIONS STREQUAL "")
    message(FATAL_ERROR "no options found in the output of ${EXECUTABLE} --help")
endif()
string(STRIP "${LUMORA_MAN_OPTIONS}" LUMORA_MAN_OPTIONS)
get_filename_component(directory ${OUTPUT} DIRECTORY)
get_filename_component(page ${OUTPUT} NAME_WLE)
configure_file(${TEMPLATE} ${directory}/${page} @ONLY)
file(ARCHIVE_CREATE OUTPUT ${OUTPUT} PATHS ${directory}/${page} FORMAT raw COMPRESSION GZip)
