#pragma once

#include <memory>

#include <simdjson.h>

#include "plugin_api/json_view.hpp"

namespace capsule::plugin_api {

// A call's checked JSON: the document the check parsed it into, which keeps no reference to the
// text, and the value of it that the call carries (the whole text's, or a message's payload).
// Move-only: the call owns it, and its views are valid while it lives.
class JsonDocument {
 public:
  // null, as a call built without JSON carries.
  JsonDocument() : value_(JsonView::null().element()) {}
  JsonDocument(std::unique_ptr<const simdjson::dom::document> document,
               simdjson::dom::element value)
      : document_(std::move(document)), value_(value) {}

  JsonView value() const { return JsonView(value_); }
  // The same document, carrying `inner` instead, one of its own values.
  JsonDocument carrying(JsonView inner) && {
    return JsonDocument(std::move(document_), inner.element());
  }

 private:
  std::unique_ptr<const simdjson::dom::document> document_;
  simdjson::dom::element value_;
};

}  // namespace capsule::plugin_api
