# Installs the build into a fresh prefix, checks that everything a user looks for is in its
# place, that every installed header compiles on its own as strict C11 and as C++ and that the
# desktop entries start the installed programs, then builds C hosts against the installed
# libraries and runs them on the simulated card:
# - the C host of host/, with the flags pkg-config gives, with KELMOR_HOME in a fresh directory:
#   first without settings, then with the smallest "XYTable.ini" the README shows;
# - the README's own host, its CMakeLists.txt, its smallest "XYTable.ini" and the G-code
#   program of its walkthrough, built as strict C11 (-std=c11 -Wall -Wextra -pedantic -Werror)
#   and run by the README's commands as they stand (only the prefix is this test's), which run
#   the program to its all-done end; the host that CMake built runs it once more.
# Set by the test: SOURCE_DIR, BUILD_DIR, WORK_DIR, HOST_DIR, LIBDIR, C_COMPILER, CXX_COMPILER,
# C_FLAGS (a list), GENERATOR.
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

file(READ ${SOURCE_DIR}/README.md readme)

# The fenced blocks of one language ("```c" and so on) in one section of the README ("## " and
# its title, up to the next such heading), joined in their order, each with its fence's
# indentation taken off its lines. Sets <out> and <out>_COUNT, the number of blocks.
function(readme_blocks section language out)
  set(heading "\n## ${section}\n")
  string(FIND "${readme}" "${heading}" start)
  if(start LESS 0)
    message(FATAL_ERROR "the README has no section \"${section}\"")
  endif()
  string(LENGTH "${heading}" heading_length)
  math(EXPR start "${start} + ${heading_length}")
  string(SUBSTRING "${readme}" ${start} -1 text)
  string(FIND "${text}" "\n## " end)
  if(end GREATER_EQUAL 0)
    string(SUBSTRING "${text}" 0 ${end} text)
  endif()
  set(joined "")
  set(count 0)
  while(text MATCHES "\n( *)```${language}\n")
    set(fence "${CMAKE_MATCH_0}")
    set(indent "${CMAKE_MATCH_1}")
    string(FIND "${text}" "${fence}" at)
    string(LENGTH "${fence}" fence_length)
    math(EXPR at "${at} + ${fence_length} - 1")
    string(SUBSTRING "${text}" ${at} -1 text)
    string(FIND "${text}" "\n${indent}```" close)
    if(close LESS 0)
      message(FATAL_ERROR "a ```${language} block of the README's \"${section}\" is not closed")
    endif()
    string(SUBSTRING "${text}" 0 ${close} body)
    math(EXPR close "${close} + 1")
    string(SUBSTRING "${text}" ${close} -1 text)
    if(NOT indent STREQUAL "")
      string(REPLACE "\n${indent}" "\n" body "${body}")
    endif()
    string(SUBSTRING "${body}" 1 -1 body)
    string(APPEND joined "${body}\n")
    math(EXPR count "${count} + 1")
  endwhile()
  set(${out} "${joined}" PARENT_SCOPE)
  set(${out}_COUNT ${count} PARENT_SCOPE)
endfunction()

# One block of a language in a section, or a failure that says what is missing.
function(readme_block section language out)
  readme_blocks("${section}" ${language} block)
  if(NOT block_COUNT EQUAL 1)
    message(FATAL_ERROR "the README's \"${section}\" shows ${block_COUNT} ```${language} "
      "blocks, not one")
  endif()
  set(${out} "${block}" PARENT_SCOPE)
endfunction()

readme_block("Using Palvane" c readme_host)
readme_block("Using Palvane" cmake readme_host_project)
readme_block("Using Palvane" ini readme_table)
readme_block("Using Kelmor" gcode readme_program)
readme_blocks("Using Palvane" sh readme_commands)

run_checked(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

set(expected_files
  bin/kelmor bin/kelmor-zh
  include/qx820.h include/qx820_axis.h include/qx820_coord.h include/qx820_dsp.h
  include/platform/card_packets.h include/platform/card_status_bits.h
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

# Each installed header compiles on its own, as strict C11 and as C++, with nothing but the
# installed include directory: a host may include any one of them first.
set(strict_c_flags -std=c11 -Wall -Wextra -pedantic -Werror)
file(GLOB_RECURSE installed_headers RELATIVE ${prefix}/include ${prefix}/include/*.h)
foreach(header IN LISTS installed_headers)
  string(MAKE_C_IDENTIFIER "${header}" unit)
  file(WRITE ${WORK_DIR}/headers/${unit}.c "#include <${header}>\n")
  file(WRITE ${WORK_DIR}/headers/${unit}.cpp "#include <${header}>\n")
  run_checked(${C_COMPILER} ${strict_c_flags} -fsyntax-only -I${prefix}/include
    ${WORK_DIR}/headers/${unit}.c)
  run_checked(${CXX_COMPILER} -std=c++17 -Wall -Wextra -pedantic -Werror -fsyntax-only
    -I${prefix}/include ${WORK_DIR}/headers/${unit}.cpp)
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
# A prefix outside the loader's path: the library directory as run path.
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
file(WRITE ${home}/XYTable.ini "${readme_table}")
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

# The README's host, as a user has it: its files in one directory, built and run there by the
# README's commands. Their "cc" and "cmake" are this build's compiler (with its sanitizers, as
# strict C11 and the warnings as errors, through CFLAGS, which CMake takes up as well) and
# CMake; the prefix is this test's.
set(readme_dir ${WORK_DIR}/readme-host)
file(MAKE_DIRECTORY ${readme_dir})
file(WRITE ${readme_dir}/host.c "${readme_host}")
file(WRITE ${readme_dir}/CMakeLists.txt "${readme_host_project}")
file(WRITE ${readme_dir}/XYTable.ini "${readme_table}")
file(WRITE ${readme_dir}/part.nc "${readme_program}")
string(REGEX REPLACE "^PREFIX=[^\n]*\n" "PREFIX=${prefix}\n" commands "${readme_commands}")
if(commands STREQUAL readme_commands)
  message(FATAL_ERROR "the README's host commands do not begin by setting PREFIX:\n"
    "${readme_commands}")
endif()
file(WRITE ${readme_dir}/commands.sh "set -e
cc() { \"${C_COMPILER}\" $CFLAGS \"$@\"; }
cmake() { \"${CMAKE_COMMAND}\" \"$@\"; }
${commands}")
list(JOIN strict_c_flags " " readme_c_flags)
set(expected_end "done at X 10.000 Y 3.000\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=LD_LIBRARY_PATH --unset=KELMOR_HOME
  --unset=PKG_CONFIG_PATH --unset=CMAKE_PREFIX_PATH CC=${C_COMPILER}
  "CFLAGS=${c_flags} ${readme_c_flags}" sh ${readme_dir}/commands.sh
  WORKING_DIRECTORY ${readme_dir} TIMEOUT 300
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0 OR NOT output MATCHES "\n${expected_end}$")
  message(FATAL_ERROR "the README's host commands (${status}):\n${commands}\n${output}\n${errors}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=LD_LIBRARY_PATH KELMOR_HOME=${readme_dir}
  ${readme_dir}/build/host part.nc
  WORKING_DIRECTORY ${readme_dir} TIMEOUT 60
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0 OR NOT output STREQUAL expected_end)
  message(FATAL_ERROR "the README's host built by CMake (${status}):\n${output}\n${errors}")
endif()
message(STATUS "README host: ${output}")
