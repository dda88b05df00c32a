# The player account: the shared form mechanics and every registration and log-in panel.
target_sources(fairy_game PRIVATE
  ${CMAKE_SOURCE_DIR}/account/account_form.cpp
  ${CMAKE_SOURCE_DIR}/account/install.cpp
  ${CMAKE_SOURCE_DIR}/account/kayitmc.cpp
  ${CMAKE_SOURCE_DIR}/account/kayitmc2.cpp
  ${CMAKE_SOURCE_DIR}/account/login_panel.cpp
  ${CMAKE_SOURCE_DIR}/account/menu_panel.cpp
  ${CMAKE_SOURCE_DIR}/account/messages.cpp
  ${CMAKE_SOURCE_DIR}/account/nickname_form.cpp
  ${CMAKE_SOURCE_DIR}/account/password_form.cpp
  ${CMAKE_SOURCE_DIR}/account/registration_panel.cpp
)
