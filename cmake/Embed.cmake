# capsule_embed(<target> NAME <identifier> FILE <input> HEADER <name.hpp>)
# Turns a file into a header that defines capsule::embedded::<identifier> as a
# std::string_view over its bytes, regenerated whenever the file changes.
set(CAPSULE_EMBED_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/EmbedFile.cmake")

function(capsule_embed target)
  cmake_parse_arguments(EMBED "" "NAME;FILE;HEADER" "" ${ARGN})
  if(NOT EMBED_NAME OR NOT EMBED_FILE OR NOT EMBED_HEADER)
    message(FATAL_ERROR "capsule_embed needs NAME, FILE and HEADER")
  endif()
  get_filename_component(input "${EMBED_FILE}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  set(dir "${CMAKE_CURRENT_BINARY_DIR}/embedded")
  set(output "${dir}/${EMBED_HEADER}")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND "${CMAKE_COMMAND}" "-DINPUT=${input}" "-DOUTPUT=${output}" "-DNAME=${EMBED_NAME}"
            -P "${CAPSULE_EMBED_SCRIPT}"
    DEPENDS "${input}" "${CAPSULE_EMBED_SCRIPT}"
    COMMENT "Embedding ${EMBED_FILE}"
    VERBATIM)
  target_sources(${target} PRIVATE "${output}")
  target_include_directories(${target} PRIVATE "${dir}")
endfunction()
