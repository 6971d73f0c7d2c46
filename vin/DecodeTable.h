#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "TableLookup.h"
#include "TableText.h"
#include "TextEncoding.h"
#include "platform/Env.h"

namespace gmvin {

// The decode table: an INI file beside the executable, bearing its name, read once per decode.
//
// The file is read whole when the table is opened and converted to UTF-8 (see TextEncoding), then
// read with these rules (TableText holds them for whatever else reads a table):
//  - "[name]" starts a section; blanks around the name are trimmed; a line that starts with "["
//    but has no "]" is no section header. The first section of a name is the one searched.
//  - "key=value" is an entry; the key ends at the first "="; blanks (space, tab) around key and
//    value are trimmed; one pair of matching double or single quotes around the whole value is
//    removed; the first entry of a key within its section wins.
//  - Section and key names match without regard to ASCII letter case.
//  - A line whose first non-blank character is ";" is a comment; a line without "=" is ignored,
//    and so is every entry before the first section.
//  - Lines end at LF, CR LF or CR; the last line needs no end. A DOS end-of-file mark (Ctrl+Z)
//    at the end of the file is dropped.
//  - At most kMaxValueBytes bytes of a value, counted as the file holds it (its own encoding:
//    a CP932 double-byte character counts two), are used, cut before a character that would not
//    fit (see TextEncoding::cutPoint).
class DecodeTable : public TableLookup {
 public:
  static constexpr std::size_t kMaxValueBytes = TableText::kMaxValueBytes;
  // Bytes beyond this are not read; no real table comes near it.
  static constexpr std::size_t kMaxFileBytes = std::size_t{256} << 20;

  // The table's path for the executable at `executablePath`: the file name's part from its last
  // dot onwards is replaced by ".ini", a name without a dot gets ".ini" appended; a dot in a
  // folder name does not count. An empty path gives an empty path.
  static std::string pathFor(std::string_view executablePath);

  // Whether a table is at `path`: a regular file, a link to one, or any other non-folder entry
  // (FIFO, device, socket), which then reads as a table without entries. A folder does not count.
  static bool exists(const std::string& path);

  // Opens the table at `path`. Never fails: a file that cannot be read has no entries.
  explicit DecodeTable(const std::string& path);

  // A table made from the bytes of a file, as if read from one.
  static DecodeTable fromBytes(std::string_view bytes);
  // The same, taking the bytes for its own text without a copy.
  static DecodeTable fromOwnBytes(std::string bytes);
  static DecodeTable fromOwnBytes(platform::FileBytes bytes);

  // The value of `key` in `section`; empty when either is missing. A key present with an empty
  // value answers an empty text.
  std::optional<std::string> find(std::string_view section, std::string_view key) const override;

  // The first of `keys` that `section` holds, found in one pass over the section.
  std::optional<Found> findFirst(std::string_view section,
                                 std::span<const std::string_view> keys) const override;

  // The key of `key`'s entries that KeyForm prefers for the VIN, found in one pass over the
  // section.
  std::optional<Found> findQualified(std::string_view section, std::string_view key,
                                     const KeyQualifiers& qualifiers,
                                     std::optional<int> year) const override;

  // Calls `visit(section, key, value)` for every entry of the first section of each name, with
  // the section name lower-cased and the value as find() answers it; the entries of one section
  // in the order of the file, so that the first of a key (in any letter case) comes first. The
  // texts live as long as the table.
  using EntryVisitor =
      std::function<void(std::string_view section, std::string_view key, std::string_view value)>;
  void forEachEntry(const EntryVisitor& visit) const;

  // Whole lines of the body of the first section of a name (lower-cased).
  struct Piece {
    std::string_view section;
    std::size_t begin, end;  // in the table's text
  };

  // The body of the first section of each name, cut into pieces of about `bytes` bytes at the
  // ends of lines (one piece for 0): the pieces of a section one after another in the order of
  // the file, the section of the largest body first.
  std::vector<Piece> pieces(std::size_t bytes) const;

  // At least the number of entries of `piece`: the "=" in it (every entry has one; a line
  // without is none).
  std::size_t entryBound(const Piece& piece) const;

  // Calls `visit` as forEachEntry() does, for the entries of `piece` alone.
  void forEachEntryIn(const Piece& piece, const EntryVisitor& visit) const;

  // The number of sections of different names.
  std::size_t sectionCount() const;

  // The bytes of the table's text in UTF-8: a bound on what an index of it holds.
  std::size_t textSize() const { return text().size(); }

 private:
  struct Range {
    std::size_t begin;
    std::size_t end;
  };

  // What the pieces of a file tell as they are read (platform::tryReadFile), each looked at
  // while it is still in the processor's cache: whether the bytes are UTF-8, where a "[" stands,
  // whether a CR stands alone. A table read so passes over its bytes once instead of four times.
  struct PieceScan {
    TextEncoding::Utf8Check utf8;
    std::vector<std::size_t> brackets;  // every "[", in the order of the file
    bool loneCr = false;                // a CR not followed by LF
    std::size_t bracketsFrom = 0;       // the bytes looked at for "["
    std::size_t crFrom = 0;             // the bytes looked at for CRs (a CR at the end waits)
    void add(std::string_view readSoFar);
  };

  DecodeTable() = default;
  explicit DecodeTable(TextEncoding::Text text);
  // Takes the bytes of a file for the table's text, converted where they are not UTF-8; `scan`,
  // when given, has looked at them all.
  void take(platform::FileBytes bytes, PieceScan* scan);
  // Finds the sections; `brackets` (PieceScan) spares the search for their headers.
  void index(const std::vector<std::size_t>* brackets = nullptr);

  // The whole file in UTF-8: its own bytes where they are UTF-8, else their conversion.
  std::string_view text() const { return textBytes_.empty() ? textString_ : textBytes_.view(); }

  std::string textString_;         // the text, when held as a string
  platform::FileBytes textBytes_;  // the text, when it is the file's bytes
  TextEncoding::Kind encoding_ = TextEncoding::Kind::kUtf8;  // the file's own, for the value limit
  bool loneCr_ = false;                              // whether a CR not before LF ends a line
  std::unordered_map<std::string, Range> sections_;  // lower-cased name -> its body's lines
};

}  // namespace gmvin
