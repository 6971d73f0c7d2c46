#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// Finds what a hand edit of the decode table got wrong: the lines that the program reads
// otherwise than the one who wrote them meant, or not at all, without a word. The file is read
// as DecodeTable reads it (the same encodings, line ends and line rules, TableText); lines are
// counted as the file's physical lines, from 1 (a line ends at LF, CR LF or CR).
//
// What is found (Finding::Kind):
//  - an entry that never answers: its key stands earlier in its section (the first one wins),
//    its section is a second one of the same name, or it stands before any section;
//  - a key no VIN asks for: a letter no VIN has (I, O, Q), another character no VIN has (a
//    full-width letter, a space), the wrong number of characters for its section, a qualifier
//    not of the key form (KeyForm: a mistyped year, a span that runs backwards, a VIN start of
//    the wrong length or with "?" other than as its 4th character), a year no VIN has, a VIN
//    start that its key or its section contradicts (a truck's in a car's section), a year that
//    its key in [10] never names, a qualifier where the section takes none;
//  - a section the program never reads, a header without "]" or in full-width brackets;
//  - a line without "=" (with a full-width "＝", a comment begun with "#" or "//");
//  - a line in another encoding than the file (UTF-8 pasted into a Shift-JIS file, or the other
//    way round), a line with text lost in a conversion ("�"), a file in UTF-16 without a
//    byte-order mark;
//  - a value longer than the program shows.
//
// Memory grows with the file and with the keys of one section; nothing else is kept.
namespace gmvin::TableCheck {

struct Finding {
  enum class Kind {
    kEarlierKey,       // `key` already stands in `section` on line `number`
    kSecondSection,    // `section` already stands on line `number`: this one is never read
    kUnreadSection,    // `section` is no section the program reads; `text`: a name it reads
                       // that this one resembles, or empty
    kBeforeSection,    // an entry (`key`) before the first section
    kNoEquals,         // a line that is no entry, header, comment or blank line
    kFullWidthEquals,  // no "=", but the full-width "＝"
    kOtherComment,     // no "=", begun with `text` ("#" or "//"), as comments are elsewhere
    kUnclosedHeader,   // a line begun with "[" that has no "]"
    kFullWidthHeader,  // a header in full-width brackets "［ ］"
    kNoKey,            // an entry with nothing before "=" in `section`
    kUnusedLetter,     // `key` in `section` holds `text`, I, O or Q
    kNoVinCharacter,   // `key` in `section` holds `text`, which no VIN has; `number` its code
                       // point
    kKeyLength,        // `key` in `section` has not the `number` characters of its keys (nor
                       // `text`, where the section also takes keys of that many)
    kNoModelYear,      // `key` in [10] is no character of a model year (U, Z, 0)
    kBadYear,          // `key` in `section`: its year `text` is no model year
    kBadSpan,          // `key` in `section`: its years `text` do not run from earlier to later
    kBadQualifier,     // `key` in `section`: `text`, its qualifier, is of no form
    kBadPrefix,        // `key` in `section`: its VIN start `text` is of the wrong form
    kWrongSystem,      // `key` in `section`: its VIN start `text` is of the other system
    kPrefixDisagrees,  // `key` in `section`: its VIN start `text` holds other characters at
                       // the key's own positions
    kYearDisagrees,    // `key` in [10]: its years `text` hold neither of the two its character
                       // names, `number` (1980 to 2009) and 30 years later
    kNoQualifier,      // `key` in `section`, whose keys take no qualifier
    kSystemKey,        // `key` in [VIN_SYSTEM], which has only the keys 1 and 2
    kUtf8InCp932,      // a UTF-8 line in a file read as Shift-JIS
    kCp932InUtf8,      // a Shift-JIS line that makes a UTF-8 file be read as Shift-JIS
    kLostText,         // "�" on the line: bytes that are no text in the file's encoding, or
                       // the mark of such bytes from an earlier conversion
    kUtf16WithoutBom,  // the whole file (line 1): UTF-16 without a byte-order mark
    kLongValue,        // `key` in `section`: a value longer than the program shows; `number`
                       // the characters it shows
  };

  Kind kind;
  std::size_t line;  // from 1
  std::string section, key, text;
  std::size_t number = 0;
};

using Report = std::function<void(const Finding&)>;

// Checks the table file whose bytes are `bytes`, calling `report` for every finding in the
// order of the lines; answers the number of findings.
std::size_t check(std::string_view bytes, const Report& report);

}  // namespace gmvin::TableCheck
