# Level 8, the dragon level, and the end of the game.
target_sources(fairy_game PRIVATE
  ${CMAKE_SOURCE_DIR}/levels/dragon/dragon_clips.cpp
  ${CMAKE_SOURCE_DIR}/levels/dragon/end_of_game.cpp
  ${CMAKE_SOURCE_DIR}/levels/dragon/install.cpp
  ${CMAKE_SOURCE_DIR}/levels/dragon/level8.cpp
)
