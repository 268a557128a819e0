#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "host/bridge/page_json.hpp"

namespace capsule::bridge::fakes {

// The document a call carries when its page sent `value`.
inline JsonDocument json_body(const nlohmann::json& value) {
  auto document = parse_page_json(value.dump());
  EXPECT_TRUE(document.ok()) << document.error().message;
  return document ? std::move(*document) : JsonDocument();
}

}  // namespace capsule::bridge::fakes
