# Every third-party library, found the way Debian 12 ships it. Only engine/ and app/ link them.
find_package(PkgConfig REQUIRED)

find_package(glm CONFIG REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
find_package(nlohmann_json 3.11 CONFIG REQUIRED)

include(${CMAKE_CURRENT_LIST_DIR}/EngineLibraries.cmake)

if(HUNT_TESTS)
  find_package(GTest CONFIG REQUIRED)
  include(GoogleTest)
endif()
if(HUNT_BENCH)
  find_package(benchmark CONFIG REQUIRED)
endif()

# The windowed runner only: SDL2 for the window, input and sound; OpenGL through GLVND, so the
# same binary draws under GLX (X11, Xvfb) and EGL (SDL's offscreen driver).
find_package(SDL2 CONFIG REQUIRED)
set(OpenGL_GL_PREFERENCE GLVND)
find_package(OpenGL REQUIRED COMPONENTS OpenGL)
