# What `cmake --install` gives beside the libraries: their headers, and a package for find_package(EVarnCore).

include(CMakePackageConfigHelpers)
set(package_folder ${CMAKE_INSTALL_LIBDIR}/cmake/EVarnCore)

install(DIRECTORY src/ DESTINATION ${EVARN_INSTALL_INCLUDEDIR} FILES_MATCHING PATTERN *.h PATTERN sheethost EXCLUDE)
install(EXPORT EVarnCoreTargets NAMESPACE EVarnCore:: DESTINATION ${package_folder})
write_basic_package_version_file(EVarnCoreConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES cmake/EVarnCoreConfig.cmake ${PROJECT_BINARY_DIR}/EVarnCoreConfigVersion.cmake
    DESTINATION ${package_folder})
