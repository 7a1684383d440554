# Every third-party library, found the way Debian 12 ships it. Only engine/ and app/ link them.
find_package(PkgConfig REQUIRED)

find_package(glm CONFIG REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
find_package(nlohmann_json 3.11 CONFIG REQUIRED)

# Bullet's CMake config is broken on Debian; the float build's .pc carries matching flags and libs.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)

find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
foreach(lib Recast Detour DetourCrowd DetourTileCache DebugUtils)
  find_library(RECAST_${lib}_LIBRARY ${lib} REQUIRED)
  add_library(recast::${lib} UNKNOWN IMPORTED)
  set_target_properties(recast::${lib} PROPERTIES
    IMPORTED_LOCATION "${RECAST_${lib}_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${RECAST_INCLUDE_DIR}")
endforeach()

find_path(TWEENY_INCLUDE_DIR tweeny/tweeny.h REQUIRED)
add_library(tweeny INTERFACE)
target_include_directories(tweeny SYSTEM INTERFACE "${TWEENY_INCLUDE_DIR}")
# tweeny 3 uses fixed-width integers without including <cstdint>.
target_compile_options(tweeny INTERFACE "SHELL:-include cstdint")

pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
# Debian's static ImGui; only its core is linked (the backends stay unused until the window).
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)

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
