#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "host/bridge/page_json.hpp"

namespace capsule::host::bridge::fakes {

// The document a call carries when its page sent `value`.
inline plugin_api::JsonDocument json_body(const nlohmann::json& value) {
  auto document = parse_page_json(value.dump());
  EXPECT_TRUE(document.ok()) << document.error().message;
  return document ? std::move(*document) : plugin_api::JsonDocument();
}

}  // namespace capsule::host::bridge::fakes
