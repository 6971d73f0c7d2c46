#include "DecodeTrail.h"

#include <utility>

#include "KeyContext.h"
#include "PositionDecoder.h"
#include "TableLines.h"
#include "TableLookup.h"
#include "VinWindow.h"

namespace gmvin::DecodeTrail {
namespace {

// A lookup of a field: what was asked and what the table answered.
struct Lookup {
  std::string section, key;
  bool qualified = false;  // asked with the VIN's start and model year (findQualified)
  std::string vinStart;    // those, when qualified
  std::optional<int> year;
  std::optional<std::string> value;
};

// A table that notes every lookup of the decoder's fields (find, and findFirst through it, and
// findQualified), asking `table` for the answers. The questions of the VIN's KeyContext, which
// years it stands for, are asked of `table` itself beforehand and are noted for no field: the
// model year's among them, which may tell one year, the model year field asks again for the year
// it told, and its trail names the entry that told it.
class NotingTable : public TableLookup {
 public:
  explicit NotingTable(const TableLookup& table) : table_(table) {}

  std::optional<std::string> find(std::string_view section, std::string_view key) const override {
    std::optional<std::string> value = table_.find(section, key);
    noted_.push_back({std::string(section), std::string(key), false, {}, {}, value});
    return value;
  }

  std::optional<Found> findQualified(std::string_view section, std::string_view key,
                                     const KeyQualifiers& qualifiers,
                                     std::optional<int> year) const override {
    std::optional<Found> found = table_.findQualified(section, key, qualifiers, year);
    noted_.push_back({std::string(section), std::string(key), true,
                      std::string(qualifiers.vinStart()), year,
                      found ? std::optional<std::string>(found->value) : std::nullopt});
    return found;
  }

  // The lookups since the last call, forgotten here.
  std::vector<Lookup> take() { return std::exchange(noted_, {}); }

 private:
  const TableLookup& table_;
  mutable std::vector<Lookup> noted_;
};

// The lines of a field's text: one for each section it is made of (the truck system's
// "Label_45C" joins three with LF; no value holds a line end).
std::vector<std::string_view> linesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  for (std::size_t at = 0;;) {
    const std::size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end == std::string_view::npos ? end : end - at));
    if (end == std::string_view::npos) return lines;
    at = end + 1;
  }
}

// A window that gives each result field the entries that answered the lookups made since the
// field before, and passes everything on to `window`.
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
    const std::vector<Lookup> lookups = table_.take();
    // The lookups of one line of the field: one, or two in a row of the same key, one for each
    // model year of a VIN that stands for both. Which of them the line shows, its text tells:
    // the earlier year's, the later's, or both joined.
    const std::vector<std::string_view> texts = linesOf(text);
    std::vector<Answer> answers;
    std::size_t line = 0;
    for (std::size_t i = 0; i < lookups.size(); ++line) {
      const Lookup& a = lookups[i];
      const bool pair = i + 1 < lookups.size() && lookups[i + 1].section == a.section &&
                        lookups[i + 1].key == a.key;
      const Lookup* b = pair ? &lookups[i + 1] : nullptr;
      i += pair ? 2 : 1;
      const std::string_view shown = line < texts.size() ? texts[line] : std::string_view(text);
      if (b && a.value && b->value &&
          shown == *a.value + std::string(KeyContext::kYearsJoiner) + *b->value) {
        add(a, answers);
        add(*b, answers);
      } else if (b && b->value && shown == *b->value && !(a.value && *a.value == shown)) {
        add(*b, answers);
      } else if (a.value) {
        add(a, answers);
      } else if (b && b->value) {
        add(*b, answers);
      }
    }
    answered_(field, std::move(answers));
    window_.setFieldText(field, text);
  }

 private:
  void add(const Lookup& lookup, std::vector<Answer>& answers) const {
    const std::optional<TableLines::Entry> entry =
        lookup.qualified
            ? lines_.answering(lookup.section, lookup.key, lookup.vinStart, lookup.year)
            : lines_.find(lookup.section, lookup.key);
    if (entry) answers.push_back({lookup.section, entry->key, entry->line});
  }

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
  PositionDecoder::fill(vin, KeyContext(vin, table), noting, telling);
}

}  // namespace gmvin::DecodeTrail
