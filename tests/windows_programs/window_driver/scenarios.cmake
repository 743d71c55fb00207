# The window's scenarios, each a GoogleTest test TEST(SUITE, name) of the driver, in a file of its
# concern; natively each is a CTest test, wine.window.name (tests/wine).
set(window_scenario_sources
  ${CMAKE_CURRENT_LIST_DIR}/list_states_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/keys_and_focus_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/command_line_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/folder_chooser_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/screen_dpi_test.cpp)
