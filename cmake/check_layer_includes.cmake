# Script form of the include scan of Layering.cmake, for the build (re-run when a source
# changes) and the tests of the scan. ROOT: the tree; FOLDERS: its layers' folders, separated
# by commas; STAMP (optional): a file written when no include is refused.
include(${CMAKE_CURRENT_LIST_DIR}/Layering.cmake)
string(REPLACE "," ";" folders "${FOLDERS}")
qx_require_includes_through_include_path(${ROOT} "${folders}")
if(STAMP)
  file(TOUCH ${STAMP})
endif()
list(JOIN folders ", " folder_list)
message(STATUS "Every include of ${folder_list} goes through the include path")
