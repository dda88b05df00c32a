# The runner levels: level 1 (and the pieces level 2 will share).
target_sources(fairy_game PRIVATE
  ${CMAKE_SOURCE_DIR}/levels/runner/fairy_runner.cpp
  ${CMAKE_SOURCE_DIR}/levels/runner/install.cpp
  ${CMAKE_SOURCE_DIR}/levels/runner/level1.cpp
  ${CMAKE_SOURCE_DIR}/levels/runner/runner_world.cpp
  ${CMAKE_SOURCE_DIR}/levels/runner/stone_hint.cpp
)
