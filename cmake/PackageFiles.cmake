# Installs a library the way a host expects to find it: the shared library, its C headers, a
# pkg-config file (<pc-name>.pc) and a CMake package (find_package(<package>) gives the
# imported target <package>::<target>).
#   TARGET       the library target
#   PACKAGE      the CMake package name
#   PC_NAME      the pkg-config module name
#   DESCRIPTION  one line for the pkg-config file
#   HEADERS      the public headers, installed into the include directory
#   PC_REQUIRES  pkg-config modules a host of this library uses as well
#   DEPENDENCIES CMake packages the package's targets refer to
#   EXTRA_TARGETS further targets of the same export set (libraries it needs at run time)
include(CMakePackageConfigHelpers)

set(QX_PACKAGE_TEMPLATES ${CMAKE_CURRENT_LIST_DIR}/templates)

function(qx_install_library)
  cmake_parse_arguments(ARG "" "TARGET;PACKAGE;PC_NAME;DESCRIPTION"
    "HEADERS;PC_REQUIRES;DEPENDENCIES;EXTRA_TARGETS" ${ARGN})
  set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/${ARG_PACKAGE})

  install(TARGETS ${ARG_TARGET} ${ARG_EXTRA_TARGETS} EXPORT ${ARG_PACKAGE}Targets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  install(FILES ${ARG_HEADERS} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  install(EXPORT ${ARG_PACKAGE}Targets NAMESPACE ${ARG_PACKAGE}:: DESTINATION ${package_dir})

  set(QX_PACKAGE ${ARG_PACKAGE})
  set(QX_PACKAGE_DEPENDENCIES "")
  foreach(dependency IN LISTS ARG_DEPENDENCIES)
    string(APPEND QX_PACKAGE_DEPENDENCIES "find_dependency(${dependency})\n")
  endforeach()
  configure_package_config_file(${QX_PACKAGE_TEMPLATES}/PackageConfig.cmake.in
    ${CMAKE_CURRENT_BINARY_DIR}/${ARG_PACKAGE}Config.cmake INSTALL_DESTINATION ${package_dir})
  write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/${ARG_PACKAGE}ConfigVersion.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${ARG_PACKAGE}Config.cmake
    ${CMAKE_CURRENT_BINARY_DIR}/${ARG_PACKAGE}ConfigVersion.cmake DESTINATION ${package_dir})

  # The pkg-config file names its directories relative to its own prefix, so that the
  # installed tree can be moved (or installed with cmake --install --prefix).
  file(RELATIVE_PATH QX_PC_PREFIX_FROM_PCDIR
    ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
  set(QX_PC_NAME ${ARG_PC_NAME})
  set(QX_PC_DESCRIPTION ${ARG_DESCRIPTION})
  set(QX_PC_LIBRARY ${ARG_TARGET})
  list(JOIN ARG_PC_REQUIRES " " QX_PC_REQUIRES)
  configure_file(${QX_PACKAGE_TEMPLATES}/library.pc.in
    ${CMAKE_CURRENT_BINARY_DIR}/${ARG_PC_NAME}.pc @ONLY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${ARG_PC_NAME}.pc
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endfunction()
