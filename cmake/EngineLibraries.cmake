# The engine's libraries that ship no CMake package of their own on Debian 12, made into targets:
# included by this build and, installed beside HuntEngineConfig.cmake, by a game that embeds the
# engine, so that the installed targets find the same libraries.
find_package(PkgConfig REQUIRED)

# Bullet's CMake config is broken on Debian; the float build's .pc carries matching flags and libs.
if(NOT TARGET PkgConfig::BULLET)
  pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
endif()

if(NOT TARGET recast::Recast)
  find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
  foreach(lib Recast Detour DetourCrowd DetourTileCache DebugUtils)
    find_library(RECAST_${lib}_LIBRARY ${lib} REQUIRED)
    add_library(recast::${lib} UNKNOWN IMPORTED)
    set_target_properties(recast::${lib} PROPERTIES
      IMPORTED_LOCATION "${RECAST_${lib}_LIBRARY}"
      INTERFACE_INCLUDE_DIRECTORIES "${RECAST_INCLUDE_DIR}")
  endforeach()
endif()

if(NOT TARGET tweeny)
  find_path(TWEENY_INCLUDE_DIR tweeny/tweeny.h REQUIRED)
  add_library(tweeny INTERFACE IMPORTED)
  target_include_directories(tweeny SYSTEM INTERFACE "${TWEENY_INCLUDE_DIR}")
  # tweeny 3 uses fixed-width integers without including <cstdint>.
  target_compile_options(tweeny INTERFACE "SHELL:-include cstdint")
endif()

if(NOT TARGET PkgConfig::STB)
  pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
endif()
# Debian's static ImGui; only its core is linked (the backends stay unused until the window).
if(NOT TARGET PkgConfig::IMGUI)
  pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
endif()
