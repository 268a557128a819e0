#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/gtk/compat.hpp"
#include "platform/guard.hpp"

namespace capsule::platform::gtk {

// One strong reference to a GObject. A copy takes a reference of its own and the last one to
// go releases the object, so a reference can travel in a posted closure. Objects of the toolkit
// and the engine must be released on the main thread: let the last copy go there.
template <class T>
class GObjectRef {
 public:
  GObjectRef() = default;
  GObjectRef(const GObjectRef& other) : object_(other.object_) {
    if (object_) g_object_ref(object_);
  }
  GObjectRef(GObjectRef&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  GObjectRef& operator=(GObjectRef other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~GObjectRef() {
    if (object_) g_object_unref(object_);
  }

  // Takes over a reference the caller owns: a new object, or a "transfer full" result.
  static GObjectRef adopt(T* object) { return GObjectRef(object); }
  // Takes a reference of its own, for an object borrowed from a callback or a getter.
  static GObjectRef retain(T* object) {
    return GObjectRef(object ? static_cast<T*>(g_object_ref(object)) : nullptr);
  }
  // Owns a new widget or other initially unowned object, whose reference is floating.
  static GObjectRef sink(T* object) {
    return GObjectRef(object ? static_cast<T*>(g_object_ref_sink(object)) : nullptr);
  }

  T* get() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }
  void reset() { GObjectRef().swap(*this); }
  void swap(GObjectRef& other) noexcept { std::swap(object_, other.object_); }

 private:
  explicit GObjectRef(T* object) : object_(object) {}

  T* object_ = nullptr;
};

struct GFreeDeleter {
  void operator()(gpointer memory) const { g_free(memory); }
};
using GCharPtr = std::unique_ptr<gchar, GFreeDeleter>;

struct GErrorDeleter {
  void operator()(GError* error) const { g_error_free(error); }
};
using GErrorPtr = std::unique_ptr<GError, GErrorDeleter>;

template <auto Handler>
struct SignalTrampoline;

// A signal's C callback for a member function that takes the signal's arguments (the emitting
// instance first) without the user data, which is the receiver. The body runs guarded.
template <class Receiver, class Value, class... Arguments, Value (Receiver::*Handler)(Arguments...)>
struct SignalTrampoline<Handler> {
  static Value call(Arguments... arguments, gpointer receiver) {
    return guarded(
        [&]() -> Value { return (static_cast<Receiver*>(receiver)->*Handler)(arguments...); });
  }
};

// The signal handlers one receiver has connected. Each is disconnected when the receiver lets
// them go, unless its instance went first, so a handler never runs for a receiver that is gone.
// Main thread only, like the instances.
class SignalConnections {
 public:
  SignalConnections() = default;
  SignalConnections(const SignalConnections&) = delete;
  SignalConnections& operator=(const SignalConnections&) = delete;
  ~SignalConnections() { disconnect_all(); }

  // Connects `Handler`, a member function of `receiver`'s class, to `signal` of `instance`. Like
  // any g_signal_connect handler it runs before the class's own run-last handler.
  template <auto Handler, class Receiver>
  void connect(gpointer instance, const char* signal, Receiver* receiver) {
    add(instance,
        g_signal_connect(instance, signal, G_CALLBACK(&SignalTrampoline<Handler>::call), receiver));
  }

  void disconnect_all();

 private:
  struct Connection {
    std::unique_ptr<GWeakRef> instance;
    gulong id = 0;
  };

  void add(gpointer instance, gulong id);

  std::vector<Connection> connections_;
};

}  // namespace capsule::platform::gtk
