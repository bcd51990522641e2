#pragma once
// A list of weak handles to things that register themselves with a system (renderers, lights,
// sound sources): adding and removing take constant time, so a scene of ten thousand of them
// tears down in linear time, and the list keeps the order things were added in. Something
// destroyed without being removed reads as gone.
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"

namespace nw {

template <class T>
class HandleList {
 public:
  void Add(T* item) {
    if (auto it = index_.find(item); it != index_.end()) {
      if (items_[it->second].get() == item) return;
      // Something gone without being removed left its address behind; a new item has it now.
      items_[it->second].reset();
      index_.erase(it);
      ++holes_;
    }
    index_.emplace(item, items_.size());
    items_.emplace_back(item);
  }
  void Remove(const T* item) {
    auto it = index_.find(item);
    if (it == index_.end()) return;
    items_[it->second].reset();
    index_.erase(it);
    if (++holes_ > 32 && holes_ > items_.size() / 2) Compact();
  }
  std::vector<T*> items() const {
    std::vector<T*> out;
    out.reserve(index_.size());
    for (const auto& r : items_)
      if (T* p = r.get()) out.push_back(p);
    return out;
  }
  size_t size() const { return items().size(); }

 private:
  void Compact() {
    std::vector<Ref<T>> kept;
    kept.reserve(index_.size());
    index_.clear();
    for (auto& r : items_) {
      if (T* p = r.get()) {
        index_.emplace(p, kept.size());
        kept.push_back(std::move(r));
      }
    }
    items_ = std::move(kept);
    holes_ = 0;
  }

  std::vector<Ref<T>> items_;  // empty handles where items were removed
  std::unordered_map<const T*, size_t> index_;
  size_t holes_ = 0;
};

}  // namespace nw
