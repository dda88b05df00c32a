# The end-of-level score tally of the eight levels and its rating clip.
target_sources(fairy_game PRIVATE
  ${CMAKE_SOURCE_DIR}/results/install.cpp
  ${CMAKE_SOURCE_DIR}/results/like_clip.cpp
  ${CMAKE_SOURCE_DIR}/results/rating.cpp
  ${CMAKE_SOURCE_DIR}/results/tally.cpp
)
