# GNUstep's AppKit and Foundation as one imported target, capsule::gnustep, for the Objective-C++
# files that g++ builds against them (the gcc runtime: no ARC and no blocks). Debian's
# gnustep-make supplies gnustep-config, which names the installed folders.
find_program(GNUSTEP_CONFIG gnustep-config REQUIRED)
execute_process(COMMAND "${GNUSTEP_CONFIG}" --variable=GNUSTEP_SYSTEM_HEADERS
                OUTPUT_VARIABLE GNUSTEP_SYSTEM_HEADERS OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
find_library(GNUSTEP_GUI_LIBRARY gnustep-gui REQUIRED)
find_library(GNUSTEP_BASE_LIBRARY gnustep-base REQUIRED)

add_library(capsule_gnustep INTERFACE)
add_library(capsule::gnustep ALIAS capsule_gnustep)
target_include_directories(capsule_gnustep SYSTEM INTERFACE "${GNUSTEP_SYSTEM_HEADERS}")
target_compile_definitions(capsule_gnustep INTERFACE GNUSTEP GNUSTEP_BASE_LIBRARY=1
                           GNU_GUI_LIBRARY=1 GNU_RUNTIME=1 _NATIVE_OBJC_EXCEPTIONS)
# CMake knows no language standard flag for gcc's Objective-C++. C++ members of Objective-C
# objects are constructed and destroyed with them; string literals are GNUstep's constant
# strings.
target_compile_options(capsule_gnustep INTERFACE
  $<$<COMPILE_LANGUAGE:OBJCXX>:-std=c++20 -fobjc-exceptions -fobjc-call-cxx-cdtors
                               -fconstant-string-class=NSConstantString -fno-strict-aliasing>)
target_link_libraries(capsule_gnustep INTERFACE "${GNUSTEP_GUI_LIBRARY}" "${GNUSTEP_BASE_LIBRARY}"
                      Threads::Threads)
# The Objective-C runtime lies in the compiler's own folder (gobjc++), where only the driver
# looks.
target_link_libraries(capsule_gnustep INTERFACE objc)
