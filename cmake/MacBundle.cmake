# The macOS application bundle (Info.plist, icon, ad-hoc signature) and the disk image built from
# it with CPack. Included last, so that the program target exists. Built on macOS only.
set(CAPSULE_APP_ID "com.keplow.capsule")
set(CAPSULE_PRODUCT_NAME "云舟纪事")
set(CAPSULE_AUTHORS "keplow")
get_target_property(CAPSULE_EXECUTABLE capsule_app OUTPUT_NAME)

set(capsule_bundle_dir "${PROJECT_BINARY_DIR}/bundle")
configure_file("${PROJECT_SOURCE_DIR}/platform/appkit/bundle/Info.plist.in"
               "${capsule_bundle_dir}/Info.plist" @ONLY)
# Info.plist's texts are English; each other language of the host's catalogue has the system's
# texts of the bundle in its .lproj, and CFBundleLocalizations names them all, so that what AppKit
# adds to the menu (Services and the rest) speaks the host's language.
foreach(capsule_localization zh-Hans zh-Hant)
  set(capsule_strings "${capsule_localization}.lproj/InfoPlist.strings")
  configure_file("${PROJECT_SOURCE_DIR}/platform/appkit/bundle/${capsule_strings}.in"
                 "${capsule_bundle_dir}/${capsule_strings}" @ONLY)
  set(capsule_strings "${capsule_bundle_dir}/${capsule_strings}")
  target_sources(capsule_app PRIVATE "${capsule_strings}")
  set_source_files_properties("${capsule_strings}" PROPERTIES
    MACOSX_PACKAGE_LOCATION "Resources/${capsule_localization}.lproj")
endforeach()
set(capsule_icon "${PROJECT_SOURCE_DIR}/packaging/icons/icon.icns")
target_sources(capsule_app PRIVATE "${capsule_icon}")
set_source_files_properties("${capsule_icon}" PROPERTIES MACOSX_PACKAGE_LOCATION Resources)
set_target_properties(capsule_app PROPERTIES
  MACOSX_BUNDLE TRUE
  MACOSX_BUNDLE_INFO_PLIST "${capsule_bundle_dir}/Info.plist")

# An ad-hoc signature: WebKit's content processes and the camera and microphone prompts need a
# signed bundle, and no developer identity is assumed.
find_program(CODESIGN codesign REQUIRED)
add_custom_command(TARGET capsule_app POST_BUILD
  COMMAND "${CODESIGN}" --force --sign - "$<TARGET_BUNDLE_DIR:capsule_app>"
  COMMENT "Signing the application bundle (ad hoc)"
  VERBATIM)

install(TARGETS capsule_app BUNDLE DESTINATION . COMPONENT application)
# The installed bundle, which the disk image holds, carries the libraries the build took from
# Homebrew (cmake/MacBundleLibraries.cmake).
set(capsule_library_dirs ${ICU_UC_LIBRARY_DIRS} ${BROTLIDEC_LIBRARY_DIRS}
    "$<TARGET_LINKER_FILE_DIR:fmt::fmt>" "$<TARGET_LINKER_FILE_DIR:simdjson::simdjson>")
install(CODE "
  set(CAPSULE_APP \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/$<TARGET_BUNDLE_DIR_NAME:capsule_app>\")
  set(CAPSULE_LIBRARY_DIRS \"${capsule_library_dirs}\")
  set(CAPSULE_CODESIGN \"${CODESIGN}\")
  include(\"${CMAKE_CURRENT_LIST_DIR}/MacBundleLibraries.cmake\")
" COMPONENT application)

set(CPACK_GENERATOR DragNDrop)
set(CPACK_PACKAGE_NAME "keplow-capsule")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "${CAPSULE_AUTHORS}")
set(CPACK_PACKAGE_FILE_NAME "keplow-capsule-${PROJECT_VERSION}")
set(CPACK_DMG_VOLUME_NAME "${CAPSULE_PRODUCT_NAME}")
set(CPACK_DMG_FORMAT UDZO)
include(CPack)
