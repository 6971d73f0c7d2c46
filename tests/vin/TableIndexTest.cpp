// The index must answer every lookup exactly as the table it was built from: the same value, the
// same "missing", for any section name and key text, on real tables and on hostile ones.
#include "TableIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "DecodeTable.h"
#include "KeyForm.h"
#include "KeyQualifiers.h"
#include "TextEncoding.h"

namespace gmvin {
namespace {

std::string fileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
    s.remove_suffix(1);
  return s;
}

std::string flippedCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
    else if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

struct Query {
  std::string section, key;
};

// Calls `visit(line)` for every line of `text`, naively split at CR and LF.
template <typename Visit>
void forEachLine(const std::string& text, Visit visit) {
  std::size_t begin = 0;
  while (begin <= text.size()) {
    std::size_t end = text.find_first_of("\r\n", begin);
    if (end == std::string::npos) end = text.size();
    visit(std::string_view(text).substr(begin, end - begin));
    begin = end + 1;
  }
}

// The name of the section that `line` opens, read naively; nothing if it opens none.
std::optional<std::string_view> headerName(std::string_view line) {
  const std::size_t open = line.find('['), close = line.find(']');
  if (open == std::string_view::npos || close == std::string_view::npos || open > close) {
    return std::nullopt;
  }
  return line.substr(open + 1, close - open - 1);
}

// Lookups that a table's own text suggests, read naively (not by the reader's rules): every
// key-like text before an "=" in the section named last before it, in the first section and in
// a section of no such name; raw, trimmed, in the other letter case, one byte short and one
// byte long; and every section-like name with the keys of the decoder. Of a table of more than
// kAllKeyLines, the keys of about kKeyLines lines of each section, spread over it: the reader
// scans a section for each lookup, so that all of a large table would take minutes, and the lines
// of a large section cost the most.
std::vector<Query> queriesOf(const std::string& bytes) {
  constexpr std::size_t kAllKeyLines = 1000, kKeyLines = 16;
  const std::string text = TextEncoding::decode(std::string(bytes)).utf8;
  std::map<std::string, std::size_t> keyLines;  // of each section name
  std::string section;
  forEachLine(text, [&](std::string_view line) {
    if (const std::optional<std::string_view> name = headerName(line))
      section = std::string(trimmed(*name));
    if (line.find('=') != std::string_view::npos) ++keyLines[section];
  });
  std::size_t all = 0;
  for (const auto& [name, count] : keyLines)
    all += count;
  std::map<std::string, std::size_t> seen;  // key lines of each section name so far
  std::vector<Query> queries;
  std::string first;
  section.clear();
  forEachLine(text, [&](std::string_view line) {
    if (const std::optional<std::string_view> name = headerName(line)) {
      section = std::string(trimmed(*name));
      if (first.empty()) first = section;
      for (const std::string& s : {std::string(*name), section, flippedCase(section)}) {
        for (const char* key : {"V", "1", "FP", "K@V", "", "v"})
          queries.push_back({s, key});
      }
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return;
    const std::size_t stride =
        all <= kAllKeyLines ? 1 : std::max<std::size_t>(1, keyLines[section] / kKeyLines);
    if (seen[section]++ % stride != 0) return;
    const std::string raw(line.substr(0, equals)), key(trimmed(raw));
    const std::vector<std::string> keys = {
        raw,       key,       flippedCase(key), key.empty() ? key : key.substr(0, key.size() - 1),
        key + "x", key + " ",
    };
    for (const std::string& k : keys) {
      for (const std::string& s : {section, flippedCase(section), first, std::string("nowhere")})
        queries.push_back({s, k});
    }
  });
  return queries;
}

// Compares `index` with `table` (the table itself, or an index built otherwise) on every lookup
// of queriesOf(bytes); answers how many found a value, so that a test can tell that it asked
// about entries and not only about missing ones.
std::size_t expectSameAnswersAs(const std::string& what, const std::string& bytes,
                                const TableLookup& table, const TableLookup& index) {
  std::size_t found = 0;
  const std::vector<Query> queries = queriesOf(bytes);
  for (const Query& q : queries) {
    const std::optional<std::string> expected = table.find(q.section, q.key);
    found += expected.has_value();
    EXPECT_EQ(index.find(q.section, q.key), expected)
        << what << ": [" << q.section << "] " << q.key;
  }
  // The keys of several lookups in a row asked at once, as the decoder asks a key with its model
  // year and maker first: the first that the section holds, by the table's own one pass.
  const auto expectSameFirst = [&](const std::string& section,
                                   const std::optional<TableLookup::Found>& expected,
                                   const std::optional<TableLookup::Found>& answer) {
    EXPECT_EQ(answer.has_value(), expected.has_value()) << what << ": [" << section << "]";
    if (answer && expected) {
      EXPECT_EQ(answer->index, expected->index) << what << ": [" << section << "]";
      EXPECT_EQ(answer->value, expected->value) << what << ": [" << section << "]";
    }
  };
  for (std::size_t at = 0; at < queries.size(); at += 3) {
    std::vector<std::string_view> keys;
    for (std::size_t i = at; i < queries.size() && i < at + 8; ++i)
      keys.push_back(queries[i].key);
    const std::string& section = queries[at].section;
    expectSameFirst(section, table.findFirst(section, keys), index.findFirst(section, keys));
  }
  // And as the decoder asks them: a key's base for VINs that its own start and years reach
  // (in either letter case) and for others; the key itself, which holds "@" or "/" with more.
  for (std::size_t at = 0; at < queries.size(); at += 3) {
    const Query& q = queries[at];
    const KeyForm::Key own = KeyForm::parse(q.key).key;
    const std::string start = std::string(own.start) + "12ABCDE";
    std::string concrete = start;  // a VIN's character for a "?" of position 4
    if (KeyForm::shapeOf(own.start).anyFourth) concrete[KeyForm::kAnyFourthAt] = 'K';
    const std::optional<int> years[] = {own.hasYears() ? own.firstYear : 2009,
                                        own.hasYears() ? own.lastYear : 1997, std::nullopt};
    for (const std::string& vinStart :
         {start, flippedCase(start), concrete, std::string("1G1AB12")}) {
      const KeyQualifiers qualifiers(vinStart);
      for (const std::optional<int>& year : years) {
        for (const std::string& key : {std::string(own.base), q.key}) {
          const std::optional<TableLookup::Found> expected =
              table.findQualified(q.section, key, qualifiers, year);
          expectSameFirst(q.section, expected,
                          index.findQualified(q.section, key, qualifiers, year));
          // The same answer as a view (into `scratch` for a key that holds a qualifier only).
          std::string scratch;
          std::optional<TableLookup::FoundText> text =
              index.findQualifiedText(q.section, key, qualifiers, year, scratch);
          std::optional<TableLookup::Found> viewed;
          if (text) viewed = TableLookup::Found{text->index, std::string(text->value)};
          expectSameFirst(q.section, expected, viewed);
        }
      }
    }
  }
  return found;
}

// Compares the index with the table as expectSameAnswersAs() does, and the index built on three
// threads (a section of more than a sixth of the table read in pieces that share its keys' bases)
// with the one built on one.
std::size_t expectSameAnswers(const std::string& what, const std::string& bytes) {
  const DecodeTable table = DecodeTable::fromBytes(bytes);
  const TableIndex index(table), onThreads(table, 3);
  EXPECT_EQ(index.sectionCount(), table.sectionCount()) << what;
  EXPECT_EQ(onThreads.sectionCount(), table.sectionCount()) << what;
  EXPECT_EQ(onThreads.entryCount(), index.entryCount()) << what;
  expectSameAnswersAs(what + " (3 threads)", bytes, index, onThreads);
  return expectSameAnswersAs(what, bytes, table, index);
}

TEST(TableIndexTest, AnswersAsTheTableForEveryKeyOfRealTables) {
  EXPECT_GT(expectSameAnswers("shipped", fileBytes(GMVIN_SHIPPED_TABLE)), 1500u);
  for (const auto& entry : std::filesystem::directory_iterator(GMVIN_FIXTURES)) {
    if (entry.path().extension() != ".ini") continue;
    EXPECT_GT(expectSameAnswers(entry.path().filename().string(), fileBytes(entry.path())), 0u)
        << entry.path();
  }
}

TEST(TableIndexTest, AnswersAsTheTableForHostileTables) {
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"no section", "V=1\nK=2\n"},
      {"entries before the first section", "V=before\n[10]\nV=after\n"},
      {"repeated section, other case", "[ab]\nK=first\n[AB]\nK=second\nL=only second\n"},
      {"repeated key, other case", "[10]\nv=lower\nV=upper\n"},
      {"empty section name", "[]\nK=x\n[ ]\nL=y\n"},
      {"blanks everywhere", " \t[ 10 ]\t\n\t V \t=\t \"quoted\" \t\n"},
      {"quotes", "[q]\na=\"x\"\nb='y'\nc=\"z'\nd=\"\ne=''\nf=\"\"\"\n"},
      {"comments", "[10]\n;V=comment\n  ;W=comment\nX=;not a comment\n"},
      {"no equals", "[10]\nV\nW =\n"},
      {"lines end in CR alone", "[10]\rV=cr\rW=cr\r"},
      {"mixed line ends", "[10]\r\nV=crlf\rW=cr\nX=lf\r\n[11]\rY=y"},
      {"header after text on its line", "[10]\nV=[11]\n x [11]\nW=w\n"},
      {"header with text after it", "[10] trailing\nV=v\n[11]]\nW=w\n"},
      {"Ctrl+Z at the end", "[10]\nV=last\x1a\x1a"},
      {"Ctrl+Z inside",
       "[10]\nV=a\x1a"
       "b\nW=c\n"},
      {"NUL bytes", std::string("[1\0]\nV\0=x\nV=y\n[10]\nV=a\0b\n", 26)},
      {"key of any length", "[45]\nFP@2009/1G1/FP=long key\n" + std::string(300, 'k') + "=x\n"},
      {"value past the limit", "[10]\nV=" + std::string(3000, 'v') + "\n"},
      {"CP932 value past the limit", "[10]\nV=" + std::string(2046, 'a') + "\x8A\xBF" +
                                         "\nW=" + std::string(1000, '\x82') + "\n"},
      {"UTF-8 value past the limit", "[10]\nV=" + std::string(2046, 'a') + "\xE5\xAD\x97\n"},
      {"UTF-16 LE", std::string("\xFF\xFE[\0"
                                "1\0"
                                "0\0]\0\n\0V\0=\0y\0",
                                18)},
      {"UTF-16 BE past the limit",
       [] {
         std::string s = "\xFE\xFF";
         for (char c : "[10]\nV=" + std::string(1500, 'u')) {
           s += '\0';
           s += c;
         }
         return s;
       }()},
      {"UTF-8 with a BOM", "\xEF\xBB\xBF[10]\nV=bom\n"},
      {"a broken header", "[10\nV=x\n[11]\n[broken\nW=w\n"},
      {"equals in key position", "[10]\n==x\n= y\n"},
  };
  for (const auto& c : cases)
    expectSameAnswers(c.what, c.bytes);
}

