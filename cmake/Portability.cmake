# The portability check (ctest "portability"): every translation unit outside platform/ (but
# base/os_thread_linux.cpp and the bare GTK programs of bench/baselines/) compiles again with
# clang 14 and libc++, as a macOS build would see it, while the calls that only Linux has are
# poisoned (cmake/portability/linux_only.hpp). The units are read from this build's
# compile_commands.json, so new sources are checked without being listed. A Mac's own compiler is the check there.
if(APPLE)
  return()
endif()
find_program(CAPSULE_PORTABILITY_CXX clang++-14 REQUIRED)
find_program(CAPSULE_PORTABILITY_CC clang-14 REQUIRED)
find_program(PYTHON3 NAMES python3 REQUIRED PATHS /usr/bin NO_DEFAULT_PATH)
file(WRITE "${PROJECT_BINARY_DIR}/libcxx_probe.cpp" "#include <string>\n")
execute_process(
  COMMAND "${CAPSULE_PORTABILITY_CXX}" -stdlib=libc++ -fsyntax-only
          "${PROJECT_BINARY_DIR}/libcxx_probe.cpp"
  RESULT_VARIABLE capsule_no_libcxx OUTPUT_QUIET ERROR_QUIET)
if(NOT capsule_no_libcxx EQUAL 0)
  message(FATAL_ERROR "clang 14 finds no libc++; install libc++-14-dev and libc++abi-14-dev "
                      "(scripts/install-deps.sh test)")
endif()

add_test(NAME portability
  COMMAND "${PYTHON3}" "${CMAKE_CURRENT_LIST_DIR}/portability/check_portability.py"
          --compile-commands "${PROJECT_BINARY_DIR}/compile_commands.json"
          --source-dir "${PROJECT_SOURCE_DIR}" --binary-dir "${PROJECT_BINARY_DIR}"
          --cxx "${CAPSULE_PORTABILITY_CXX}" --cc "${CAPSULE_PORTABILITY_CC}"
          --poison-header "${CMAKE_CURRENT_LIST_DIR}/portability/linux_only.hpp"
          --stand-ins "${CMAKE_CURRENT_LIST_DIR}/portability/include"
          --skip platform --skip base/os_thread_linux.cpp
          --skip bench/baselines --jobs 4
          --passed "${PROJECT_BINARY_DIR}/portability_passed.json")
set_tests_properties(portability PROPERTIES LABELS compile-check PROCESSORS 4 TIMEOUT 600)
