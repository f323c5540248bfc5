# cmake -DSCRIPT=cmake/QmlDeclarations.cmake -DWORK=DIR -P QmlDeclarationsTest.cmake: the declarations
# file of a module's QML changes when a file's declarations change (so the compiled QML of the files
# that use it is made again) and stays as it was when only values, bindings and bodies change.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(_qml "${WORK}/Card.qml")
file(WRITE "${WORK}/files.txt" "${_qml}\n")
set(_out "${WORK}/declarations.txt")

set(_base [=[
import QtQuick

Item {
    id: card

    required property string title
    property var items: []
    readonly property int count: card.items.length
    property alias label: caption.text
    signal chosen(int index)

    function widthFor(count: int): real {
        return count * 2
    }

    Text {
        id: caption
        text: card.title
    }
}
]=])

function(declarations_of text out_var)
  file(WRITE "${_qml}" "${text}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DFILES=${WORK}/files.txt -DOUT=${_out} -P ${SCRIPT}
                  RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "the declarations script failed on:\n${text}")
  endif()
  file(READ "${_out}" _read)
  set(${out_var} "${_read}" PARENT_SCOPE)
endfunction()

# The declarations after one edit of the base file, "FROM|TO" (a regular expression and its
# replacement), and the edited line.
function(declarations_after edit out_var to_var)
  string(REPLACE "|" ";" _pair "${edit}")
  list(GET _pair 0 _from)
  list(GET _pair 1 _to)
  string(REGEX REPLACE "${_from}" "${_to}" _text "${_base}")
  if(_text STREQUAL _base)
    message(FATAL_ERROR "the case ${_from} changed nothing")
  endif()
  declarations_of("${_text}" _now)
  set(${out_var} "${_now}" PARENT_SCOPE)
  set(${to_var} "${_to}" PARENT_SCOPE)
endfunction()

declarations_of("${_base}" _first)
foreach(_kept IN ITEMS
        "card.items.length|card.items.length + 1"
        "return count \\* 2|return count * 3 + 1"
        "text: card.title|text: card.title + \"!\""
        "id: caption|id: caption\n        color: \"red\"")
  declarations_after("${_kept}" _now _to)
  if(NOT _now STREQUAL _first)
    message(FATAL_ERROR "a change of a value or body (${_to}) changed the declarations:\n${_now}")
  endif()
endforeach()

foreach(_changed IN ITEMS
        "property var items|property list<string> items"
        "required property string title|property string title"
        "signal chosen\\(int index\\)|signal chosen(string name)"
        "function widthFor\\(count: int\\): real|function widthFor(count: real): real"
        "label: caption.text|label: caption.color"
        "^import QtQuick|import QtQuick\nimport QtQuick.Controls"
        "\nItem {|\nRectangle {")
  declarations_after("${_changed}" _now _to)
  if(_now STREQUAL _first)
    message(FATAL_ERROR "a changed declaration (${_to}) left the declarations as they were")
  endif()
endforeach()
