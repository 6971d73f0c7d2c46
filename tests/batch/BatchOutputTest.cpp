// What the batch decoder writes: text that stays valid whatever a line held, lines cut at a
// character boundary, and records from the chunk decoder exactly as one plain decode writes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "DecodeTable.h"
#include "StringInput.h"
#include "TableIndex.h"
#include "TextEncoding.h"
#include "Vin.h"
#include "VinCheck.h"
#include "common/ShownText.h"
#include "decode/BatchDecoder.h"
#include "decode/ChunkDecoder.h"
#include "decode/FieldCache.h"
#include "input/InputSource.h"
#include "input/LineReader.h"
#include "output/Formats.h"

namespace gmvin {
namespace {

const std::string kTricky = std::string(GMVIN_BATCH_FIXTURES) + "/tricky.ini";

TEST(BatchOutputTest, ShownTextIsValidUtf8WithoutControlCharacters) {
  const struct {
    std::string text, shown;
  } cases[] = {
      {"2G1FP32K0V2139565", "2G1FP32K0V2139565"},
      {"SHORT", "SHORT"},
      {"Caf\xC3\xA9", "Caf\xC3\xA9"},  // UTF-8 stays
      {"\x83\x65\x83\x58\x83\x67",
       "\xEF\xBF\xBD"
       "e\xEF\xBF\xBD"
       "X\xEF\xBF\xBD"
       "g"},                           // CP932
      {"Caf\xE9", "Caf\xEF\xBF\xBD"},  // Latin-1
      {"\xE3\x81", "\xEF\xBF\xBD"},    // a character cut short: one U+FFFD
      {std::string("A\0B", 3),
       "A\xE2\x90\x80"
       "B"},  // NUL as U+2400
      {"A\tB\rC\nD",
       "A\xE2\x90\x89"
       "B\xE2\x90\x8D"
       "C\xE2\x90\x8A"
       "D"},
      {"\x1B[31m", "\xE2\x90\x9B[31m"},  // ESC as U+241B
      {"\x7F", "\xE2\x90\xA1"},          // DEL as U+2421
  };
  for (const auto& c : cases) {
    const std::string shown = shownText(c.text);
    EXPECT_EQ(shown, c.shown) << c.text;
    EXPECT_TRUE(TextEncoding::isValidUtf8(shown)) << c.text;
  }
}

// The lines LineReader gives for `bytes`.
std::vector<std::string> linesOf(const std::string& bytes) {
  InputSource source(std::make_unique<testing::StringInput>(bytes));
  LineReader reader(source);
  std::vector<std::string> lines;
  std::string line;
  while (reader.next(line))
    lines.push_back(line);
  return lines;
}

// Lines of every length around the buffer's and the cap's, CR LF, empty lines, no last LF.
std::string linesOfAllLengths() {
  std::mt19937 random(5);
  std::string bytes;
  while (bytes.size() < 300000) {
    const std::size_t kind = random() % 10;
    const std::size_t length = kind == 0   ? LineReader::kMaxLine - 2 + random() % 5
                               : kind == 1 ? random() % 20000
                               : kind == 2 ? 0
                                           : random() % 40;
    bytes += std::string(length, static_cast<char>('A' + random() % 26));
    bytes += kind == 3 ? "\r\n" : "\n";
  }
  return bytes + "last line without LF";
}

TEST(BatchOutputTest, LinesInBulkAreTheLinesOneByOne) {
  const std::string bytes = linesOfAllLengths();
  std::string expected;
  {
    InputSource source(std::make_unique<testing::StringInput>(bytes));
    LineReader reader(source);
    while (reader.appendNext(expected)) {
    }
  }
  // From a file read whole and from a pipe that gives 1000 bytes at a time.
  for (std::size_t piece : {std::string::npos, std::size_t{1000}}) {
    for (std::size_t maxLines : {1, 7, 512}) {
      SCOPED_TRACE(std::to_string(piece) + " bytes a read, " + std::to_string(maxLines) + " lines");
      InputSource source(std::make_unique<testing::StringInput>(bytes, piece));
      LineReader reader(source);
      std::string all, lines;
      const std::size_t maxBytes = 8192;
      while (std::size_t count = reader.appendLines(lines, maxLines, maxBytes)) {
        ASSERT_LE(count, maxLines);
        ASSERT_EQ(static_cast<std::size_t>(std::count(lines.begin(), lines.end(), '\n')), count);
        // No more lines once the bytes are reached: at most one line past them.
        const std::size_t lastStart = lines.rfind('\n', lines.size() - 2) + 1;
        ASSERT_TRUE(lastStart == 0 || lastStart < maxBytes) << lines.size();
        all += lines;
        lines.clear();
      }
      EXPECT_TRUE(all == expected);
    }
  }
}

TEST(BatchOutputTest, LongLinesAreCutBeforeACharacterThatWouldNotFit) {
  const std::size_t max = LineReader::kMaxLine;
  const std::string e = "\xC3\xA9", ji = "\xE5\xAD\x97", emoji = "\xF0\x9F\x9A\x97";
  const struct {
    std::string line;
    std::size_t kept;
  } cases[] = {
      {std::string(max, 'A'), max},
      {std::string(max + 10, 'A'), max},
      {std::string(max - 1, 'A') + e + "B", max - 1},  // é would straddle the cut
      {std::string(max - 2, 'A') + e + "B", max},      // é ends at the cut
      {std::string(max - 2, 'A') + ji + "B", max - 2},
      {std::string(max - 1, 'A') + emoji, max - 1},
      {std::string(max - 3, 'A') + emoji, max - 3},
  };
  for (const auto& c : cases) {
    const auto lines = linesOf(c.line + "\nnext\n");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], c.line.substr(0, c.kept));
    EXPECT_EQ(lines[1], "next");
  }
  // No characters at all: cut anyway.
  EXPECT_EQ(LineReader::cutPoint(std::string(max + 5, '\x80')), max);
  // A last line without its LF counts; an empty stream has no line.
  EXPECT_EQ(linesOf("a\n\nb"), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_TRUE(linesOf("").empty());
}

// Mixed lines: VINs of a few models (so that records repeat and are remembered), VINs with random
// positions 4 to 8 or one other character in a position the fields depend on (position 10 is
// varied apart), check digit failures, lower case, blanks, blank lines and broken lines.
std::string mixedLines(std::size_t count) {
  const char* models[] = {"2G1FP32K0V2139565", "1GCEC14W6TZ228585", "2GCEC19Z0S1245490",
                          "1G8ZF52801Z322733", "W06VR52R6WR227722"};
  const std::string alphabet = "0123456789ABCDEFGHJKLMNPRSTUVWXYZ";
  std::mt19937 random(7);
  std::string lines;
  for (std::size_t i = 0; i < count; ++i) {
    std::string vin = models[random() % std::size(models)];
    for (int p = 11; p < 17; ++p)
      vin[p] = static_cast<char>('0' + random() % 10);
    if (random() % 4 == 0) {
      for (int p = 3; p < 8; ++p)
        vin[p] = alphabet[random() % alphabet.size()];
    } else if (random() % 2 == 0) {  // one of the positions the fields are decoded from
      const int positions[] = {0, 1, 2, 3, 4, 5, 6, 7, 10};
      vin[positions[random() % std::size(positions)]] = alphabet[random() % alphabet.size()];
    }
    if (random() % 3 == 0) vin[9] = alphabet[random() % alphabet.size()];
    vin[8] = VinCheck::expectedCheckCharacter(*Vin::from(vin));
    switch (random() % 12) {
      case 0:
        vin[8] = vin[8] == '1' ? '2' : '1';
        break;
      case 1:
        vin = " " + vin + "\r";
        break;
      case 2:
        vin[0] = static_cast<char>(vin[0] | 0x20);  // lower case for a letter
        break;
      case 3:
        vin = "";
        break;
      case 4:
        vin = vin.substr(0, 16) + "\xE9";
        break;
      case 5:
        vin = vin.substr(0, 10);
        break;
      default:
        break;
    }
    lines += vin + "\n";
  }
  return lines;
}

// A table in which every field tells the positions it was decoded from: each section holds a
// text of its own for every character of the VIN alphabet (every pair in [45]), for the model
// years and makers of mixedLines() too, and one maker's VINs read both years of position 10. A
// record remembered for other positions than its own shows at once.
std::string tellingTable() {
  const std::string alphabet = "0123456789ABCDEFGHJKLMNPRSTUVWXYZ";
  std::string table = "[BOTH_YEARS]\n2GCEC=1\n[VIN_SYSTEM]\n1=car\n2=truck\n";
  for (const char* section :
       {"1",   "2", "3",  "6",  "7",    "8_1",  "8_2",  "8_3",  "8_4",  "8_6", "4_1",
        "4_2", "5", "6B", "7B", "8B_1", "8B_2", "8B_3", "8B_4", "8B_6", "10",  "11"}) {
    table += "[" + std::string(section) + "]\n";
    for (char c : alphabet) {
      for (const std::string qualifier : {"@1997", "@2001/2G1", "/1GCEC", "/W06", "@1995", ""})
        table += c + qualifier + "=" + section + " " + c + qualifier + "\n";
    }
  }
  table += "[45]\n";
  for (char a : alphabet) {
    for (char b : alphabet)
      table += std::string{a, b} + "=45 " + a + b + "\n" + a + b + "@1997=45 " + a + b + " 1997\n";
  }
  return table;
}

TEST(BatchOutputTest, ChunkDecoderWritesWhatOnePlainDecodeWrites) {
  const std::string lines = mixedLines(3000);
  for (const std::string& path : {kTricky, std::string("telling")}) {
    // Indexed, as gmvin-batch reads a table.
    const TableIndex table(path == "telling" ? DecodeTable::fromBytes(tellingTable())
                                             : DecodeTable(path));
    for (auto kind : {OutputFormat::kTsv, OutputFormat::kCsv, OutputFormat::kJsonLines,
                      OutputFormat::kJson, OutputFormat::kText}) {
      SCOPED_TRACE(path + " format " + std::to_string(static_cast<int>(kind)));
      // The plain way: decode and write every line whole.
      const auto format = makeWriter(kind);
      std::string expected;
      std::size_t records = 0;
      std::size_t begin = 0;
      std::string file;
      format->writeFile("vins.txt", file);
      RecordSource source{file, 41};
      const BatchDecoder decoder(table);
      BatchRecord record;
      while (begin < lines.size()) {
        const std::size_t end = lines.find('\n', begin);
        if (decoder.decode(std::string_view(lines).substr(begin, end - begin), record)) {
          if (records++ > 0) expected += format->separator();
          format->write(record, source, expected);
        }
        begin = end + 1;
        ++source.line;
      }
      // A small memory for remembered records, so that it fills and keeps no more.
      FieldCache cache(16 << 10);
      ChunkDecoder chunks(table, *format, cache);
      std::string out;
      InputLayout input;
      input.name = "vins.txt";
      const ChunkResult result = chunks.decode(lines, input, 41, out);
      EXPECT_EQ(result.records, records);
      EXPECT_TRUE(result.anyFailed);
      // Reported by the first line that differs: the whole output is large.
      std::size_t same = 0;
      while (same < out.size() && same < expected.size() && out[same] == expected[same])
        ++same;
      const std::size_t lineStart = expected.rfind('\n', same) + 1;
      EXPECT_EQ(out.substr(lineStart, 400), expected.substr(lineStart, 400));
      EXPECT_EQ(out.size(), expected.size());
    }
  }
}

}  // namespace
}  // namespace gmvin
