# Makes a library's version script and its expected export list from export list files (one
# exported name per line). Sets <PREFIX>_VERSION_SCRIPT and <PREFIX>_EXPORT_LIST in the
# caller's scope; the files are <name>.map and <name>_exports.txt in the binary directory.
# They are written only when their text changes: the version script is a link dependency of
# its library, and a rewrite at every configure would relink the library and all that uses it.
function(qx_write_export_files prefix name)
  set(version_script ${CMAKE_CURRENT_BINARY_DIR}/${name}.map)
  set(export_list ${CMAKE_CURRENT_BINARY_DIR}/${name}_exports.txt)
  set(exported_names "")
  foreach(list_file IN LISTS ARGN)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list_file})
    file(STRINGS ${list_file} names REGEX "^[A-Za-z_]")
    list(APPEND exported_names ${names})
  endforeach()
  list(SORT exported_names)
  list(JOIN exported_names ";\n    " version_globals)
  file(CONFIGURE OUTPUT ${version_script}
    CONTENT "{\n  global:\n    @version_globals@;\n  local:\n    *;\n};\n" @ONLY)
  list(JOIN exported_names "\n" export_lines)
  file(CONFIGURE OUTPUT ${export_list} CONTENT "@export_lines@\n" @ONLY)
  set(${prefix}_VERSION_SCRIPT ${version_script} PARENT_SCOPE)
  set(${prefix}_EXPORT_LIST ${export_list} PARENT_SCOPE)
endfunction()