// Random tables from pieces that the reader's rules treat each in their own way.
TEST(TableIndexTest, AnswersAsTheTableForRandomTables) {
  const std::vector<std::string> pieces = {
      "[10]",     "[10",
      "[ 10 ]",   "[Ab]",
      "[aB]",     "[]",
      " [x] y",   "V",
      "v",        "K@V",
      "FP",       "V@1985/1GB?4",
      "/1gb?",    "?",
      " ",        "\t",
      "=",        "==",
      ";",        "\"",
      "'",        "\r",
      "\n",       "\r\n",
      "\x1a",     std::string(1, '\0'),
      "\x82\xA0", "\xE5\xAD\x97",
      "\xFF",     "x",
      "1",        "@",
      "[",        "]",
      "value",    std::string(40, 'w'),
  };
  std::mt19937 random(11);
  std::size_t found = 0;
  for (int n = 0; n < 400; ++n) {
    std::string bytes;
    const int count = 1 + static_cast<int>(random() % 80);
    for (int i = 0; i < count; ++i)
      bytes += pieces[random() % pieces.size()];
    if (n % 50 == 0) bytes = "\xFF\xFE" + bytes;  // read as UTF-16, odd bytes and all
    found += expectSameAnswers("random table " + std::to_string(n), bytes);
  }
  EXPECT_GT(found, 500u);
}

