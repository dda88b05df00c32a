# Drawing (cairo + pango, usable headless) and the SDL2 window (SDL loaded on
# opening, see fairy_sdl_library in media.cmake).
pkg_check_modules(FAIRY_CAIRO REQUIRED IMPORTED_TARGET cairo pangocairo)

add_library(fairy_render STATIC ${CMAKE_CURRENT_LIST_DIR}/render.cpp)
target_link_libraries(fairy_render PUBLIC fairy_core PkgConfig::FAIRY_CAIRO)

add_library(fairy_window STATIC ${CMAKE_CURRENT_LIST_DIR}/window.cpp)
target_link_libraries(fairy_window PUBLIC fairy_render fairy_sdl_library)
