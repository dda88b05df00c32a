# Services: HTTP, XML, reachability, adverts and web view (drawn on the stage), browser,
# device, quit. Knows nothing of the game.
# libcurl: only its headers at build time; the HTTP client's worker loads the
# library when the network first needs it (curl_library.h).
pkg_check_modules(CURL REQUIRED libcurl)
find_package(pugixml REQUIRED)
pkg_check_modules(LIBXML2 REQUIRED IMPORTED_TARGET libxml-2.0)
pkg_check_modules(DEVICE_SODIUM REQUIRED IMPORTED_TARGET libsodium)  # the device identifier's hash

add_library(fairy_services STATIC
  ${CMAKE_CURRENT_LIST_DIR}/curl_library.cpp
  ${CMAKE_CURRENT_LIST_DIR}/http.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xml.cpp
  ${CMAKE_CURRENT_LIST_DIR}/reachability.cpp
  ${CMAKE_CURRENT_LIST_DIR}/adverts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/browser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/device.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cloud.cpp
  ${CMAKE_CURRENT_LIST_DIR}/quit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/timer_scheduler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/advert_stage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/page.cpp
  ${CMAKE_CURRENT_LIST_DIR}/webview.cpp
)
target_include_directories(fairy_services PUBLIC ${CURL_INCLUDE_DIRS})
target_compile_options(fairy_services PUBLIC ${CURL_CFLAGS_OTHER})
target_link_libraries(fairy_services PUBLIC fairy_core fairy_shared_object pugixml::pugixml Threads::Threads
  PRIVATE PkgConfig::DEVICE_SODIUM)
# libxml2 is loaded when the first page is read (page.cpp): only its headers here.
target_include_directories(fairy_services PRIVATE ${LIBXML2_INCLUDE_DIRS})
