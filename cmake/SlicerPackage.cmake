# `cmake --install` puts the slicer tool, and the slicer (core and runtime) with the engine-layer libraries it stands
# on, their headers and a CMake package in the prefix: another project calls
# find_package(Slicer) and links the one target Slicer::slicer.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(slicer_package_libraries slicer slicer_core platform_physics platform_render platform_mesh
                             platform_scene platform_core)
# The one target a host links: the runtime, which brings the core and the engine layer below.
add_library(slicer_package INTERFACE)
target_link_libraries(slicer_package INTERFACE slicer)
set_target_properties(slicer_package PROPERTIES EXPORT_NAME slicer)
set_target_properties(slicer PROPERTIES EXPORT_NAME runtime)
set_target_properties(slicer_core PROPERTIES EXPORT_NAME core)

install(TARGETS slicer_package ${slicer_package_libraries} EXPORT SlicerTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(TARGETS slicer-tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
foreach(library ${slicer_package_libraries})
  get_target_property(folders ${library} GAME_FOLDERS)
  foreach(folder ${folders})
    file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*.h)
    install(FILES ${headers} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/${folder})
  endforeach()
endforeach()

set(config_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Slicer)
install(EXPORT SlicerTargets NAMESPACE Slicer:: DESTINATION ${config_dir})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/SlicerConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/SlicerConfig.cmake INSTALL_DESTINATION ${config_dir})
install(FILES ${PROJECT_BINARY_DIR}/SlicerConfig.cmake DESTINATION ${config_dir})
