#include "DecodeTable.h"

#include <gtest/gtest.h>
#if !defined(_WIN32)
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "TableText.h"
#include "TempFolder.h"
#include "platform/Env.h"

namespace gmvin {
namespace {

const std::string kFixtures = GMVIN_FIXTURES;

TEST(DecodeTableTest, PathIsTheExecutablesWithItsExtensionReplaced) {
  const struct {
    const char* executable;
    const char* table;
  } cases[] = {
    {"/usr/bin/gmvin", "/usr/bin/gmvin.ini"},
    {"/opt/gmvin/gmvin.exe", "/opt/gmvin/gmvin.ini"},
    {"/opt/gm.vin/decoder", "/opt/gm.vin/decoder.ini"},  // a dot in a folder does not count
    {"/a/b.c.d", "/a/b.c.ini"},                          // the last dot counts
    {"/a/gmvin.", "/a/gmvin.ini"},
    {"gmvin", "gmvin.ini"},
    {"", ""},
#if defined(_WIN32)
    {"C:\\gm.vin\\gmvin.exe", "C:\\gm.vin\\gmvin.ini"},
    {"/a/x.y\\gmvin", "/a/x.y\\gmvin.ini"},  // a backslash ends a folder's name
#else
    {"/a/x.y\\gmvin", "/a/x.ini"},  // a backslash is part of the name
#endif
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecodeTable::pathFor(c.executable), c.table) << c.executable;
  }
}

TEST(DecodeTableTest, ReadsEntriesByTheProfileRules) {
  const DecodeTable table(kFixtures + "/rules.ini");
  const struct {
    const char* section;
    const char* key;
    const char* value;
  } cases[] = {
      {"Rules", "plain", "value"},
      {"RULES", "PLAIN", "value"},  // names match without regard to case
      {"rules", "spaced", "padded value"},
      {"Rules", "dq", "quoted value"},
      {"Rules", "sq", "single"},
      {"Rules", "mixed", "\"not stripped'"},
      {"Rules", "inner", "a \"b\" c"},
      {"Rules", "empty", ""},  // present and empty is not unknown
      {"Rules", "quotes", ""},
      {"Rules", "lower", "first"},  // the first entry of a key wins
      {"Rules", "equals", "a=b"},
      {"Rules", "after", "still in Rules"},  // "[bracket" is no header
      {"Rules", "only", "不明"},             // the repeated section is not searched
      {"Rules", "orphan", "不明"},
      {"Rules", "; indented", "不明"},
      {"Rules", "no equals sign here", "不明"},
      {"Rules", "missing", "不明"},
      {"Rules", "", "不明"},
      {"Missing", "plain", "不明"},
      {"Other", "cr", "lone CR ends lines"},
      {"Last", "noend", "last line without an end"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(table.lookup(c.section, c.key), c.value) << c.section << " / " << c.key;
  }
}

// A table that offers only find(), so that findFirst() is the plain one of every table.
class OnlyFind : public TableLookup {
 public:
  explicit OnlyFind(const TableLookup& table) : table_(table) {}
  std::optional<std::string> find(std::string_view section, std::string_view key) const override {
    return table_.find(section, key);
  }

 private:
  const TableLookup& table_;
};

// findFirst() reads a section once for several keys; it answers as asking find() for each key
// in turn does, whatever order the entries have in the file.
TEST(DecodeTableTest, FindFirstAnswersTheFirstKeyThatIsThereAsFindInTurnDoes) {
  const DecodeTable table = DecodeTable::fromBytes(
      "[s]\nK=plain\nk@1997=first of its key\nK/1G1=maker\nK@1997=second of its key\n"
      "  K@1997/1G1 = \"quoted\"  \n; K@2027=comment\nX=other\n=no key\nK@2010=\n[t]\nK=t\n");
  const OnlyFind plain(table);
  const struct {
    std::vector<std::string_view> keys;
    std::optional<std::size_t> index;
    const char* value;
  } cases[] = {
      {{"K@1997/1G1", "K@1997", "K/1G1", "K"}, 0, "quoted"},  // found last in the file
      {{"K@1997/1G2", "K@1997", "K/1G2", "K"}, 1, "first of its key"},
      {{"K@1998/1G1", "K@1998", "K/1G1", "K"}, 2, "maker"},
      {{"K@1998", "K"}, 1, "plain"},
      {{"K@2027", "k@2010"}, 1, ""},  // a comment is no entry; an empty value is one
      {{"K@1998", "X"}, 1, "other"},  // keys of different first characters
      {{"Y", "", "K"}, 1, "no key"},  // an empty key matches an entry without one
      {{"K@1998/1G1", "K@1998"}, std::nullopt, ""},
      {{}, std::nullopt, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.keys));
    for (const TableLookup* lookup :
         {static_cast<const TableLookup*>(&table), static_cast<const TableLookup*>(&plain)}) {
      const auto found = lookup->findFirst("S", c.keys);
      ASSERT_EQ(found.has_value(), c.index.has_value());
      if (!found) continue;
      EXPECT_EQ(found->index, *c.index);
      EXPECT_EQ(found->value, c.value);
    }
  }
  EXPECT_EQ(table.findFirst("missing", std::vector<std::string_view>{"K"}), std::nullopt);
}

TEST(DecodeTableTest, ReadsEveryEncodingIntoTheSameTexts) {
  for (const char* name : {"utf8.ini", "utf8-bom.ini", "utf16le.ini", "utf16be.ini", "cp932.ini"}) {
    SCOPED_TRACE(name);
    const DecodeTable table(kFixtures + "/" + name);
    EXPECT_EQ(table.lookup("1", "2"), "カナダ");
    EXPECT_EQ(table.lookup("3", "1"), "シボレー ①");  // ー is 81 5B in CP932: "[" as a trail byte
  }
}

// A lookup passes over the lines of other first characters 16 bytes at a time: it gets the lines
// that forEachLine() gives whose first byte is a blank or a wanted one, in order, for any line
// ends, any part of a text, and a stop anywhere.
TEST(TableTextTest, LinesStartingWithAreThoseOfForEachLineThatStartSo) {
  std::mt19937 random(28);
  // A lone CR ("\r" last) in one text of four: the others are read by the 16 bytes.
  const std::string pieces[] = {"\n", "\r\n", " ", "\t", "a", "A", "b", "1", "=", "xyz", "\r"};
  for (int i = 0; i < 4000; ++i) {
    std::string text;
    for (std::size_t n = random() % 120; n > 0; --n)
      text += pieces[random() % (std::size(pieces) - (i % 4 == 0 ? 0 : 1))];
    const bool loneCr = TableText::hasLoneCr(text);
    const std::size_t begin = text.empty() ? 0 : random() % text.size();
    const std::size_t end =
        begin + (text.size() == begin ? 0 : random() % (text.size() - begin + 1));
    const std::string firsts = i % 3 == 0 ? "aA" : i % 3 == 1 ? "1" : "";
    std::vector<std::string_view> lines;
    TableText::forEachLine(text, begin, end, loneCr, [&](std::string_view line) {
      if (!line.empty() &&
          (line[0] == ' ' || line[0] == '\t' || firsts.find(line[0]) != std::string::npos)) {
        lines.push_back(line);
      }
      return true;
    });
    const std::size_t stop = lines.empty() ? 0 : random() % lines.size();  // the last one wanted
    std::vector<std::string_view> got;
    TableText::forEachLineStartingWith(text, begin, end, loneCr, firsts,
                                       [&](std::string_view line) {
                                         got.push_back(line);
                                         return got.size() <= stop;
                                       });
    lines.resize(std::min(lines.size(), stop + 1));
    ASSERT_EQ(got.size(), lines.size()) << ::testing::PrintToString(text);
    for (std::size_t k = 0; k < got.size(); ++k) {
      EXPECT_EQ(got[k].data(), lines[k].data());  // the same lines of the text, not equal ones
      EXPECT_EQ(got[k].size(), lines[k].size());
    }
  }
}

TEST(DecodeTableTest, UsesAtMost2047BytesOfAValueAndNeverSplitsACharacter) {
  const struct {
    std::string value;
    std::size_t kept;
  } cases[] = {
      {std::string(2047, 'a'), 2047},        {std::string(3000, 'a'), 2047},
      {std::string(2046, 'a') + "カ", 2046},  // カ would end at byte 2049
      {std::string(2044, 'a') + "カ", 2047}, {"\"" + std::string(2047, 'a') + "\"", 2047},
  };
  for (const auto& c : cases) {
    const DecodeTable table = DecodeTable::fromBytes("[s]\nk=" + c.value + "\n");
    const std::string got = table.lookup("s", "k");
    EXPECT_EQ(got.size(), c.kept);
    EXPECT_EQ(got, c.value.substr(c.value.front() == '"' ? 1 : 0, c.kept));
  }
}

std::string repeated(std::string_view unit, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i)
    out += unit;
  return out;
}

