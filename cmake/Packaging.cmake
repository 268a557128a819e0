# Installation (binary, freedesktop desktop entry, hicolor icons, AppStream metadata) and the
# Debian package built from it with CPack. Included last, so that the program target exists.
include(GNUInstallDirs)

set(CAPSULE_PACKAGING_SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/../packaging")
set(CAPSULE_PACKAGING_BINARY_DIR "${PROJECT_BINARY_DIR}/packaging")

set(CAPSULE_APP_ID "com.keplow.capsule")
set(CAPSULE_PRODUCT_NAME "云舟纪事")
set(CAPSULE_DESCRIPTION "云舟纪事 · AI 时间胶囊")
set(CAPSULE_AUTHORS "keplow")
set(CAPSULE_MAINTAINER "keplow <packages@keplow.com>")
# The package's own revision of the release: a packaging fix is 1.0.0-2, not a new release.
set(CAPSULE_DEBIAN_RELEASE 1)
set(CAPSULE_DEBIAN_VERSION "${PROJECT_VERSION}-${CAPSULE_DEBIAN_RELEASE}")
set(CAPSULE_EXECUTABLE "keplow-capsule")
if(TARGET capsule_app)
  get_target_property(capsule_output_name capsule_app OUTPUT_NAME)
  if(capsule_output_name)
    set(CAPSULE_EXECUTABLE "${capsule_output_name}")
  endif()
endif()
# The program sets its window class to the application ID, so windows match this entry.
set(CAPSULE_WM_CLASS "${CAPSULE_APP_ID}")

set(capsule_untranslated "${CAPSULE_PACKAGING_BINARY_DIR}/untranslated")
configure_file("${CAPSULE_PACKAGING_SOURCE_DIR}/${CAPSULE_APP_ID}.desktop.in"
               "${capsule_untranslated}/${CAPSULE_APP_ID}.desktop" @ONLY)
configure_file("${CAPSULE_PACKAGING_SOURCE_DIR}/${CAPSULE_APP_ID}.metainfo.xml.in"
               "${capsule_untranslated}/${CAPSULE_APP_ID}.metainfo.xml" @ONLY)
include(DesktopTranslations)
capsule_translate_desktop_files(OUTPUT_DIR "${CAPSULE_PACKAGING_BINARY_DIR}"
  DESKTOP "${capsule_untranslated}/${CAPSULE_APP_ID}.desktop"
  METAINFO "${capsule_untranslated}/${CAPSULE_APP_ID}.metainfo.xml")
configure_file("${CAPSULE_PACKAGING_SOURCE_DIR}/debian/copyright.in"
               "${CAPSULE_PACKAGING_BINARY_DIR}/debian/copyright" @ONLY)

# The manual page and the package's changelog are installed compressed as Debian does it: at
# the highest level, without a time stamp, so that each build gives the same bytes.
set(capsule_compressed)
foreach(capsule_page IN ITEMS "keplow-capsule.1.in:keplow-capsule.1"
                              "debian/changelog.in:debian/changelog.Debian")
  string(REPLACE ":" ";" capsule_page "${capsule_page}")
  list(GET capsule_page 0 capsule_page_source)
  list(GET capsule_page 1 capsule_page_output)
  set(capsule_page_output "${CAPSULE_PACKAGING_BINARY_DIR}/${capsule_page_output}")
  configure_file("${CAPSULE_PACKAGING_SOURCE_DIR}/${capsule_page_source}" "${capsule_page_output}"
                 @ONLY)
  add_custom_command(OUTPUT "${capsule_page_output}.gz"
                     COMMAND gzip -9 -n -k -f "${capsule_page_output}"
                     DEPENDS "${capsule_page_output}" VERBATIM)
  list(APPEND capsule_compressed "${capsule_page_output}.gz")
endforeach()
add_custom_target(capsule_compressed_docs ALL DEPENDS ${capsule_compressed})

if(TARGET capsule_app)
  install(TARGETS capsule_app RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# The desktop files form their own component so that they can be installed without the binary.
install(FILES "${CAPSULE_PACKAGING_BINARY_DIR}/${CAPSULE_APP_ID}.desktop"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT desktop)
install(FILES "${CAPSULE_PACKAGING_BINARY_DIR}/${CAPSULE_APP_ID}.metainfo.xml"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT desktop)
set(capsule_hicolor "${CMAKE_INSTALL_DATADIR}/icons/hicolor")
foreach(capsule_icon IN ITEMS "32x32:32x32.png" "128x128:128x128.png" "256x256:128x128@2x.png")
  string(REPLACE ":" ";" capsule_icon "${capsule_icon}")
  list(GET capsule_icon 0 capsule_icon_size)
  list(GET capsule_icon 1 capsule_icon_file)
  install(FILES "${CAPSULE_PACKAGING_SOURCE_DIR}/icons/${capsule_icon_file}"
          DESTINATION "${capsule_hicolor}/${capsule_icon_size}/apps"
          RENAME "${CAPSULE_APP_ID}.png" COMPONENT desktop)
endforeach()
install(FILES "${CAPSULE_PACKAGING_SOURCE_DIR}/artwork/icon.svg"
        DESTINATION "${capsule_hicolor}/scalable/apps"
        RENAME "${CAPSULE_APP_ID}.svg" COMPONENT desktop)
install(FILES "${CAPSULE_PACKAGING_BINARY_DIR}/keplow-capsule.1.gz"
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
set(capsule_docs "${CMAKE_INSTALL_DATADIR}/doc/keplow-capsule")
install(FILES "${CAPSULE_PACKAGING_BINARY_DIR}/debian/copyright"
              "${CAPSULE_PACKAGING_BINARY_DIR}/debian/changelog.Debian.gz"
        DESTINATION "${capsule_docs}")
install(FILES "${CAPSULE_PACKAGING_SOURCE_DIR}/debian/lintian-overrides"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/lintian/overrides" RENAME keplow-capsule)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME "keplow-capsule")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "${CAPSULE_AUTHORS}")
set(CPACK_PACKAGE_CONTACT "${CAPSULE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CAPSULE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CAPSULE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_RELEASE ${CAPSULE_DEBIAN_RELEASE})
# CPack puts the summary above this as the first line of the control file's description.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "The ${CAPSULE_PRODUCT_NAME} AI time-capsule service in a desktop window of its own.")
set(CPACK_DEBIAN_PACKAGE_SECTION "web")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
find_program(DPKG_EXECUTABLE dpkg)
if(DPKG_EXECUTABLE)
  execute_process(COMMAND "${DPKG_EXECUTABLE}" --print-architecture
                  OUTPUT_VARIABLE CPACK_DEBIAN_PACKAGE_ARCHITECTURE
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
endif()
# dpkg-shlibdeps finds the linked libraries. WebKit also needs a GL driver (it aborts without one)
# and a CJK font for the product name, and its web content sandbox runs through bubblewrap and
# xdg-dbus-proxy; none of them is linked.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1-mesa-dri, fonts-noto-cjk, bubblewrap, xdg-dbus-proxy")
include(CPack)
