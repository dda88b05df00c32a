# The falling-stone levels 3 and 4.
target_sources(fairy_game PRIVATE
  ${CMAKE_SOURCE_DIR}/levels/stonefall/clips.cpp
  ${CMAKE_SOURCE_DIR}/levels/stonefall/falling_waves.cpp
  ${CMAKE_SOURCE_DIR}/levels/stonefall/install.cpp
  ${CMAKE_SOURCE_DIR}/levels/stonefall/level3.cpp
  ${CMAKE_SOURCE_DIR}/levels/stonefall/level4.cpp
  ${CMAKE_SOURCE_DIR}/levels/stonefall/stone_level.cpp
)
