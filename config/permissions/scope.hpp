#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "base/result.hpp"
#include "config/permissions/permission_catalogue.hpp"

namespace capsule::config::permissions {

// The scope values a grant carries, as stored in the tables.
struct ResolvedScope {
  std::vector<ScopeValue> allow{};
  std::vector<ScopeValue> deny{};
};

// Scope values turned into the type a command works with.
template <class T>
struct TypedScope {
  std::vector<T> allow;
  std::vector<T> deny;
};

// Turns one scope value into a command's scope type. Every command that asks for type T
// must turn values the same way, since the result is cached by type.
template <class T>
using ScopeConverter = std::function<Result<T>(const ScopeValue&)>;

template <class T>
Result<TypedScope<T>> convert_scope(const ResolvedScope& scope, const ScopeConverter<T>& convert) {
  TypedScope<T> typed;
  const auto append = [&](const std::vector<ScopeValue>& values,
                          std::vector<T>& into) -> Result<void> {
    for (const ScopeValue& value : values) {
      auto converted = convert(value);
      if (!converted) return converted.error();
      into.push_back(std::move(*converted));
    }
    return {};
  };
  if (auto done = append(scope.allow, typed.allow); !done) return done.error();
  if (auto done = append(scope.deny, typed.deny); !done) return done.error();
  return typed;
}

// Converted scopes, made on first use and kept for the rest of the run. A failed conversion is
// not kept, so the next call reports it again.
class ScopeCache {
 public:
  template <class T>
  Result<std::shared_ptr<const TypedScope<T>>> get_or_convert(std::string_view name,
                                                              const ResolvedScope& scope,
                                                              const ScopeConverter<T>& convert) {
    const std::lock_guard lock(mutex_);
    const Key key{std::type_index(typeid(T)), std::string(name)};
    if (auto found = values_.find(key); found != values_.end()) {
      return std::static_pointer_cast<const TypedScope<T>>(found->second);
    }
    auto typed = convert_scope(scope, convert);
    if (!typed) return typed.error();
    auto value = std::make_shared<const TypedScope<T>>(std::move(*typed));
    values_.emplace(key, value);
    return value;
  }

 private:
  using Key = std::pair<std::type_index, std::string>;

  std::mutex mutex_;
  std::map<Key, std::shared_ptr<const void>> values_;
};

}  // namespace capsule::config::permissions
