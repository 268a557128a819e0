# AddressSanitizer with leak checking and UndefinedBehaviorSanitizer for every target of the
# project (preset "asan"). Only our code is instrumented; GLib, GTK and WebKit come from the
# distribution as they are, so their leaks are suppressed in cmake/sanitizers/lsan.supp.
option(CAPSULE_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(CAPSULE_SANITIZE)
  # Undefined behaviour ends the run like a memory error does, so no test can pass over it.
  # No vptr check: WebKit is built without RTTI and calls libstdc++'s shared_ptr code that
  # the executable provides, instrumented, and that check cannot tell its objects' types.
  set(CAPSULE_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize=vptr
      -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${CAPSULE_SANITIZER_FLAGS})
  add_link_options(${CAPSULE_SANITIZER_FLAGS})
endif()
