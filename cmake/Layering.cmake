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

# The layers' sources reach another folder's headers only through the include path, whose
# rules the compile probes of tests/layering check. A relative include is looked up beside the
# including file first, and an absolute one anywhere, so either could reach a higher layer (or
# another library's own headers) past those rules: refused are an include that climbs with ".."
# out of the including file's folder or out of the include directory it is looked up in, and
# every absolute include. Sets `out` to the refusals, one a line as "file:line: "path" why",
# files relative to `root`; `folders` are the layers' folders under `root`.
function(qx_refused_includes root folders out)
  set(refusals "")
  foreach(folder IN LISTS folders)
    if(NOT IS_DIRECTORY ${root}/${folder})
      message(FATAL_ERROR "There is no folder ${folder} in ${root}")
    endif()
    file(GLOB_RECURSE sources RELATIVE ${root}
      ${root}/${folder}/*.h ${root}/${folder}/*.hpp ${root}/${folder}/*.c ${root}/${folder}/*.cpp)
    foreach(source IN LISTS sources)
      file(STRINGS ${root}/${source} includes ENCODING UTF-8
        REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*\\.\\.|/)")
      if(NOT includes)
        continue()
      endif()
      # The line of each include, counted through the text from the one before.
      file(READ ${root}/${source} rest)
      string(PREPEND rest "\n")
      set(line 0)
      get_filename_component(source_directory ${source} DIRECTORY)
      foreach(include IN LISTS includes)
        string(FIND "${rest}" "\n${include}" at)
        string(SUBSTRING "${rest}" 0 ${at} before)
        string(REGEX MATCHALL "\n" line_ends "${before}")
        list(LENGTH line_ends lines_before)
        math(EXPR line "${line} + ${lines_before} + 1")
        string(LENGTH "\n${include}" length)
        math(EXPR after "${at} + ${length}")
        string(SUBSTRING "${rest}" ${after} -1 rest)

        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*)[\">].*$" "\\1" path
          "${include}")
        # Where the path leads from the including file's folder, as the compiler looks first,
        # and where it leads from an include directory, should it not be found there.
        cmake_path(SET beside NORMALIZE "${source_directory}/${path}")
        cmake_path(SET climb NORMALIZE "${path}")
        string(REGEX MATCH "^[^/]*" reached_folder "${beside}")
        set(why "")
        if(IS_ABSOLUTE "${path}")
          set(why "is an absolute path")
        elseif(NOT reached_folder STREQUAL folder)
          set(why "leaves ${folder}/ (for ${beside})")
        elseif(climb MATCHES "^\\.\\./" AND NOT EXISTS ${root}/${beside})
          set(why "climbs out of the include directory it is looked up in")
        endif()
        if(why)
          string(APPEND refusals "  ${source}:${line}: \"${path}\" ${why}\n")
        endif()
      endforeach()
    endforeach()
  endforeach()
  set(${out} "${refusals}" PARENT_SCOPE)
endfunction()

# Stops with the refused includes of the layers' folders, naming file and line.
function(qx_require_includes_through_include_path root folders)
  qx_refused_includes(${root} "${folders}" refusals)
  if(refusals)
    message(FATAL_ERROR "Includes that leave the include path (take the header through the "
      "include path, as \"<folder>/name.h\" or \"name.h\"):\n${refusals}")
  endif()
endfunction()

# Scans the layers' includes again whenever one of their sources changes, before any target of
# their folders compiles, so that an include added after the configure step stops the build.
function(qx_rescan_includes_before_build folders)
  set(patterns "")
  foreach(folder IN LISTS folders)
    foreach(extension IN ITEMS h hpp c cpp)
      list(APPEND patterns ${PROJECT_SOURCE_DIR}/${folder}/*.${extension})
    endforeach()
  endforeach()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${patterns})
  list(JOIN folders "," folder_list)
  set(stamp ${PROJECT_BINARY_DIR}/layer_includes.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -DFOLDERS=${folder_list}
            -DSTAMP=${stamp} -P ${PROJECT_SOURCE_DIR}/cmake/check_layer_includes.cmake
    DEPENDS ${sources} ${PROJECT_SOURCE_DIR}/cmake/Layering.cmake
            ${PROJECT_SOURCE_DIR}/cmake/check_layer_includes.cmake
    COMMENT "Scanning the layers' includes" VERBATIM)
  add_custom_target(layer_includes ALL DEPENDS ${stamp})
  foreach(folder IN LISTS folders)
    if(NOT EXISTS ${PROJECT_SOURCE_DIR}/${folder}/CMakeLists.txt)
      continue()
    endif()
    get_property(targets DIRECTORY ${PROJECT_SOURCE_DIR}/${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(NOT type STREQUAL "INTERFACE_LIBRARY")
        add_dependencies(${target} layer_includes)
      endif()
    endforeach()
  endforeach()
endfunction()
