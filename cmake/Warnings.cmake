# Warnings for the project's own targets. They are errors only where the project asks for it
# (the presets that CI runs): a user's or packager's compiler may warn where ours does not.
option(CAPSULE_WERROR "Treat compiler warnings as errors" OFF)
add_library(capsule_warnings INTERFACE)
add_library(capsule::warnings ALIAS capsule_warnings)
target_compile_options(capsule_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
  -Wold-style-cast -Wcast-align -Wunused -Woverloaded-virtual -Wnull-dereference)
if(CAPSULE_WERROR)
  target_compile_options(capsule_warnings INTERFACE -Werror)
endif()
# Source locations in fatal reports name files relative to the tree.
add_compile_options("-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=")
