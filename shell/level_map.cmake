# The level map of the main screen, for replaying levels after a finished game.
target_sources(fairy_game PRIVATE ${CMAKE_SOURCE_DIR}/shell/level_map.cpp)
