# The scoreboards: the main screen's score ticker, the scoreboard scene and
# the full score list.
target_sources(fairy_game PRIVATE
  ${CMAKE_SOURCE_DIR}/shell/score_list.cpp
  ${CMAKE_SOURCE_DIR}/shell/scoreboard.cpp
)

# The score document's rows, on their own so the fuzzing can read them too.
add_library(fairy_board_rows STATIC ${CMAKE_SOURCE_DIR}/shell/board_rows.cpp)
target_include_directories(fairy_board_rows PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(fairy_board_rows PUBLIC fairy_services)
target_link_libraries(fairy_game PUBLIC fairy_board_rows)
