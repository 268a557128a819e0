# Warnings for the project's own targets; errors only when we are the top-level project.
add_library(capsule_warnings INTERFACE)
add_library(capsule::warnings ALIAS capsule_warnings)
target_compile_options(capsule_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
  -Wold-style-cast -Wcast-align -Wunused -Woverloaded-virtual -Wnull-dereference)
if(PROJECT_IS_TOP_LEVEL)
  target_compile_options(capsule_warnings INTERFACE -Werror)
endif()
# Source locations in fatal reports name files relative to the tree.
add_compile_options("-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=")
