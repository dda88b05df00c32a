# Symbol library, command line, program harness and scenario runner. Included
# from platform/CMakeLists.txt after the services, media and render parts,
# whose targets the program harness links.

pkg_check_modules(FAIRY_PUGIXML REQUIRED IMPORTED_TARGET pugixml)

add_library(fairy_library STATIC
  ${CMAKE_CURRENT_LIST_DIR}/library.cpp
  ${CMAKE_CURRENT_LIST_DIR}/symbol_files.cpp
  ${CMAKE_CURRENT_LIST_DIR}/symbol_reader.cpp
)
target_link_libraries(fairy_library PUBLIC fairy_core PkgConfig::FAIRY_PUGIXML)

add_library(fairy_app STATIC
  ${CMAKE_CURRENT_LIST_DIR}/launch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/app.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scenario.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stop_signals.cpp
)
target_link_libraries(fairy_app PUBLIC fairy_library)
target_compile_definitions(fairy_app PRIVATE FAIRY_ASSET_DIR="${CMAKE_SOURCE_DIR}/assets")
target_link_libraries(fairy_app PUBLIC fairy_render fairy_window fairy_sound fairy_services)

