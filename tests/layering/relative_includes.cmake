# Refuses an include that climbs out of its own folder with "..". A header of another folder
# comes only through the include path, whose rules the compile probes check, so a relative
# path cannot reach a higher layer (or another library's own headers) past them.
# ROOT: the tree; FOLDERS: the folders of its layers, relative to ROOT, separated by commas.
string(REPLACE "," ";" FOLDERS "${FOLDERS}")
set(refusals "")
foreach(folder IN LISTS FOLDERS)
  if(NOT IS_DIRECTORY ${ROOT}/${folder})
    message(FATAL_ERROR "There is no folder ${folder} in ${ROOT}")
  endif()
  file(GLOB_RECURSE sources RELATIVE ${ROOT}
    ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.hpp ${ROOT}/${folder}/*.c ${ROOT}/${folder}/*.cpp)
  foreach(source IN LISTS sources)
    get_filename_component(source_directory ${source} DIRECTORY)
    file(STRINGS ${ROOT}/${source} includes
      REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]*\\.\\.[^\">]*[\">]")
    foreach(include IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*)[\">].*$" "\\1" path
        "${include}")
      # Where the path leads from the including file's folder, as the compiler looks first.
      cmake_path(SET reached NORMALIZE "${source_directory}/${path}")
      string(REGEX MATCH "^[^/]*" reached_folder "${reached}")
      if(NOT reached_folder STREQUAL folder)
        string(APPEND refusals "  ${source}: \"${path}\" reaches ${reached_folder}/\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(refusals)
  message(FATAL_ERROR "Includes that leave their folder (take the header through the "
    "include path):\n${refusals}")
endif()
list(JOIN FOLDERS ", " folder_list)
message(STATUS "No include leaves its folder (${folder_list})")
