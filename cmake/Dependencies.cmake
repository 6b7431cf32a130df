# Every third-party library is found here once; modules link the imported targets.
find_package(PkgConfig REQUIRED)
find_package(fmt CONFIG REQUIRED)
find_package(glm CONFIG REQUIRED)
find_package(nlohmann_json 3 CONFIG REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
find_package(GTest CONFIG REQUIRED)
find_package(benchmark CONFIG REQUIRED)
find_package(Threads REQUIRED)
# zlib: the recordings' compression.
find_package(ZLIB REQUIRED)
include(GoogleTest)

# Bullet (single precision). Debian's CMake config for it is broken, so pkg-config only; imported
# targets keep their include dirs SYSTEM, so -Werror does not trip on Bullet's headers.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)

# Recast/Detour: no pkg-config file and no CMake config on Debian.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIBRARY Recast REQUIRED)
find_library(DETOUR_LIBRARY Detour REQUIRED)
add_library(party_recast INTERFACE)
target_include_directories(party_recast SYSTEM INTERFACE "${RECAST_INCLUDE_DIR}")
target_link_libraries(party_recast INTERFACE "${DETOUR_LIBRARY}" "${RECAST_LIBRARY}")

# SDL2: the sound device (and the window). Its CMake config is sound on Debian.
if(NOT TARGET SDL2::SDL2)
  find_package(SDL2 CONFIG REQUIRED)
endif()

# ENet 1.3.17 (UDP, the room service's transport): IPv4 only, at most 4095 peers per host.
pkg_check_modules(ENET REQUIRED IMPORTED_TARGET libenet)

# hiredis 0.14 (the room directory shared by several room-server processes, on Redis).
pkg_check_modules(HIREDIS REQUIRED IMPORTED_TARGET hiredis)

# OpenGL through libepoxy: GLEW on Debian is the GLX build and fails under SDL's offscreen driver.
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)

# Dear ImGui 1.86 (static; its draw lists and font atlas are the interface's 2D renderer). It
# brings stb along; stb's implementations live in libstb.so, so define no *_IMPLEMENTATION.
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)

# cpp-httplib 0.11.4: not header-only on Debian, and its CPPHTTPLIB_*_SUPPORT defines are ABI, so
# always through the pkg-config target. OpenSSL gives HMAC-SHA256, SHA-256 and random bytes.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
find_package(OpenSSL REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(PostgreSQL REQUIRED)
# ICU: normalisation and the confusable-name skeletons for display names.
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc icu-i18n)

# libnotify for desktop notifications; it brings glib and gdk-pixbuf through pkg-config.
pkg_check_modules(LIBNOTIFY REQUIRED IMPORTED_TARGET libnotify)
