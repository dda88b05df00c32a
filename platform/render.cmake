# Drawing (cairo + pango, usable headless) and the SDL2 window. cairo and pango
# are loaded when a renderer is first made (platform/drawing_library.cpp), as
# SDL is when the window opens (fairy_sdl_library in media.cmake): only their
# headers at build time. A test or benchmark that calls cairo itself links
# PkgConfig::FAIRY_CAIRO (the same library, loaded once).
pkg_check_modules(FAIRY_CAIRO REQUIRED IMPORTED_TARGET GLOBAL cairo pangocairo)

add_library(fairy_drawing_library STATIC ${CMAKE_CURRENT_LIST_DIR}/drawing_library.cpp)
target_include_directories(fairy_drawing_library PUBLIC ${FAIRY_CAIRO_INCLUDE_DIRS})
target_compile_options(fairy_drawing_library PUBLIC ${FAIRY_CAIRO_CFLAGS_OTHER})
target_link_libraries(fairy_drawing_library PUBLIC fairy_shared_object)

add_library(fairy_render STATIC ${CMAKE_CURRENT_LIST_DIR}/render.cpp)
target_link_libraries(fairy_render PUBLIC fairy_core fairy_drawing_library)

add_library(fairy_window STATIC ${CMAKE_CURRENT_LIST_DIR}/window.cpp)
target_link_libraries(fairy_window PUBLIC fairy_render fairy_sdl_library)
