# fizz_add_test(NAME SOURCES ... LIBS ...): a GoogleTest executable whose tests
# CTest discovers one by one.
function(fizz_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "${T_ENV}")
endfunction()

# fizz_add_game_test(NAME SOURCES ...): a behaviour test of the game linked with
# the headless backend and the embedded assets.
function(fizz_add_game_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  set(libs -Wl,--start-group fizz_game fizz_platform_headless)
  if(TARGET fizz_assets)
    list(APPEND libs fizz_assets)
  endif()
  list(APPEND libs -Wl,--end-group ${T_LIBS})
  fizz_add_test(${name} SOURCES ${T_SOURCES} LIBS ${libs})
endfunction()