// Compares the table's findQualified() with the index's for every base of `bases`, VIN start of
// `vinStarts` and model year of `years` in every section of `sections`; answers how many found a
// value. Keys of one first character but of other bases, other starts and faulty qualifiers are
// what the table's scan passes over early: the index reads every key in full.
std::size_t expectSameQualifiedAnswers(const std::string& what, const std::string& bytes,
                                       const std::vector<std::string>& sections,
                                       const std::vector<std::string>& bases,
                                       const std::vector<std::string>& vinStarts,
                                       const std::vector<std::optional<int>>& years) {
  const DecodeTable table = DecodeTable::fromBytes(bytes);
  const TableIndex index(table);
  std::size_t found = 0;
  for (const std::string& section : sections) {
    for (const std::string& base : bases) {
      for (const std::string& vinStart : vinStarts) {
        const KeyQualifiers qualifiers(vinStart);
        for (const std::optional<int>& year : years) {
          const std::optional<TableLookup::Found> expected =
              index.findQualified(section, base, qualifiers, year);
          const std::optional<TableLookup::Found> answer =
              table.findQualified(section, base, qualifiers, year);
          found += expected.has_value();
          const std::string where = what + ": [" + section + "] " + base + " of " + vinStart +
                                    " in " + (year ? std::to_string(*year) : "no year");
          EXPECT_EQ(answer.has_value(), expected.has_value()) << where;
          if (answer && expected) {
            EXPECT_EQ(answer->index, expected->index) << where;
            EXPECT_EQ(answer->value, expected->value) << where;
          }
        }
      }
    }
  }
  return found;
}

