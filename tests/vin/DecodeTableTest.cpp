#include "DecodeTable.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "TempFolder.h"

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

TEST(DecodeTableTest, ReadsEveryEncodingIntoTheSameTexts) {
  for (const char* name : {"utf8.ini", "utf8-bom.ini", "utf16le.ini", "utf16be.ini", "cp932.ini"}) {
    SCOPED_TRACE(name);
    const DecodeTable table(kFixtures + "/" + name);
    EXPECT_EQ(table.lookup("1", "2"), "カナダ");
    EXPECT_EQ(table.lookup("3", "1"), "シボレー ①");  // ー is 81 5B in CP932: "[" as a trail byte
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

TEST(DecodeTableTest, PresenceCountsFilesAndSpecialFilesButNotFolders) {
  testing::TempFolder dir;
  const std::string file = dir.path("file.ini");
  std::ofstream(file) << "[1]\n2=x\n";
  ASSERT_EQ(::mkdir(dir.path("folder.ini").c_str(), 0755), 0);
  ASSERT_EQ(::symlink(file.c_str(), dir.path("link.ini").c_str()), 0);
  ASSERT_EQ(::symlink(dir.path("folder.ini").c_str(), dir.path("folderlink.ini").c_str()), 0);
  ASSERT_EQ(::symlink(dir.path("nowhere").c_str(), dir.path("dangling.ini").c_str()), 0);
  ASSERT_EQ(::mkfifo(dir.path("fifo.ini").c_str(), 0644), 0);
  ASSERT_EQ(::symlink("/dev/zero", dir.path("zero.ini").c_str()), 0);

  const struct {
    const char* name;
    bool exists;
    const char* value;  // of [1] 2 once opened
  } cases[] = {
      {"file.ini", true, "x"},         {"link.ini", true, "x"},
      {"folder.ini", false, "不明"},   {"folderlink.ini", false, "不明"},
      {"dangling.ini", false, "不明"}, {"fifo.ini", true, "不明"},
      {"zero.ini", true, "不明"},      {"absent.ini", false, "不明"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DecodeTable::exists(dir.path(c.name)), c.exists);
    // Opening must come back at once, also for a FIFO that no one writes to.
    EXPECT_EQ(DecodeTable(dir.path(c.name)).lookup("1", "2"), c.value);
  }
}

TEST(DecodeTableTest, ReleaseForgetsTheFile) {
  DecodeTable table(kFixtures + "/rules.ini");
  table.release();
  EXPECT_EQ(table.lookup("Rules", "plain"), "不明");
}

}  // namespace
}  // namespace gmvin
