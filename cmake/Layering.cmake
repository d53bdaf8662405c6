# Each library exposes only its own include root. A header left directly in a folder whose
# headers belong under include/<folder>/ would be found by that folder's own sources but not
# by the layers that include it as "<folder>/name.h"; stop at configure time and say where it
# goes.
function(qx_require_headers_under_include folder)
  file(GLOB stray_headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.h)
  if(stray_headers)
    list(TRANSFORM stray_headers REPLACE "^${PROJECT_SOURCE_DIR}/" "")
    list(JOIN stray_headers " " stray_list)
    message(FATAL_ERROR "Headers of ${folder}/ live in ${folder}/include/${folder}/ (included as "
      "\"${folder}/name.h\"); move them: git mv ${stray_list} ${folder}/include/${folder}/")
  endif()
endfunction()
