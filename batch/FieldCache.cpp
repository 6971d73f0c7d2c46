#include "FieldCache.h"

#include <cstring>

namespace gmvin {

FieldCache::Key FieldCache::keyOf(std::string_view vin) {
  Key key;
  std::memcpy(&key.positions1to8, vin.data(), 8);
  std::memcpy(&key.positions10and11, vin.data() + 9, 2);
  return key;
}

const std::string* FieldCache::find(std::string_view vin) const {
  const auto found = texts_.find(keyOf(vin));
  return found == texts_.end() ? nullptr : &found->second;
}

const std::string& FieldCache::store(std::string_view vin, std::string text) {
  // What one entry costs: its text and about as much again for the node and the bucket.
  const std::size_t cost = text.size() + 64;
  if (used_ + cost > budget_) {
    texts_.clear();
    used_ = 0;
  }
  used_ += cost;
  return texts_.insert_or_assign(keyOf(vin), std::move(text)).first->second;
}

}  // namespace gmvin
