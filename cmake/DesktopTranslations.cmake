# capsule_translate_desktop_files(OUTPUT_DIR <dir> DESKTOP <file> METAINFO <file>)
# Writes the desktop entry and the AppStream metadata into OUTPUT_DIR (same names) with their texts
# in every Chinese locale, from the message catalogue (messages/po). msgfmt names a translation
# after its .po file, so each locale gets a copy of its script's catalogue.
set(CAPSULE_DESKTOP_LOCALES zh:zh_Hans zh_CN:zh_Hans zh_TW:zh_Hant zh_HK:zh_Hant zh_MO:zh_Hant)

function(capsule_translate_desktop_files)
  cmake_parse_arguments(ARG "" "OUTPUT_DIR;DESKTOP;METAINFO" "" ${ARGN})
  set(po_dir "${ARG_OUTPUT_DIR}/po")
  set(copies "")
  set(linguas "")
  foreach(pair IN LISTS CAPSULE_DESKTOP_LOCALES)
    string(REPLACE ":" ";" pair "${pair}")
    list(GET pair 0 locale)
    list(GET pair 1 catalogue)
    set(source "${PROJECT_SOURCE_DIR}/messages/po/${catalogue}.po")
    add_custom_command(
      OUTPUT "${po_dir}/${locale}.po"
      COMMAND "${CMAKE_COMMAND}" -E copy "${source}" "${po_dir}/${locale}.po"
      DEPENDS "${source}"
      VERBATIM)
    list(APPEND copies "${po_dir}/${locale}.po")
    string(APPEND linguas "${locale}\n")
  endforeach()
  file(CONFIGURE OUTPUT "${po_dir}/LINGUAS" CONTENT "${linguas}")

  set(outputs "")
  foreach(kind DESKTOP METAINFO)
    set(input "${ARG_${kind}}")
    get_filename_component(name "${input}" NAME)
    set(mode desktop)
    if(kind STREQUAL "METAINFO")
      set(mode xml)
    endif()
    add_custom_command(
      OUTPUT "${ARG_OUTPUT_DIR}/${name}"
      COMMAND "${MSGFMT}" --${mode} "--template=${input}" -d "${po_dir}" -o "${ARG_OUTPUT_DIR}/${name}"
      DEPENDS "${input}" ${copies} "${po_dir}/LINGUAS"
      COMMENT "Translating ${name}"
      VERBATIM)
    list(APPEND outputs "${ARG_OUTPUT_DIR}/${name}")
  endforeach()
  add_custom_target(capsule_desktop_files ALL DEPENDS ${outputs})
endfunction()
