# The engine's media on SDL2, included from platform/CMakeLists.txt; each part
# keeps to its own block.

# ---- SDL2 and SDL2_mixer, loaded on first need -----------------------------------
# Only their headers at build time: the window and the sound load the libraries
# when they open (dlopen), so a headless run never loads them. A test that calls
# SDL itself links PkgConfig::FAIRY_SDL2 (the same library, loaded once).
pkg_check_modules(FAIRY_SDL2 REQUIRED IMPORTED_TARGET GLOBAL sdl2)
pkg_check_modules(FAIRY_SDL2_MIXER REQUIRED SDL2_mixer)

add_library(fairy_sdl_library STATIC ${CMAKE_CURRENT_LIST_DIR}/sdl_library.cpp)
target_include_directories(fairy_sdl_library PUBLIC ${FAIRY_SDL2_MIXER_INCLUDE_DIRS})
target_compile_options(fairy_sdl_library PUBLIC ${FAIRY_SDL2_MIXER_CFLAGS_OTHER})
target_link_libraries(fairy_sdl_library PUBLIC fairy_core fairy_shared_object)
# ---- end of SDL ------------------------------------------------------------------

# ---- Sound: the sound service and the sounds it plays --------------------------
# The synthesiser that makes every library sound at build time (target fairy_sounds).
add_subdirectory(${CMAKE_SOURCE_DIR}/tools/synth ${CMAKE_BINARY_DIR}/tools/synth)

add_library(fairy_sound STATIC ${CMAKE_CURRENT_LIST_DIR}/sound.cpp)
target_link_libraries(fairy_sound PUBLIC fairy_core fairy_sdl_library)
target_compile_definitions(fairy_sound PRIVATE FAIRY_SOUND_DIR="${FAIRY_SOUND_DIR}")
add_dependencies(fairy_sound fairy_sounds)
# ---- end of sound ---------------------------------------------------------------
