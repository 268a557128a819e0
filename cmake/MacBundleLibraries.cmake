# Run when the application bundle is installed (for the disk image): CAPSULE_APP, the installed
# bundle; CAPSULE_LIBRARY_DIRS, where the libraries it links lie; CAPSULE_CODESIGN.
#
# The build links Homebrew's fmt, simdjson, brotli and ICU (keg-only, and its major version
# changes), which another Mac need not have. fixup_bundle copies each library the bundle needs
# beyond the system into Contents/Frameworks, points the install names there, and fails unless
# the bundle then needs nothing else. Rewritten install names void the signatures: each library
# and then the bundle are signed again (ad hoc), and the signature of the whole is verified.
include(BundleUtilities)
fixup_bundle("${CAPSULE_APP}" "" "${CAPSULE_LIBRARY_DIRS}")
file(GLOB libraries "${CAPSULE_APP}/Contents/Frameworks/*.dylib")
foreach(library IN LISTS libraries)
  execute_process(COMMAND "${CAPSULE_CODESIGN}" --force --sign - "${library}"
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
execute_process(COMMAND "${CAPSULE_CODESIGN}" --force --sign - "${CAPSULE_APP}"
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND "${CAPSULE_CODESIGN}" --verify --deep --strict --verbose=2 "${CAPSULE_APP}"
                COMMAND_ERROR_IS_FATAL ANY)
