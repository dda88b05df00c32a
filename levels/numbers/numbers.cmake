# The number levels 5, 6 and 7.
target_sources(fairy_game PRIVATE
  ${CMAKE_SOURCE_DIR}/levels/numbers/hazards.cpp
  ${CMAKE_SOURCE_DIR}/levels/numbers/install.cpp
  ${CMAKE_SOURCE_DIR}/levels/numbers/item_waves.cpp
  ${CMAKE_SOURCE_DIR}/levels/numbers/level7.cpp
  ${CMAKE_SOURCE_DIR}/levels/numbers/number_level.cpp
)
