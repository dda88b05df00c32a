# Background music and credits, help pages and the story.
target_sources(fairy_game PRIVATE
  ${CMAKE_SOURCE_DIR}/shell/music.cpp
  ${CMAKE_SOURCE_DIR}/shell/help.cpp
  ${CMAKE_SOURCE_DIR}/shell/story.cpp
)
