# Picks out of one of Qt's translation catalogues (qtbase_<language>.qm) the
# texts of Qt's own that Blobmere's dialogs can show, and writes them as a
# catalogue of their own: the OK button (QPlatformTheme, and QGnomeTheme on
# GNOME desktops), the links' context menu (QWidgetTextControl), and the
# layout direction (QGuiApplication's QT_LAYOUT_DIRECTION, "RTL" for Arabic
# and Hebrew). A few kilobytes instead of a few hundred for each language.
#
#   cmake -DLCONVERT=lconvert -DCATALOGUE=qtbase_de.qm -DOUTPUT=qt_de.qm -P qttexts.cmake
foreach(variable LCONVERT CATALOGUE OUTPUT)
    if(NOT ${variable})
        message(FATAL_ERROR "qttexts.cmake needs -D${variable}=")
    endif()
endforeach()
set(contexts QPlatformTheme QGnomeTheme QWidgetTextControl QGuiApplication)

set(whole ${OUTPUT}.whole.ts)
execute_process(COMMAND ${LCONVERT} -i ${CATALOGUE} -of ts -o ${whole} RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "lconvert could not read ${CATALOGUE}")
endif()
file(READ ${whole} text)

# Everything before the first context: the XML declaration and the TS element
# with the catalogue's language, which sets its plural rules.
string(FIND "${text}" "<context>" first)
string(SUBSTRING "${text}" 0 ${first} picked)
foreach(context IN LISTS contexts)
    string(FIND "${text}" "<name>${context}</name>" at)
    if(at EQUAL -1)
        continue()
    endif()
    string(SUBSTRING "${text}" ${at} -1 rest)
    string(FIND "${rest}" "</context>" end)
    string(SUBSTRING "${rest}" 0 ${end} body)
    string(APPEND picked "<context>\n    ${body}</context>\n")
endforeach()
string(APPEND picked "</TS>\n")

set(part ${OUTPUT}.part.ts)
file(WRITE ${part} "${picked}")
execute_process(COMMAND ${LCONVERT} -i ${part} -o ${OUTPUT} RESULT_VARIABLE failed)
file(REMOVE ${whole} ${part})
if(failed)
    message(FATAL_ERROR "lconvert could not write ${OUTPUT}")
endif()
