/*
 * Hands out numeric ids for shared objects of any type, with one mutex guarding the map and the
 * counter.
 */
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

namespace capsule::host {

// Native objects that a page holds by numeric id. Released at exit.
class ResourceTable {
 public:
  using Id = std::uint32_t;

  Id add(std::shared_ptr<void> resource) {
    std::lock_guard lock(mutex_);
    // Counts up from 1 and does not go back to an id that was closed.
    const Id id = next_id_++;
    resources_.emplace(id, std::move(resource));
    return id;
  }

  // The caller shares ownership, so the object outlives a close() made meanwhile.
  std::shared_ptr<void> get(Id id) const {
    std::lock_guard lock(mutex_);
    auto it = resources_.find(id);
    return it == resources_.end() ? nullptr : it->second;
  }

  bool close(Id id) {
    std::lock_guard lock(mutex_);
    return resources_.erase(id) > 0;
  }

  void clear() {
    // Takes the objects out under the lock and drops them after it, so their destructors may use
    // this table.
    std::map<Id, std::shared_ptr<void>> released;
    {
      std::lock_guard lock(mutex_);
      released.swap(resources_);
    }
  }

  std::size_t size() const {
    std::lock_guard lock(mutex_);
    return resources_.size();
  }

 private:
  mutable std::mutex mutex_;
  std::map<Id, std::shared_ptr<void>> resources_;
  Id next_id_ = 1;
};

}  // namespace capsule::host
