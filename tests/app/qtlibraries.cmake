# cmake -DEXECUTABLE=path -DQT=5|6 -P qtlibraries.cmake
# Fails unless the executable loads Qt libraries of major version QT, and of
# no other: a saver built with one Qt must not drag in the other's.
cmake_policy(SET CMP0057 NEW)
execute_process(COMMAND ldd ${EXECUTABLE} OUTPUT_VARIABLE listing RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "ldd ${EXECUTABLE} failed")
endif()
string(REGEX MATCHALL "libQt[0-9][A-Za-z]+" libraries "${listing}")
list(REMOVE_DUPLICATES libraries)
message(STATUS "Qt libraries of ${EXECUTABLE}: ${libraries}")
if(NOT "libQt${QT}Core" IN_LIST libraries OR NOT "libQt${QT}Widgets" IN_LIST libraries)
    message(FATAL_ERROR "no Qt ${QT} Core and Widgets among them")
endif()
foreach(library ${libraries})
    if(NOT library MATCHES "^libQt${QT}")
        message(FATAL_ERROR "${library} is not a Qt ${QT} library")
    endif()
endforeach()
