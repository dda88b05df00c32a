# The level frame and the shared level panels.
target_sources(fairy_game PRIVATE
  ${CMAKE_SOURCE_DIR}/levels/frame/double_jump.cpp
  ${CMAKE_SOURCE_DIR}/levels/frame/install.cpp
  ${CMAKE_SOURCE_DIR}/levels/frame/level_frame.cpp
  ${CMAKE_SOURCE_DIR}/levels/frame/level_table.cpp
  ${CMAKE_SOURCE_DIR}/levels/frame/panels.cpp
  ${CMAKE_SOURCE_DIR}/levels/frame/tally.cpp
)
