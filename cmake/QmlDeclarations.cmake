# cmake -P QmlDeclarations.cmake: writes OUT, the declarations of the QML files named in FILES (a list
# file, one path a line) that other files' compiled QML depends on: imports, pragmas, each file's root
# type, inline components, enums, signals, functions' signatures and properties' types and names. OUT
# is rewritten only when they change (Ninja then sees it unchanged), so a change inside a binding or a
# function body leaves the compiled QML of the other files alone.
file(STRINGS "${FILES}" _files)
set(_interface "")
foreach(_file IN LISTS _files)
  file(STRINGS "${_file}" _lines REGEX
       "^[ \t]*(import|pragma|component|enum|signal|function|(readonly[ \t]+|required[ \t]+|default[ \t]+)*property)[ \t]|^[A-Za-z][A-Za-z0-9_.]*[ \t]*\\{")
  string(APPEND _interface "== ${_file}\n")
  foreach(_line IN LISTS _lines)
    string(STRIP "${_line}" _line)
    if(_line MATCHES "property[ \t]+alias[ \t]")
      # An alias's type is its target's: keep the whole line.
    elseif(_line MATCHES "^((readonly|required|default)[ \t]+)*property[ \t]")
      # A property's value is not part of its type.
      string(REGEX REPLACE ":.*$" "" _line "${_line}")
    elseif(_line MATCHES "^function[ \t]")
      string(REGEX REPLACE "[ \t]*\\{.*$" "" _line "${_line}")
    endif()
    string(APPEND _interface "${_line}\n")
  endforeach()
endforeach()
file(WRITE "${OUT}.next" "${_interface}")
file(COPY_FILE "${OUT}.next" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.next")
