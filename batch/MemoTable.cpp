#include "MemoTable.h"

namespace gmvin {

MemoTable::Section& MemoTable::section(std::string_view name) const {
  // The decoder asks the sections in the same order for every VIN: try the one after the last.
  if (next_ < sections_.size() && sections_[next_]->name == name) return *sections_[next_++];
  for (std::size_t i = 0; i < sections_.size(); ++i) {
    if (sections_[i]->name == name) {
      next_ = i + 1;
      return *sections_[i];
    }
  }
  next_ = sections_.size() + 1;
  sections_.push_back(std::make_unique<Section>());
  sections_.back()->name = std::string(name);
  return *sections_.back();
}

std::optional<std::string> MemoTable::find(std::string_view section, std::string_view key) const {
  if (key.empty() || key.size() > 2) return table_.find(section, key);
  Section* slot = &this->section(section);
  // One-byte keys take slots 0 to 255, two-byte keys 256 onwards.
  const std::size_t index =
      key.size() == 1 ? static_cast<unsigned char>(key[0])
                      : 256 + (static_cast<std::size_t>(static_cast<unsigned char>(key[0])) << 8 |
                               static_cast<unsigned char>(key[1]));
  if (slot->answers.size() <= index) slot->answers.resize(key.size() == 1 ? 256 : 256 + 65536);
  auto& answer = slot->answers[index];
  if (!answer) answer = table_.find(section, key);
  return *answer;
}

}  // namespace gmvin