std::string utf16le(std::string_view ascii) {
  std::string out;
  for (char c : ascii) {
    out += c;
    out += '\0';
  }
  return out;
}

// Lines "k<n>=v" of exactly `bytes` bytes, LF ended (the last one longer where they do not fit).
std::string filler(std::size_t bytes) {
  std::string out;
  for (std::size_t i = 0; out.size() + 20 < bytes; ++i)
    out += "k" + std::to_string(i) + "=v\n";
  out += "pad=" + std::string(bytes - out.size() - 5, 'p') + "\n";
  return out;
}

// Every entry of a table, section by section, in the order of the file.
std::map<std::string, std::vector<std::string>> entriesOf(const DecodeTable& table) {
  std::map<std::string, std::vector<std::string>> entries;
  table.forEachEntry([&](std::string_view section, std::string_view key, std::string_view value) {
    entries[std::string(section)].push_back(std::string(key) + "=" + std::string(value));
  });
  return entries;
}

// A file is read in pieces, and what the pieces tell (UTF-8 or not, where a header starts,
// whether a CR stands alone) is gathered as they come: a table read from a file has the entries
// of the same bytes read whole, whatever falls on the ends of the pieces.
TEST(DecodeTableTest, AFileReadInPiecesHasTheEntriesOfItsBytes) {
  const std::size_t piece = platform::kPieceBytes;
  const std::string head = "[s]\n";
  const std::string bom16 = "\xFF\xFE";
  const struct {
    const char* what;
    std::string bytes;
    std::string k;  // the text of key k in section s
  } cases[] = {
      {"a header across two pieces", filler(piece - 1) + "[s]\nk=x\n", "x"},
      {"a header at a piece's start", filler(piece) + "[s]\nk=x\n", "x"},
      {"CR LF across two pieces", head + filler(piece - 1 - head.size()) + "\r\nk=x\r\n", "x"},
      {"a lone CR ending a piece", head + filler(piece - 1 - head.size()) + "\rk=x\n", "x"},
      {"a lone CR ending the file at a piece's end",
       head + filler(piece - 5 - head.size()) + "k=x\r", "x"},
      {"a lone CR ending a small file", "[s]\nk=x\r", "x"},
      {"a character across two pieces", head + filler(piece - 4 - head.size()) + "k=カナダ\n",
       "カナダ"},
      {"CP932 in the second piece", head + filler(piece) + "k=\x83J\n", "カ"},
      {"a character cut at the end of the file", head + filler(piece) + "k=x\xE3\x82", "x繧"},
      {"a byte-order mark",
       std::string(TextEncoding::kUtf8Mark) + head + filler(2 * piece) + "k=x\n", "x"},
      {"UTF-16", bom16 + utf16le(head + filler(piece) + "k=x\n"), "x"},
      {"an end-of-file mark", head + filler(piece) + "k=x\x1a", "x"},
      {"exactly one piece", head + filler(piece - 4 - head.size()) + "k=x\n", "x"},
      {"exactly two pieces", head + filler(2 * piece - 4 - head.size()) + "k=x\n", "x"},
      {"empty", "", "不明"},
  };
  testing::TempFolder dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(dir.path("t.ini"), std::ios::binary) << c.bytes;
    const DecodeTable read(dir.path("t.ini"));
    const DecodeTable whole = DecodeTable::fromBytes(c.bytes);
    EXPECT_EQ(read.lookup("s", "k"), c.k);
    EXPECT_EQ(read.textSize(), whole.textSize());
    EXPECT_EQ(entriesOf(read), entriesOf(whole));
  }
}

