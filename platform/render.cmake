# Drawing (cairo + pango, usable headless) and the SDL2 window.
pkg_check_modules(FAIRY_CAIRO REQUIRED IMPORTED_TARGET cairo pangocairo)
pkg_check_modules(FAIRY_SDL2 REQUIRED IMPORTED_TARGET sdl2)

add_library(fairy_render STATIC ${CMAKE_CURRENT_LIST_DIR}/render.cpp)
target_link_libraries(fairy_render PUBLIC fairy_core PkgConfig::FAIRY_CAIRO)

add_library(fairy_window STATIC ${CMAKE_CURRENT_LIST_DIR}/window.cpp)
target_link_libraries(fairy_window PUBLIC fairy_render PkgConfig::FAIRY_SDL2)
