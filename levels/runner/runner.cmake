# The runner levels 1 and 2 and the pieces they share.
target_sources(fairy_game PRIVATE
  ${CMAKE_SOURCE_DIR}/levels/runner/fairy_runner.cpp
  ${CMAKE_SOURCE_DIR}/levels/runner/install.cpp
  ${CMAKE_SOURCE_DIR}/levels/runner/level1.cpp
  ${CMAKE_SOURCE_DIR}/levels/runner/level2.cpp
  ${CMAKE_SOURCE_DIR}/levels/runner/runner_world.cpp
  ${CMAKE_SOURCE_DIR}/levels/runner/stone_hint.cpp
)
