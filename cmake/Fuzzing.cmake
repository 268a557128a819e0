# Coverage-guided fuzz targets of the parsers that read outside input (preset "fuzz").
# libFuzzer comes with clang; every library of the project is built with coverage
# instrumentation and AddressSanitizer + UndefinedBehaviorSanitizer so that a fuzz target
# sees the code it drives.
option(CAPSULE_BUILD_FUZZERS "Build the libFuzzer targets in fuzz/ (needs clang)" OFF)
if(CAPSULE_BUILD_FUZZERS)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "CAPSULE_BUILD_FUZZERS needs clang (libFuzzer); use the preset \"fuzz\"")
  endif()
  set(CAPSULE_FUZZ_SANITIZERS -fsanitize=address,undefined -fno-sanitize-recover=all
      -fno-omit-frame-pointer)
  add_compile_options(-fsanitize=fuzzer-no-link ${CAPSULE_FUZZ_SANITIZERS})
  if(CMAKE_CXX_COMPILER_VERSION VERSION_LESS 15)
    set(CAPSULE_COMPAT "${CMAKE_CURRENT_LIST_DIR}/fuzzing/source_location.hpp")
    add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${CAPSULE_COMPAT}>")
  endif()
  add_link_options(${CAPSULE_FUZZ_SANITIZERS})
  # The fuzz runs are ctest tests even though the unit tests are not built here.
  enable_testing()
endif()
