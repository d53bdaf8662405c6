# A copy of the tree TREE in WORK_DIR, with a console unit that includes the toolwindows
# header by its absolute path: the include scan SCAN must refuse it, naming file and line.
file(REMOVE_RECURSE ${WORK_DIR})
file(COPY ${TREE}/ DESTINATION ${WORK_DIR})
set(header ${WORK_DIR}/toolwindows/table_form.h)
file(WRITE ${WORK_DIR}/console/absolute.cpp "// Reaches the table window by its path.\n"
  "#include \"${header}\"\n")
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${WORK_DIR} -DFOLDERS=console,toolwindows
  -P ${SCAN} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
string(FIND "${errors}" "console/absolute.cpp:2: \"${header}\" is an absolute path" found)
if(status EQUAL 0 OR found EQUAL -1)
  message(FATAL_ERROR "The absolute include was not refused (status ${status}):\n${errors}")
endif()
message(STATUS "refused as it should be:\n${errors}")
