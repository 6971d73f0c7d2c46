#include "DecodeTrail.h"

#include <utility>

#include "KeyContext.h"
#include "PositionDecoder.h"
#include "TableLines.h"
#include "TableLookup.h"
#include "TableNames.h"
#include "VinWindow.h"

namespace gmvin::DecodeTrail {
namespace {

// A table that notes the key of every lookup it answers, asking `table` for the answers.
class NotingTable : public TableLookup {
 public:
  struct Noted {
    std::string section, key, value;
  };

  explicit NotingTable(const TableLookup& table) : table_(table) {}

  std::optional<std::string> find(std::string_view section, std::string_view key) const override {
    std::optional<std::string> value = table_.find(section, key);
    if (value) note(section, key, *value);
    return value;
  }

  std::optional<Found> findFirst(std::string_view section,
                                 std::span<const std::string_view> keys) const override {
    std::optional<Found> found = table_.findFirst(section, keys);
    if (found) note(section, keys[found->index], found->value);
    return found;
  }

  std::optional<Found> findQualified(std::string_view section, std::string_view key,
                                     const KeyQualifiers& qualifiers) const override {
    std::optional<Found> found = table_.findQualified(section, key, qualifiers);
    if (found) note(section, std::string(key).append(qualifiers.text(found->index)), found->value);
    return found;
  }

  // What was noted since the last call, forgotten here.
  std::vector<Noted> take() { return std::exchange(noted_, {}); }

 private:
  void note(std::string_view section, std::string_view key, std::string_view value) const {
    noted_.push_back({std::string(section), std::string(key), std::string(value)});
  }

  const TableLookup& table_;
  mutable std::vector<Noted> noted_;
};

// A window that gives each result field the lookups made since the one before, and passes
// everything on to `window`.
class TellingWindow : public VinWindow {
 public:
  TellingWindow(VinWindow& window, NotingTable& table, const TableLines& lines,
                const Answered& answered)
      : window_(window), table_(table), lines_(lines), answered_(answered) {}

  std::string vinText() const override { return window_.vinText(); }
  void focusVinField() override { window_.focusVinField(); }
  void setCaption(std::string_view caption, const std::string& text) override {
    window_.setCaption(caption, text);
  }
  void enableClipButton() override { window_.enableClipButton(); }
  void showMessage(const std::string& text) override { window_.showMessage(text); }

  void setFieldText(std::string_view field, const std::string& text) override {
    std::vector<Answer> answers;
    std::vector<NotingTable::Noted> noted = table_.take();
    for (std::size_t i = 0; i < noted.size(); ++i) {
      const NotingTable::Noted& n = noted[i];
      // Which model years [BOTH_YEARS] gives is no field's text.
      if (TableNames::equalIgnoringCase(n.section, KeyContext::kBothYearsSection)) continue;
      // The later of two years answers only where its text differs from the earlier's.
      if (i > 0 && noted[i - 1].section == n.section && noted[i - 1].value == n.value) continue;
      if (const std::optional<TableLines::Entry> entry = lines_.find(n.section, n.key)) {
        answers.push_back({n.section, entry->key, entry->line});
      }
    }
    answered_(field, std::move(answers));
    window_.setFieldText(field, text);
  }

 private:
  VinWindow& window_;
  NotingTable& table_;
  const TableLines& lines_;
  const Answered& answered_;
};

}  // namespace

void fill(const Vin& vin, const TableLookup& table, const TableLines& lines, VinWindow& window,
          const Answered& answered) {
  NotingTable noting(table);
  TellingWindow telling(window, noting, lines, answered);
  PositionDecoder::fill(vin, noting, telling);
}

}  // namespace gmvin::DecodeTrail
