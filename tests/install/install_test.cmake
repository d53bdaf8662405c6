# Installs the build into a fresh prefix, checks that everything a user looks for is in its
# place, then builds the C host of host/ against the installed libraries twice, with the flags
# pkg-config gives and as a CMake project through find_package, and runs both on the simulated
# card with KELMOR_HOME in a temporary directory.
# Set by the test: BUILD_DIR, WORK_DIR, HOST_DIR, LIBDIR, C_COMPILER, C_FLAGS (a list),
# GENERATOR.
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
# The table's settings: X and Y on card axes 1 and 2.
file(WRITE ${home}/XYTable.ini "[Default Parameters]\r\nRapid Speed=3000\r\nServo Cycle=200\r\n"
  "[Initial]\r\nMotion Acceleration=60000\r\n[Map Axes]\r\nx=1\r\ny=2\r\n"
  "[Axis 1]\r\nEquivalent=0.01\r\nMap_a=100\r\n[Axis 2]\r\nEquivalent=0.01\r\nMap_b=100\r\n")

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
  run_checked(desktop-file-validate ${prefix}/share/applications/${program}.desktop)
endforeach()

# Through pkg-config: the headers compile as strict C, the host links by the module names.
set(ENV{PKG_CONFIG_PATH} ${prefix}/${LIBDIR}/pkgconfig)
run_checked(pkg-config --cflags --libs palvane qx820)
separate_arguments(package_flags UNIX_COMMAND "${run_output}")
run_checked(${C_COMPILER} -std=c11 -Wall -Wextra -Wpedantic -Werror ${C_FLAGS}
  ${HOST_DIR}/card_host.c ${package_flags} -o ${WORK_DIR}/card_host_pkgconfig)
run_checked(${CMAKE_COMMAND} -E env KELMOR_HOME=${home}
  LD_LIBRARY_PATH=${prefix}/${LIBDIR} ${WORK_DIR}/card_host_pkgconfig)
message(STATUS "pkg-config host: ${run_output}")

# Through find_package: the installed package files give the targets with their headers.
list(JOIN C_FLAGS " " c_flags)
run_checked(${CMAKE_COMMAND} -S ${HOST_DIR} -B ${WORK_DIR}/host-build -G ${GENERATOR}
  -DCMAKE_C_COMPILER=${C_COMPILER} "-DCMAKE_C_FLAGS=${c_flags}" -DCMAKE_PREFIX_PATH=${prefix})
run_checked(${CMAKE_COMMAND} --build ${WORK_DIR}/host-build)
run_checked(${CMAKE_COMMAND} -E env KELMOR_HOME=${home} ${WORK_DIR}/host-build/card_host)
message(STATUS "find_package host: ${run_output}")
