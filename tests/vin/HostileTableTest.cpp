// Tables that no one would write on purpose: each must give the ordinary outcome (its entries,
// "不明", or the missing-table message) quickly, and never a crash or a hang.
#include <gtest/gtest.h>

#if defined(_WIN32)
#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>
#else
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "DecodeTable.h"
#include "EnterSequence.h"
#include "FakeVinWindow.h"
#include "PositionDecoder.h"
#include "TempFolder.h"

namespace gmvin {
namespace {

const std::string kCar = "2G1FP32K0V2139565";

std::string randomBytes(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes)
    c = static_cast<char>(random());
  return bytes;
}

TEST(HostileTableTest, ContentsGiveTheirEntriesOrUnknown) {
  const std::string tenMegabyteLine(10u << 20, 'x');
  std::string millionSections;
  millionSections.reserve(9u << 20);
  for (int i = 0; i < 1000000; ++i)
    millionSections += "[s" + std::to_string(i) + "]\n";
  millionSections += "[10]\nV=found after a million sections\n";

  const struct {
    const char* what;
    std::string bytes;
    const char* section;
    const char* key;
    std::string expected;
  } cases[] = {
      {"random binary", randomBytes(1 << 16, 1), "10", "V", "不明"},
      {"NUL in a line", std::string("[10]\nV=a\0b\n", 11), "10", "V", std::string("a\0b", 3)},
      {"NUL in a key", std::string("[10]\nV\0=x\nV=y\n", 14), "10", "V", "y"},
      {"NUL in a section name", std::string("[1\0]\nV=x\n[10]\nV=y\n", 18), "10", "V", "y"},
      {"one 10 MB line", "[10]\nV=" + tenMegabyteLine + "\n", "10", "V", std::string(2047, 'x')},
      {"10 MB line before the entry", tenMegabyteLine + "\n[10]\nV=y", "10", "V", "y"},
      {"a value of 100,000 bytes", "[10]\nV=" + std::string(100000, 'v'), "10", "V",
       std::string(2047, 'v')},
      {"a million tiny sections", millionSections, "10", "V", "found after a million sections"},
      {"header without a bracket", "[10\nV=x\n", "10", "V", "不明"},
      {"header without a bracket inside a section", "[10]\n[broken\nV=x\n", "10", "V", "x"},
      {"= with no key", "[10]\n=x\nV=y\n", "10", "V", "y"},
      {"key that is a space", "[10]\n =x\n", "10", " ", "不明"},
      {"key that is [", "[10]\n[=x\n", "10", "[", "x"},
      {"key that is ;", "[10]\n;=x\n", "10", ";", "不明"},  // a comment
      {"key that is =", "[10]\n==x\n", "10", "=", "不明"},  // the key ends at the first "="
      // Not valid UTF-8 as a whole, so the whole file is read as CP932: E3 82 is a kanji there.
      {"mixed UTF-8 and CP932", "[10]\nV=\xE3\x82\xAB\x83J\n", "10", "V", "繧ｫカ"},
      {"invalid CP932", "[10]\nV=\x81\n", "10", "V", "\xEF\xBF\xBD"},
      {"UTF-16 with an odd byte count",
       std::string("\xFF\xFE[\0"
                   "1\0"
                   "0\0]\0\n\0V\0=\0y\0z",
                   19),
       "10", "V", "y\xEF\xBF\xBD"},
      {"UTF-16 byte-order mark alone", "\xFF\xFE", "10", "V", "不明"},
      {"only line ends", std::string(1 << 20, '\n'), "10", "V", "不明"},
      {"only CRs", std::string(1 << 20, '\r'), "10", "V", "不明"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const DecodeTable table = DecodeTable::fromBytes(c.bytes);
    EXPECT_EQ(table.lookup(c.section, c.key), c.expected);
    testing::FakeVinWindow window(kCar);
    PositionDecoder::fill(*Vin::from(kCar), table, window);  // every lookup the decoder makes
    EXPECT_EQ(window.texts["Label_12C"], "139565");
  }
}

class HostileFileTest : public ::testing::Test {
 protected:
  std::string table() const { return dir.path("gmvin.ini"); }
  testing::FakeVinWindow decode() {
    testing::FakeVinWindow window(kCar);
    EnterSequence([this] { return dir.path("gmvin"); }).run(window);
    return window;
  }
  testing::TempFolder dir;
};

TEST_F(HostileFileTest, ReplacedTruncatedOrDeletedBetweenDecodes) {
  std::ofstream(table()) << "[10]\nV=first\n";
  EXPECT_EQ(decode().texts["Label_10C"], "first");

  const std::string other = dir.path("other.ini");
  std::ofstream(other) << "[10]\nV=replaced\n";
  std::filesystem::rename(other, table());
  EXPECT_EQ(decode().texts["Label_10C"], "replaced");

  std::filesystem::resize_file(table(), 0);
  auto window = decode();
  EXPECT_EQ(window.texts["Label_10C"], "不明");
  EXPECT_EQ(window.texts["Label_12C"], "139565");

  window = testing::FakeVinWindow(kCar);
  window.texts["Label_10C"] = "kept";
  std::filesystem::remove(table());
  EnterSequence([this] { return dir.path("gmvin"); }).run(window);
  EXPECT_EQ(window.texts["Label_10C"], "kept");  // nothing else in the window changes
  EXPECT_EQ(window.calls.back(), "message " + std::string(PositionDecoder::kNoTableMessage));
}

TEST_F(HostileFileTest, AFileThatGrowsWhileItIsRead) {
  std::ofstream(table()) << "[10]\nV=before\n";
  std::atomic<bool> stop = false;
  std::thread writer([&] {
    std::ofstream out(table(), std::ios::app);
    for (int i = 0; !stop && i < 200000; ++i)
      out << "[grow" << i << "]\nk=v\n" << std::flush;
  });
  for (int i = 0; i < 20; ++i)
    EXPECT_EQ(decode().texts["Label_10C"], "before");
  stop = true;
  writer.join();
}

// An editor that saves in place empties the file and writes it again; an Enter that reads it
// meanwhile reads a part of it, or nothing, and shows what that part says.
TEST_F(HostileFileTest, AFileRewrittenInPlaceWhileItIsRead) {
  std::string text = "[10]\nV=saved\n[filler]\n";
  while (text.size() < (std::size_t{1} << 20))
    text += "key=a value of the filler section\n";
  std::ofstream(table(), std::ios::binary) << text;
  std::atomic<bool> stop = false;
  std::thread editor([&] {
    for (int i = 0; !stop && i < 2000; ++i) {
      std::ofstream out(table(), std::ios::binary | std::ios::trunc);
      out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
  });
  for (int i = 0; i < 40; ++i) {
    const auto window = decode();
    const std::string year = window.texts.at("Label_10C");
    EXPECT_TRUE(year == "saved" || year == "不明") << year;
    EXPECT_EQ(window.texts.at("Label_12C"), "139565");
  }
  stop = true;
  editor.join();
}

TEST_F(HostileFileTest, UnreadableFileReadsAsEmpty) {
#if defined(_WIN32)
  // A file that another program holds open without sharing is present but cannot be read.
  std::ofstream(table()) << "[10]\nV=locked\n";
  const HANDLE lock =
      ::CreateFileW(std::filesystem::u8path(table()).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  const auto window = decode();
  EXPECT_EQ(window.texts.at("Label_10C"), "不明");
  EXPECT_EQ(window.texts.at("LabelCountry"), "不明");
  ::CloseHandle(lock);
#else
  // Permission bits do not stop root: a table that is present but cannot be opened as a file is
  // made here by naming a socket like it.
  const std::string socketPath = table();
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const auto window = decode();
  EXPECT_EQ(window.texts.at("Label_10C"), "不明");
  EXPECT_EQ(window.texts.at("LabelCountry"), "不明");
  ::close(fd);
#endif
}

// Resident memory in bytes: the working set on Windows, else from /proc/self/statm.
std::size_t residentBytes() {
#if defined(_WIN32)
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  if (!::K32GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters)) return 0;
  return counters.WorkingSetSize;
#else
  std::ifstream statm("/proc/self/statm");
  std::size_t size = 0, resident = 0;
  statm >> size >> resident;
  return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
#endif
}

TEST(EnterMemoryTest, TenThousandDecodesInARowDoNotGrow) {
#if defined(__SANITIZE_ADDRESS__)
  // LeakSanitizer finds a leak of any one decode: a few of them do.
  constexpr int kWarmUp = 10, kDecodes = 100;
#else
  constexpr int kWarmUp = 1000, kDecodes = 10000;
#endif
  // A small table that answers every field of the car, so that each decode makes all its texts;
  // a leak of the file's bytes or of any text shows within the bound as well as with a large one.
  const std::string table = std::string(GMVIN_FIXTURES) + "/decode.ini";
  const EnterSequence enter([&] { return table.substr(0, table.size() - 4); });
  testing::FakeVinWindow window(kCar);
  for (int i = 0; i < kWarmUp; ++i)
    enter.run(window);  // warm up the allocator
  // The table is read and answers.
  ASSERT_EQ(window.texts.at("Label_45C"), "Camaro");
  window.calls.clear();
  const std::size_t before = residentBytes();
  for (int i = 0; i < kDecodes; ++i) {
    enter.run(window);
    window.calls.clear();
  }
  const std::size_t after = residentBytes();
#if defined(__SANITIZE_ADDRESS__)
  // AddressSanitizer holds freed memory back on purpose; LeakSanitizer checks for leaks instead.
  (void)before;
  (void)after;
#else
  EXPECT_LT(after, before + (4u << 20)) << "grew by " << (after - before) << " bytes";
#endif
}

}  // namespace
}  // namespace gmvin
