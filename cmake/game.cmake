# The game proper: the four gameplay subsystems form one library (they share the
# global game state), linked with the real backend into the program and with the
# headless backend into the behaviour tests.
file(GLOB_RECURSE FIZZ_GAME_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/startup/*.cpp
  ${CMAKE_SOURCE_DIR}/player/*.cpp
  ${CMAKE_SOURCE_DIR}/enemies/*.cpp
  ${CMAKE_SOURCE_DIR}/modes/*.cpp)
list(FILTER FIZZ_GAME_SOURCES EXCLUDE REGEX ".*/startup/main\\.cpp$")

if(FIZZ_GAME_SOURCES)
  add_library(fizz_game STATIC ${FIZZ_GAME_SOURCES})
  target_include_directories(fizz_game PUBLIC ${CMAKE_SOURCE_DIR})
  # The game talks only to the platform header; the backend is chosen at link time.
  target_link_libraries(fizz_game PUBLIC fizz_platform_api)
  if(TARGET fizz_script)
    target_link_libraries(fizz_game PUBLIC fizz_script)
  endif()
endif()

if(EXISTS ${CMAKE_SOURCE_DIR}/startup/main.cpp AND TARGET fizz_game AND TARGET fizz_platform_sdl)
  add_executable(fizzwick ${CMAKE_SOURCE_DIR}/startup/main.cpp)
  target_link_libraries(fizzwick PRIVATE
    -Wl,--start-group fizz_game fizz_platform_sdl $<$<TARGET_EXISTS:fizz_assets>:fizz_assets> -Wl,--end-group)
endif()
