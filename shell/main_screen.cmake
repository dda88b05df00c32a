# The main screen and its menu, the language switch, the links and the user badge.
target_sources(fairy_game PRIVATE
  ${CMAKE_SOURCE_DIR}/shell/main_screen.cpp
  ${CMAKE_SOURCE_DIR}/shell/main_menu.cpp
  ${CMAKE_SOURCE_DIR}/shell/user_badge.cpp
)
