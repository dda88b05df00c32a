# The scoreboards: the main screen's score ticker, the scoreboard scene and
# the full score list.
target_sources(fairy_game PRIVATE
  ${CMAKE_SOURCE_DIR}/shell/score_list.cpp
  ${CMAKE_SOURCE_DIR}/shell/scoreboard.cpp
)
