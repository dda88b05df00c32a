# Symbol library, command line, program harness and scenario runner; and, for
# now, the game executable. Included from platform/CMakeLists.txt after the
# services, media and render parts, so their targets can be tested for here.

pkg_check_modules(FAIRY_PUGIXML REQUIRED IMPORTED_TARGET pugixml)

add_library(fairy_library STATIC
  ${CMAKE_CURRENT_LIST_DIR}/library.cpp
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
if(TARGET fairy_render)
  target_link_libraries(fairy_app PUBLIC fairy_render)
  target_compile_definitions(fairy_app PRIVATE FAIRY_HAVE_RENDER=1)
endif()
if(TARGET fairy_window)
  target_link_libraries(fairy_app PUBLIC fairy_window)
  target_compile_definitions(fairy_app PRIVATE FAIRY_HAVE_WINDOW=1)
endif()
foreach(dep fairy_sound fairy_services)
  if(TARGET ${dep})
    target_link_libraries(fairy_app PUBLIC ${dep})
  endif()
endforeach()