// Starts that differ from one another in position 4 alone ("?"'s own among them), and others.
const std::vector<std::string> kTruckStarts = {"1GCEC14", "1gcec14", "1GCEK19", "2GCEC19",
                                               "1G1AB12", "1GC",     "1GCX@09", "1GCKC14",
                                               "1GC?C14", "1GCZC"};
const std::vector<std::optional<int>> kYears = {2000, 2009, 1988, std::nullopt};

// Keys of many starts, years and faulty qualifiers under one first character, as a truck's
// sections hold them, each case against the keys it could be mistaken for.
TEST(TableIndexTest, AnswersQualifiedLookupsAsTheTable) {
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"starts", "[5]\nC/1GCEK=k\nC/1GCEC=c\nC/1GC=gc\nC/2GC=2\nC=plain\n"},
      {"years and starts",
       "[5]\nC@2000/1GCEC14=y7\nC@1999-2001/1GCEC=span\nC@2000=y\nC@1988-1998/1GCEC14=old\n"
       "C/1GCEC14=nov\n"},
      {"faulty qualifiers",
       "[5]\nC@209=short year\nC/1G=short start\nC@2009/1GCX@=trailing\nC/1GCEC14X=long start\n"
       "C@2009-2001=reversed\nC@20O9=letter\nC@0000=zero\nC//1GC=two slashes\nC@2000@2001=two\n"
       "C/1GCX@09=start with at\n"},
      {"other bases of the first character",
       "[5]\nCK/1GCEC=ck\nCK=ck\nC1/1GC=c1\nCX@2000=cx\nC=c\n"},
      {"mixed case", "[5]\nc/1gcec14=lower\nC@2000/1GcEc=mixed\nc=plain lower\n[7b]\n4@2000=4\n"},
      {"blanks around keys",
       "[5]\n  C/1GCEC14 = padded\n\tC@2000\t=tab\nC /1GC=inner blank\nC@2000 /1GC=inner\n"
       " C = plain\n"},
      {"CR LF", "[5]\r\nC/1GCEC14=crlf\r\nC@2000=year\r\nC=plain\r\n"},
      {"lone CR", "[5]\rC/1GCEC14=cr\rC=plain\r"},
      {"duplicate keys",
       "[5]\nC/1GCEC=first\nc/1gcec=second\nC@2000=first year\nC@2000=second year\nC=first\n"
       "C=second\n"},
      {"no equals and comments", "[5]\nC/1GCEC14\n;C/1GCEC14=comment\nC@2000 x\nC=plain\n"},
      {"equals in the start", "[5]\nC/1GC=EC14=odd\nC/1G=C=odder\n"},
      {"any position 4",
       "[5]\nC/1GC?C=any5\nC/1GCEC=exact5\nC/1GC?C14=any7\nC@2000/1GC?C1=any6 of 2000\n"
       "C@1999-2001/1GC?C1=any6 span\nC/1GCE=four\nc/1gc?k19=any7 lower\n"},
      {"any position 4 alone", "[5]\nC@1988-1998/1GC?C14=old\nC/1GC?C=any5\nC=plain\n"},
      {"misplaced any",
       "[5]\nC/1GC?=four\nC/1G?EC=third\nC/1GCE?=fifth\nC/1GC??=two\n"
       "C/?GCEC=first\nC@2000/1GC?C14?=eight\nC=plain\n"},
  };
  std::size_t found = 0;
  for (const auto& c : cases) {
    found += expectSameQualifiedAnswers(c.what, c.bytes, {"5", "7B", "none"},
                                        {"C", "c", "CK", "4", "C1"}, kTruckStarts, kYears);
  }
  EXPECT_GT(found, 100u);
}

