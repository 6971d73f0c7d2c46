#include "MemoTable.h"

namespace gmvin {

std::string MemoTable::lookup(std::string_view section, std::string_view key) const {
  return find(section, key);
}

const std::string& MemoTable::find(std::string_view section, std::string_view key) const {
  if (key.empty() || key.size() > 2) {
    passThrough_ = table_.lookup(section, key);
    return passThrough_;
  }
  auto& slot = sections_[std::string(section)];
  if (!slot)
    slot = std::make_unique<Section>();
  // One-byte keys take slots 0 to 255, two-byte keys 256 onwards.
  const std::size_t index =
      key.size() == 1 ? static_cast<unsigned char>(key[0])
                      : 256 + (static_cast<std::size_t>(static_cast<unsigned char>(key[0])) << 8 |
                               static_cast<unsigned char>(key[1]));
  if (slot->answers.size() <= index)
    slot->answers.resize(key.size() == 1 ? 256 : 256 + 65536);
  auto& answer = slot->answers[index];
  if (!answer)
    answer = table_.lookup(section, key);
  return *answer;
}

}  // namespace gmvin
