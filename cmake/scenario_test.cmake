# add_scenario_test(NAME name SCRIPT file [ARGS run-scenario options...] [GAME_ARGS game options...])
# Runs a headless scenario of build/fairy against a fresh stand-in server.
function(add_scenario_test)
  cmake_parse_arguments(S "" "NAME;SCRIPT" "ARGS;GAME_ARGS" ${ARGN})
  set(cmd ${CMAKE_SOURCE_DIR}/tools/run-scenario.sh
      --game $<TARGET_FILE:fairy> --server-bin $<TARGET_FILE:fairy-server> --gate-bin $<TARGET_FILE:fairy-gate>
      ${S_ARGS} ${S_SCRIPT})
  if(S_GAME_ARGS)
    list(APPEND cmd -- ${S_GAME_ARGS})
  endif()
  add_test(NAME ${S_NAME} COMMAND ${cmd})
  set(env "")
  if(EXISTS ${CMAKE_SOURCE_DIR}/tests/render/lsan.supp)
    set(env "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/render/lsan.supp")
  endif()
  set_tests_properties(${S_NAME} PROPERTIES ENVIRONMENT "${env}" LABELS scenario)
endfunction()
