# CTest's resource file for the tests that need processors of
# their own: one resource, "cores", whose ids are processor numbers, each
# with one slot, so that CTest never gives one processor to two such tests
# at once (tests/common/with-given-cores.sh pins each to the ones it got).
#
# Run by the test command for each build's CTest run, with the processors
# set aside for it:
#     cmake -DCORES=0,1,6-9 -DRESOURCE_FILE=FILE -P tests/coreresources.cmake
# Included by every build's CTestTestfile.cmake (tests/CMakeLists.txt), it
# is the resource file of a CTest run that is given none
# on its command line: every processor that run may use, written to
# BLOBMERE_RESOURCE_FILE, so that a developer's `ctest -L alone` runs those tests on
# processors of their own, as many at once as there are.

# blobmere_write_core_resources(FILE CORES): the resource file of the processors
# in CORES, a list as taskset takes it ("0-3,8,10-11").
function(blobmere_write_core_resources file cores)
    if(NOT cores MATCHES "^[0-9]+(-[0-9]+)?(,[0-9]+(-[0-9]+)?)*$")
        message(FATAL_ERROR "\"${cores}\" is no list of processors (0-3,8)")
    endif()
    string(REPLACE "," ";" ranges "${cores}")
    set(entries)
    foreach(range IN LISTS ranges)
        string(REGEX MATCH "^([0-9]+)(-([0-9]+))?$" range "${range}")
        set(last ${CMAKE_MATCH_1})
        if(CMAKE_MATCH_3)
            set(last ${CMAKE_MATCH_3})
        endif()
        foreach(id RANGE ${CMAKE_MATCH_1} ${last})
            list(APPEND entries "{\"id\": \"${id}\", \"slots\": 1}")
        endforeach()
    endforeach()
    list(JOIN entries ",\n    " entries)
    file(WRITE ${file}.new "{\n  \"version\": {\"major\": 1, \"minor\": 0},\n  \"local\": [{\"cores\": [\n    ${entries}\n  ]}]\n}\n")
    # Renamed into place: a CTest run beside this one never reads half a file.
    file(RENAME ${file}.new ${file})
endfunction()

if(DEFINED RESOURCE_FILE)
    blobmere_write_core_resources(${RESOURCE_FILE} "${CORES}")
elseif(DEFINED BLOBMERE_RESOURCE_FILE AND EXISTS /proc/self/status)
    file(STRINGS /proc/self/status allowed REGEX "^Cpus_allowed_list:")
    string(REGEX REPLACE "^Cpus_allowed_list:[ \t]*" "" allowed "${allowed}")
    blobmere_write_core_resources(${BLOBMERE_RESOURCE_FILE} "${allowed}")
    set(CTEST_RESOURCE_SPEC_FILE ${BLOBMERE_RESOURCE_FILE})
endif()
