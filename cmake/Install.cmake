# `cmake --install`: the libraries, their headers, the programs, and a package for find_package(Orvane).
include(CMakePackageConfigHelpers)

# The build tree has the installed layout. A run path that was rewritten at install time would be padded with empty
# entries, and those make the loader search the user's work folder. orvane holds the library, and needs none.
file(RELATIVE_PATH bin_to_lib ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR})
set_target_properties(orvane PROPERTIES INSTALL_RPATH "" BUILD_WITH_INSTALL_RPATH ON)

set(libraries orvcore)
set(programs orvane)
if(ORVANE_WINDOWS)
    list(APPEND libraries orvcore_ui)
    list(APPEND programs vhprop)
    set_target_properties(orvcore_ui PROPERTIES INSTALL_RPATH $ORIGIN BUILD_WITH_INSTALL_RPATH ON)
    set_target_properties(vhprop PROPERTIES INSTALL_RPATH $ORIGIN/${bin_to_lib} BUILD_WITH_INSTALL_RPATH ON)
endif()

install(TARGETS ${programs})
install(TARGETS ${libraries} EXPORT Orvane INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/orvane)
install(DIRECTORY orvcore platform runners DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/orvane FILES_MATCHING PATTERN *.h)

set(package ${CMAKE_INSTALL_LIBDIR}/cmake/Orvane)
configure_file(cmake/OrvaneConfig.cmake.in OrvaneConfig.cmake @ONLY)
write_basic_package_version_file(OrvaneConfigVersion.cmake COMPATIBILITY SameMinorVersion)
install(EXPORT Orvane NAMESPACE Orvane:: FILE OrvaneTargets.cmake DESTINATION ${package})
install(FILES ${PROJECT_BINARY_DIR}/OrvaneConfig.cmake ${PROJECT_BINARY_DIR}/OrvaneConfigVersion.cmake
    DESTINATION ${package})