// The limit counts the value's bytes as the file holds them: a CP932 table keeps 1023 double-byte
// characters, as Windows reads it, a UTF-8 table 682 three-byte ones, a UTF-16 table 1023 units.
TEST(DecodeTableTest, TheValueLimitCountsBytesOfTheFilesOwnEncoding) {
  const std::string a = "\xE3\x82\xA2";      // ア in UTF-8
  const std::string halfA = "\xEF\xBD\xB1";  // ｱ (half-width) in UTF-8
  const std::string smile = "\xF0\x9F\x98\x80";
  const std::string bom16 = "\xFF\xFE";
  const struct {
    const char* what;
    std::string file;
    std::string value;
  } cases[] = {
      {"CP932 double-byte", "[s]\r\nk=" + repeated("\x83\x41", 1100) + "\r\n", repeated(a, 1023)},
      {"CP932 odd start", "[s]\r\nk=a" + repeated("\x83\x41", 1100), "a" + repeated(a, 1023)},
      {"CP932 half-width katakana count one", "[s]\nk=\x83\x41" + repeated("\xB1", 3000),
       a + repeated(halfA, 2045)},
      {"CP932 refused bytes count one", "[s]\nk=" + repeated("\x80", 3000),
       repeated("\xEF\xBF\xBD", 2047)},
      {"UTF-8", "[s]\nk=" + repeated(a, 1100), repeated(a, 682)},
      {"UTF-16", bom16 + utf16le("[s]\nk=") + repeated("\xA2\x30", 1100), repeated(a, 1023)},
      {"UTF-16 ASCII", bom16 + utf16le("[s]\nk=" + std::string(3000, 'b')), std::string(1023, 'b')},
      {"UTF-16 beyond U+FFFF",
       bom16 + utf16le("[s]\nk=") + repeated(std::string("\x3D\xD8\x00\xDE", 4), 600),
       repeated(smile, 511)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DecodeTable::fromBytes(c.file).lookup("s", "k"), c.value);
  }
}

