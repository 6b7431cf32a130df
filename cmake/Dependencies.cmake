# Every third-party library is found here once; modules link the imported targets.
find_package(PkgConfig REQUIRED)
find_package(fmt CONFIG REQUIRED)
find_package(glm CONFIG REQUIRED)
find_package(nlohmann_json 3 CONFIG REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
find_package(GTest CONFIG REQUIRED)
find_package(benchmark CONFIG REQUIRED)
find_package(Threads REQUIRED)
include(GoogleTest)

# SDL2: the sound device (and the window). Its CMake config is sound on Debian.
if(NOT TARGET SDL2::SDL2)
  find_package(SDL2 CONFIG REQUIRED)
endif()

# OpenGL through libepoxy: GLEW on Debian is the GLX build and fails under SDL's offscreen driver.
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)

# Dear ImGui 1.86 (static; its draw lists and font atlas are the interface's 2D renderer). It
# brings stb along; stb's implementations live in libstb.so, so define no *_IMPLEMENTATION.
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
