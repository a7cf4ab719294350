# Every dependency is a Debian package that tools/bootstrap installs.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SDL2 REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
find_package(Bullet REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(CURL REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
include(GoogleTest)

# Bullet's CMake config gives include dirs and library names, not a target.
add_library(isle_bullet INTERFACE)
target_include_directories(isle_bullet INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(isle_bullet INTERFACE ${BULLET_LIBRARIES})

# stb is header-only; one source in engine/ defines the implementations.
add_library(isle_stb INTERFACE)
target_include_directories(isle_stb INTERFACE /usr/include/stb)

# Debian ships Recast/Detour without a CMake or pkg-config file.
add_library(isle_recast INTERFACE)
target_include_directories(isle_recast INTERFACE /usr/include/recastnavigation)
target_link_libraries(isle_recast INTERFACE DetourCrowd Detour DetourTileCache Recast)

# cpp-httplib serves loopback HTTP in the network tests; Debian builds it as a library.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
