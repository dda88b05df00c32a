# The engine's media on SDL2, included from platform/CMakeLists.txt; each part
# keeps to its own block.

# ---- Sound: the sound service and the sounds it plays --------------------------
pkg_check_modules(FAIRY_SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer sdl2)

# The synthesiser that makes every library sound at build time (target fairy_sounds).
add_subdirectory(${CMAKE_SOURCE_DIR}/tools/synth ${CMAKE_BINARY_DIR}/tools/synth)

add_library(fairy_sound STATIC ${CMAKE_CURRENT_LIST_DIR}/sound.cpp)
target_link_libraries(fairy_sound PUBLIC fairy_core PkgConfig::FAIRY_SDL2_MIXER)
target_compile_definitions(fairy_sound PRIVATE FAIRY_SOUND_DIR="${FAIRY_SOUND_DIR}")
add_dependencies(fairy_sound fairy_sounds)
# ---- end of sound ---------------------------------------------------------------
