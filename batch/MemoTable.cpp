#include "MemoTable.h"

#include <cstring>

namespace gmvin {

std::uint32_t MemoTable::sectionNumber(std::string_view name) const {
  // The decoder asks the sections in the same order for every VIN: try the one after the last.
  if (next_ < sections_.size() && sections_[next_] == name)
    return static_cast<std::uint32_t>(next_++);
  for (std::size_t i = 0; i < sections_.size(); ++i) {
    if (sections_[i] == name) {
      next_ = i + 1;
      return static_cast<std::uint32_t>(i);
    }
  }
  sections_.emplace_back(name);
  next_ = sections_.size();
  return static_cast<std::uint32_t>(sections_.size() - 1);
}

MemoTable::Entry& MemoTable::slotFor(std::uint64_t key) const {
  const std::size_t mask = entries_.size() - 1;
  std::size_t i = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> 40) & mask;
  while (entries_[i].key != 0 && entries_[i].key != key)
    i = (i + 1) & mask;
  return entries_[i];
}

void MemoTable::grow() const {
  std::vector<Entry> old;
  old.swap(entries_);
  entries_.resize(old.empty() ? 64 : old.size() * 2);
  for (Entry& e : old) {
    if (e.key != 0) slotFor(e.key) = std::move(e);
  }
}

std::optional<std::string> MemoTable::find(std::string_view section, std::string_view key) const {
  if (key.empty() || key.size() > 4 || key.find('\0') != std::string_view::npos) {
    return table_.find(section, key);
  }
  std::uint32_t bytes = 0;
  std::memcpy(&bytes, key.data(), key.size());
  const std::uint64_t packed = (std::uint64_t{sectionNumber(section)} + 1) << 32 | bytes;

  if (entries_.empty()) grow();
  Entry* entry = &slotFor(packed);
  if (entry->key == packed) return entry->answer;

  if (count_ >= kMaxEntries || textBytes_ >= kMaxTextBytes) {
    entries_.assign(entries_.size(), Entry{});
    count_ = textBytes_ = 0;
    entry = &slotFor(packed);
  } else if (2 * (count_ + 1) > entries_.size()) {
    grow();
    entry = &slotFor(packed);
  }
  entry->key = packed;
  entry->answer = table_.find(section, key);
  ++count_;
  textBytes_ += entry->answer ? entry->answer->size() : 0;
  return entry->answer;
}

}  // namespace gmvin