// Windows editors may end a file with Ctrl+Z; it is no part of the last value. Elsewhere it is
// data like any other control character.
TEST(DecodeTableTest, ADosEndOfFileMarkEndsTheText) {
  EXPECT_EQ(DecodeTable::fromBytes("[1]\r\n2=Canada\x1a").lookup("1", "2"), "Canada");
  EXPECT_EQ(DecodeTable::fromBytes("[1]\r\n2=Canada\r\n\x1a").lookup("1", "2"), "Canada");
  EXPECT_EQ(DecodeTable::fromBytes("\xFF\xFE" + utf16le("[1]\r\n2=Canada\x1a")).lookup("1", "2"),
            "Canada");
  EXPECT_EQ(DecodeTable::fromBytes("[1]\r\n2=Can\x1a"
                                   "ada\r\n")
                .lookup("1", "2"),
            "Can\x1a"
            "ada");
}

// Line ends of every kind, alone and mixed in one file; a CR inside a value ends its line too.
TEST(DecodeTableTest, LinesEndAtLfCrLfOrCr) {
  for (const std::string file : {"[s]\na=1\nb=2 \nc=3", "[s]\r\na=1\r\nb=2 \r\nc=3\r\n",
                                 "[s]\ra=1\rb=2 \rc=3\r", "[s]\r\na=1\nb=2 \rc=3\r\n"}) {
    SCOPED_TRACE(::testing::PrintToString(file));
    const DecodeTable table = DecodeTable::fromBytes(file);
    EXPECT_EQ(table.lookup("s", "a"), "1");
    EXPECT_EQ(table.lookup("s", "b"), "2");
    EXPECT_EQ(table.lookup("s", "c"), "3");
  }
  EXPECT_EQ(DecodeTable::fromBytes("[s]\r\na=1\rz=2\r\n").lookup("s", "z"), "2");
}

// A lone CP932 lead byte never takes the line end with it, whatever the platform converts with.
TEST(DecodeTableTest, ALoneLeadByteKeepsTheNextLine) {
  const DecodeTable table = DecodeTable::fromBytes("[10]\nV=\x83\nW=1998\n");
  EXPECT_EQ(table.lookup("10", "V"), "\xEF\xBF\xBD");
  EXPECT_EQ(table.lookup("10", "W"), "1998");
}

TEST(DecodeTableTest, PresenceCountsFilesAndSpecialFilesButNotFolders) {
  testing::TempFolder dir;
  const std::string file = dir.path("file.ini");
  std::ofstream(file) << "[1]\n2=x\n";
  ASSERT_TRUE(std::filesystem::create_directory(dir.path("folder.ini")));
#if !defined(_WIN32)
  // Windows has no FIFOs or /dev/zero, and its links need rights a user lacks by default.
  ASSERT_EQ(::symlink(file.c_str(), dir.path("link.ini").c_str()), 0);
  ASSERT_EQ(::symlink(dir.path("folder.ini").c_str(), dir.path("folderlink.ini").c_str()), 0);
  ASSERT_EQ(::symlink(dir.path("nowhere").c_str(), dir.path("dangling.ini").c_str()), 0);
  ASSERT_EQ(::mkfifo(dir.path("fifo.ini").c_str(), 0644), 0);
  ASSERT_EQ(::symlink("/dev/zero", dir.path("zero.ini").c_str()), 0);
#endif

  const struct {
    const char* name;
    bool exists;
    const char* value;  // of [1] 2 once opened
    bool posixOnly;
  } cases[] = {
      {"file.ini", true, "x", false},        {"link.ini", true, "x", true},
      {"folder.ini", false, "不明", false},  {"folderlink.ini", false, "不明", true},
      {"dangling.ini", false, "不明", true}, {"fifo.ini", true, "不明", true},
      {"zero.ini", true, "不明", true},      {"absent.ini", false, "不明", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
#if defined(_WIN32)
    if (c.posixOnly) continue;
#endif
    EXPECT_EQ(DecodeTable::exists(dir.path(c.name)), c.exists);
    // Opening must come back at once, also for a FIFO that no one writes to.
    EXPECT_EQ(DecodeTable(dir.path(c.name)).lookup("1", "2"), c.value);
  }
}

}  // namespace
}  // namespace gmvin
