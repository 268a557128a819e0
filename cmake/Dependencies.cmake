# Every dependency is a Debian package installed by scripts/install-deps.sh.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(fmt REQUIRED)
find_package(simdjson REQUIRED)

pkg_check_modules(BROTLIDEC REQUIRED IMPORTED_TARGET libbrotlidec)
pkg_check_modules(ICU_UC REQUIRED IMPORTED_TARGET icu-uc)
if(CAPSULE_PLATFORM STREQUAL "gtk")
  pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)
  pkg_check_modules(WEBKIT REQUIRED IMPORTED_TARGET webkit2gtk-4.1)
elseif(CAPSULE_PLATFORM STREQUAL "gnustep")
  include(GNUstep)
endif()

find_path(ASIO_INCLUDE_DIR asio.hpp REQUIRED)
add_library(capsule_asio INTERFACE)
add_library(capsule::asio ALIAS capsule_asio)
target_include_directories(capsule_asio SYSTEM INTERFACE "${ASIO_INCLUDE_DIR}")
target_compile_definitions(capsule_asio INTERFACE ASIO_STANDALONE ASIO_NO_DEPRECATED)
target_link_libraries(capsule_asio INTERFACE Threads::Threads)

find_program(BROTLI_TOOL brotli REQUIRED)