TEST(TableIndexTest, AnswersQualifiedLookupsAsTheTableForRandomTables) {
  const std::vector<std::string> bases = {"C", "c", "CK", "C1", "4", "K"};
  const std::vector<std::string> years = {"",           "",           "@2000", "@2009",
                                          "@1988-1998", "@1999-2001", "@209",  "@2009-2001",
                                          "@20O9",      "@2000x",     "@2000-"};
  const std::vector<std::string> starts = {
      "",         "",         "/1GC",     "/1gc",     "/1GCE",     "/1GCEC", "/1GCEC1",
      "/1GCEC14", "/1GCEK19", "/2GC",     "/1G",      "/1GCEC14X", "/1GCX@", "/",
      "/1GC/1",   "/1GC?C",   "/1gc?c1",  "/1GC?C14", "/1GC?K19",  "/1GC?",  "/1G?EC",
      "/1GCE?",   "/?GCEC",   "/1GC?C1?", "/1GC??C14"};
  const std::vector<std::string> blanks = {"", "", " ", "\t", "  "};
  const std::vector<std::string> ends = {"\n", "\n", "\r\n", "\r"};
  std::mt19937 random(28);
  const auto any = [&](const std::vector<std::string>& from) {
    return from[random() % from.size()];
  };
  std::size_t found = 0;
  for (int n = 0; n < 300; ++n) {
    const std::string end = any(ends);
    std::string bytes = "[5]" + end;
    const int count = 1 + static_cast<int>(random() % 60);
    for (int i = 0; i < count; ++i) {
      switch (random() % 20) {
        case 0:
          bytes += "[7B]" + end;
          break;
        case 1:
          bytes += ";" + any(bases) + "=comment" + end;
          break;
        case 2:
          bytes += any(bases) + any(starts) + end;  // no "="
          break;
        default:
          bytes += any(blanks) + any(bases) + any(years) + any(starts) + any(blanks) + "=" +
                   any(blanks) + "v" + std::to_string(i) + any(blanks) + end;
      }
      if (random() % 40 == 0) bytes += end == "\r" ? "\n" : "\r";  // mixed line ends
    }
    found += expectSameQualifiedAnswers("random table " + std::to_string(n), bytes, {"5", "7b"},
                                        bases, kTruckStarts, kYears);
  }
  EXPECT_GT(found, 1000u);
}

TEST(TableIndexTest, GrowsToManyKeysAndSections) {
  std::string bytes;
  for (int s = 0; s < 300; ++s) {
    bytes += "[s" + std::to_string(s) + "]\n";
    for (int k = 0; k < 200; ++k)
      bytes += "k" + std::to_string(k) + "=" + std::to_string(s * 1000 + k) + "\n";
  }
  const DecodeTable table = DecodeTable::fromBytes(bytes);
  for (const unsigned threads : {1u, 8u}) {
    const TableIndex index(table, threads);
    EXPECT_EQ(index.entryCount(), 60000u) << threads;
    for (int s = 0; s < 300; s += 7) {
      for (int k = 0; k < 200; k += 3) {
        const std::string section = "S" + std::to_string(s), key = "K" + std::to_string(k);
        ASSERT_EQ(index.find(section, key), std::to_string(s * 1000 + k)) << section << key;
      }
    }
    EXPECT_EQ(index.find("s1", "k200"), std::nullopt);
    EXPECT_EQ(index.find("s300", "k1"), std::nullopt);
  }
}

TEST(TableIndexTest, OutlivesTheTableItWasBuiltFrom) {
  std::optional<TableIndex> index;
  {
    const DecodeTable table = DecodeTable::fromBytes("[10]\nV=1997\n");
    index.emplace(table);
  }
  EXPECT_EQ(index->find("10", "v"), "1997");
}

}  // namespace
}  // namespace gmvin
