# Installs the build into a fresh prefix, checks that everything a user looks for is in its
# place and that the desktop entries start the installed programs, then builds the C host of
# host/ against the installed libraries twice, with the flags pkg-config gives (and the
# README's run path) and as a CMake project through find_package, and runs both on the
# simulated card with KELMOR_HOME in a fresh directory: first without settings, then with the
# smallest "XYTable.ini" the README shows.
# Set by the test: SOURCE_DIR, BUILD_DIR, WORK_DIR, HOST_DIR, LIBDIR, C_COMPILER, C_FLAGS (a
# list), GENERATOR.
cmake_minimum_required(VERSION 3.25)

function(run_checked)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output
    ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "failed (${status}): ${command}\n${output}\n${errors}")
  endif()
  set(run_output "${output}" PARENT_SCOPE)
endfunction()

set(prefix ${WORK_DIR}/prefix)
set(home ${WORK_DIR}/home)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${home})

# The README's smallest "XYTable.ini": the indented block that begins with its first section.
file(READ ${SOURCE_DIR}/README.md readme)
string(FIND "${readme}" "\n    [Default Parameters]\n" table_start)
if(table_start LESS 0)
  message(FATAL_ERROR "the README shows no XYTable.ini")
endif()
string(SUBSTRING "${readme}" ${table_start} -1 readme_tail)
string(REGEX MATCH "(\n    [^\n]+)+" readme_table "${readme_tail}")
string(REPLACE "\n    " "\n" readme_table "${readme_table}")
string(STRIP "${readme_table}" readme_table)

run_checked(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

set(expected_files
  bin/kelmor bin/kelmor-zh
  include/qx820.h include/qx820_axis.h include/qx820_coord.h include/qx820_dsp.h
  include/platform/card_packets.h
  include/palvane.h include/prog.h
  ${LIBDIR}/libqx820.so ${LIBDIR}/libpalvane.so ${LIBDIR}/libprog.so ${LIBDIR}/libqxplatform.so
  ${LIBDIR}/pkgconfig/qx820.pc ${LIBDIR}/pkgconfig/palvane.pc ${LIBDIR}/pkgconfig/prog.pc
  ${LIBDIR}/cmake/QX820/QX820Config.cmake ${LIBDIR}/cmake/QX820/QX820Targets.cmake
  ${LIBDIR}/cmake/Palvane/PalvaneConfig.cmake ${LIBDIR}/cmake/Palvane/PalvaneTargets.cmake
  ${LIBDIR}/cmake/Prog/ProgConfig.cmake ${LIBDIR}/cmake/Prog/ProgTargets.cmake
  share/applications/kelmor.desktop share/applications/kelmor-zh.desktop
  share/icons/hicolor/64x64/apps/kelmor.png)
foreach(file IN LISTS expected_files)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

# The installed programs find their libraries in the installed tree, not in the build tree.
foreach(program kelmor kelmor-zh)
  run_checked(ldd ${prefix}/bin/${program})
  foreach(library qx820 palvane qxplatform)
    if(NOT run_output MATCHES "lib${library}\\.so[.0-9]* => ${prefix}/")
      message(FATAL_ERROR "${program} does not find the installed lib${library}:\n${run_output}")
    endif()
  endforeach()
  # The entry names the installed program by its full path and starts it: still running
  # after a few seconds on the offscreen platform, with its settings directory made.
  set(entry ${prefix}/share/applications/${program}.desktop)
  run_checked(desktop-file-validate ${entry})
  file(STRINGS ${entry} exec_line REGEX "^Exec=")
  if(NOT exec_line MATCHES "^Exec=sh -c \"(.*)\"$")
    message(FATAL_ERROR "${program}.desktop: unexpected ${exec_line}")
  endif()
  set(command "${CMAKE_MATCH_1}")
  # The desktop file's string escapes, then those of its quoted argument.
  string(REPLACE "\\\\" "\\" command "${command}")
  string(REPLACE "\\\"" "\"" command "${command}")
  string(REPLACE "\\$" "$" command "${command}")
  if(NOT command MATCHES "exec \"${prefix}/bin/${program}\"$")
    message(FATAL_ERROR "${program}.desktop does not run ${prefix}/bin/${program}: ${command}")
  endif()
  set(desktop_home ${WORK_DIR}/desktop-${program})
  file(MAKE_DIRECTORY ${desktop_home})
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=XDG_CONFIG_HOME --unset=KELMOR_HOME
    HOME=${desktop_home} QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
    sh -c "${command}" TIMEOUT 5 RESULT_VARIABLE started OUTPUT_VARIABLE output
    ERROR_VARIABLE errors)
  if(NOT started MATCHES "timeout" OR NOT IS_DIRECTORY ${desktop_home}/.config/kelmor)
    message(FATAL_ERROR "${program}.desktop did not start the program (${started}):\n"
      "${output}\n${errors}")
  endif()
endforeach()

# Through pkg-config: the headers compile as strict C, the host links by the module names.
set(ENV{PKG_CONFIG_PATH} ${prefix}/${LIBDIR}/pkgconfig)
run_checked(pkg-config --cflags --libs palvane qx820)
separate_arguments(package_flags UNIX_COMMAND "${run_output}")
# The README's line for a prefix outside the loader's path: the library directory as run path.
run_checked(pkg-config --variable=libdir palvane)
string(STRIP "${run_output}" package_libdir)
run_checked(${C_COMPILER} -std=c11 -Wall -Wextra -Wpedantic -Werror ${C_FLAGS}
  ${HOST_DIR}/card_host.c ${package_flags} -Wl,-rpath,${package_libdir}
  -o ${WORK_DIR}/card_host_pkgconfig)

# On a fresh settings directory the library says which file and key it lacks, the host fails,
# and no settings file is left behind.
execute_process(COMMAND ${CMAKE_COMMAND} -E env KELMOR_HOME=${home}
  ${WORK_DIR}/card_host_pkgconfig RESULT_VARIABLE status ERROR_VARIABLE errors)
if(status EQUAL 0 OR NOT errors MATCHES "XYTable.ini" OR EXISTS ${home}/XYTable.ini)
  message(FATAL_ERROR "a host without settings (${status}):\n${errors}")
endif()

# With the README's table it runs its program to M30.
file(WRITE ${home}/XYTable.ini "${readme_table}\n")
run_checked(${CMAKE_COMMAND} -E env --unset=LD_LIBRARY_PATH KELMOR_HOME=${home}
  ${WORK_DIR}/card_host_pkgconfig)
message(STATUS "pkg-config host: ${run_output}")

# Through find_package: the installed package files give the targets with their headers.
list(JOIN C_FLAGS " " c_flags)
run_checked(${CMAKE_COMMAND} -S ${HOST_DIR} -B ${WORK_DIR}/host-build -G ${GENERATOR}
  -DCMAKE_C_COMPILER=${C_COMPILER} "-DCMAKE_C_FLAGS=${c_flags}" -DCMAKE_PREFIX_PATH=${prefix})
run_checked(${CMAKE_COMMAND} --build ${WORK_DIR}/host-build)
run_checked(${CMAKE_COMMAND} -E env KELMOR_HOME=${home} ${WORK_DIR}/host-build/card_host)
message(STATUS "find_package host: ${run_output}")
