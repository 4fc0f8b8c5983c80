# cmake -DNM=... -DDLLTOOL=... -DIMPORT_LIBRARY=libX.a -DOUTPUT=.../libX.a -P delaylibrary.cmake
cmake_minimum_required(VERSION 3.16)
# The delay-import library of the DLL that the MinGW-w64 import library
# IMPORT_LIBRARY names, for its exported functions: those it has both an
# import thunk and an __imp_ pointer for (data exports cannot be
# delay-loaded and have no thunk).
execute_process(COMMAND ${NM} -g ${IMPORT_LIBRARY}
    OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "${NM} failed on ${IMPORT_LIBRARY}")
endif()
# The DLL's name as the import library gives it (__imp_ thunks point into
# its .idata$7 section, which holds it), found by dlltool's own output.
execute_process(COMMAND ${DLLTOOL} --identify ${IMPORT_LIBRARY}
    OUTPUT_VARIABLE dll OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
if(failed OR dll STREQUAL "")
    message(FATAL_ERROR "${DLLTOOL} --identify found no DLL name in ${IMPORT_LIBRARY}")
endif()
string(REPLACE "\n" ";" lines "${symbols}")
set(thunks)
set(pointers)
foreach(line IN LISTS lines)
    if(line MATCHES "^[0-9a-f]+ T ([A-Za-z_][A-Za-z0-9_@]*)$")
        list(APPEND thunks ${CMAKE_MATCH_1})
    elseif(line MATCHES "^[0-9a-f]+ I __imp_([A-Za-z_][A-Za-z0-9_@]*)$")
        list(APPEND pointers ${CMAKE_MATCH_1})
    endif()
endforeach()
set(functions)
foreach(name IN LISTS thunks)
    if(name IN_LIST pointers)
        list(APPEND functions ${name})
    endif()
endforeach()
list(REMOVE_DUPLICATES functions)
list(SORT functions)
if(NOT functions)
    message(FATAL_ERROR "no functions in ${IMPORT_LIBRARY}")
endif()
string(REPLACE ";" "\n" exports "${functions}")
get_filename_component(directory ${OUTPUT} DIRECTORY)
set(definitions ${OUTPUT}.def)
file(WRITE ${definitions} "LIBRARY \"${dll}\"\nEXPORTS\n${exports}\n")
file(REMOVE ${OUTPUT})
# Named without its folder, which dlltool builds its symbols' names from:
# the delay-import descriptor of libX.a is __DELAY_IMPORT_DESCRIPTOR_libX_a.
get_filename_component(name ${OUTPUT} NAME)
execute_process(COMMAND ${DLLTOOL} --input-def ${definitions} --dllname ${dll} --output-delaylib ${name}
    WORKING_DIRECTORY ${directory} RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "${DLLTOOL} could not make ${OUTPUT}")
endif()
