#include "platform/Env.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "TempFolder.h"

namespace gmvin::platform {
namespace {

TEST(EnvTest, ExecutablePathNamesTheRunningTestProgram) {
  const std::filesystem::path self = std::filesystem::u8path(executablePath());
  EXPECT_TRUE(self.is_absolute()) << self;
  EXPECT_EQ(self.stem(), "vin_tests");
  EXPECT_EQ(presence(executablePath()), Presence::kRegular);
}

TEST(EnvTest, ReadsAtMostTheLimit) {
  testing::TempFolder dir;
  std::ofstream(dir.path("t.ini"), std::ios::binary) << "[1]\r\n2=x";
  EXPECT_EQ(tryReadFile(dir.path("t.ini"), 100).bytes.view(), "[1]\r\n2=x");
  EXPECT_EQ(tryReadFile(dir.path("t.ini"), 4).bytes.view(), "[1]\r");
  EXPECT_EQ(tryReadFile(dir.path("t.ini"), 0).bytes.view(), "");
  EXPECT_EQ(tryReadFile(dir.path(), 100).bytes.view(), "");  // a folder
  EXPECT_EQ(tryReadFile(dir.path("absent.ini"), 100).bytes.view(), "");
  EXPECT_EQ(presence(dir.path()), Presence::kMissing);
}

// The bytes come in pieces, each call with every byte so far; a file that another program
// shortens between two pieces ends there, with a problem that says so; one deleted meanwhile is
// read whole (the file stays while it is open); an empty file is read without a piece.
TEST(EnvTest, ReadsInPiecesAndTellsOfAFileShortenedMeanwhile) {
  testing::TempFolder dir;
  const std::string path = dir.path("t.ini");
  std::string text;
  for (std::size_t i = 0; text.size() < 3 * kPieceBytes + 100; ++i)
    text += "k" + std::to_string(i) + "=v\n";
  const struct {
    const char* what;
    void (*meanwhile)(const std::string& path);
    std::size_t size;  // of what is read
    std::string problem;
  } cases[] = {
    {"left alone", [](const std::string&) {}, text.size(), ""},
    {"shortened",
     [](const std::string& p) { std::filesystem::resize_file(std::filesystem::u8path(p), 10); },
     kPieceBytes, kShortened},
    {"emptied",
     [](const std::string& p) { std::filesystem::resize_file(std::filesystem::u8path(p), 0); },
     kPieceBytes, kShortened},
#if !defined(_WIN32)  // Windows deletes a file only once no program holds it open
    {"deleted", [](const std::string& p) { std::filesystem::remove(std::filesystem::u8path(p)); },
     text.size(), ""},
#endif
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(path, std::ios::binary) << text;
    std::vector<std::size_t> sizes;
    const FileContents contents = tryReadFile(path, 1 << 20, [&](std::string_view soFar) {
      EXPECT_EQ(soFar, std::string_view(text).substr(0, soFar.size()));
      if (sizes.empty()) c.meanwhile(path);
      sizes.push_back(soFar.size());
    });
    EXPECT_EQ(contents.bytes.view(), std::string_view(text).substr(0, c.size));
    EXPECT_EQ(contents.problem, c.problem);
    EXPECT_FALSE(contents.cut);
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(sizes.front(), kPieceBytes);
    EXPECT_EQ(sizes.back(), c.size);
  }
  std::ofstream(path, std::ios::binary).close();
  int pieces = 0;
  const FileContents empty = tryReadFile(path, 100, [&](std::string_view) { ++pieces; });
  EXPECT_TRUE(empty.bytes.empty());
  EXPECT_EQ(empty.problem, "");
  EXPECT_EQ(pieces, 0);
}

#if !defined(_WIN32)
// A file whose size at opening is 0 is read as empty, whatever reading would bring: the files of
// /proc have their text made as they are read.
TEST(EnvTest, ReadsNoMoreThanTheSizeAtOpening) {
  ASSERT_EQ(presence("/proc/self/status"), Presence::kRegular);
  EXPECT_EQ(tryReadFile("/proc/self/status", 1 << 20).bytes.view(), "");
}
#endif

// Every byte of a large buffer is its own, at sizes about those where it takes large pages (a
// mapping cut wrong at either end shows as a fault or a neighbour's bytes), from either kind of
// pages, and a move hands the bytes over; a file of megabytes reads whole into either.
TEST(EnvTest, LargeBuffersHoldEveryByteOfTheirSize) {
  constexpr std::size_t kMiB = std::size_t{1} << 20;
  const std::size_t sizes[] = {0, 1, 4095, 2 * kMiB - 1, 2 * kMiB, 2 * kMiB + 1, 5 * kMiB + 3};
  const auto fill = [](std::size_t i, std::size_t size) { return static_cast<char>(i * 7 + size); };
  for (const LargeBuffer::Pages pages :
       {LargeBuffer::Pages::kLarge, LargeBuffer::Pages::kAllocator}) {
    std::vector<LargeBuffer> buffers;
    for (const std::size_t size : sizes) {
      LargeBuffer buffer(size, pages);
      ASSERT_EQ(buffer.size(), size);
      for (std::size_t i = 0; i < size; ++i)
        buffer.data()[i] = fill(i, size);
      buffers.push_back(std::move(buffer));
      EXPECT_EQ(buffer.data(), nullptr);
    }
    LargeBuffer moved;
    moved = std::move(buffers[4]);
    buffers[4] = std::move(moved);
    for (std::size_t b = 0; b < buffers.size(); ++b) {
      ASSERT_EQ(buffers[b].size(), sizes[b]);
      std::size_t wrong = 0;
      for (std::size_t i = 0; i < sizes[b]; ++i)
        wrong += buffers[b].data()[i] != fill(i, sizes[b]);
      EXPECT_EQ(wrong, 0u) << sizes[b];
    }
  }
  testing::TempFolder dir;
  std::string text;
  for (std::size_t i = 0; text.size() < 3 * kMiB; ++i)
    text += "[s" + std::to_string(i) + "]\nk=" + std::to_string(i * i) + "\n";
  std::ofstream(dir.path("big.ini"), std::ios::binary) << text;
  for (const LargeBuffer::Pages pages :
       {LargeBuffer::Pages::kLarge, LargeBuffer::Pages::kAllocator})
    EXPECT_TRUE(tryReadFile(dir.path("big.ini"), 256 * kMiB, nullptr, pages).bytes.view() == text);
}

TEST(EnvTest, PathSeparatorsAreThoseOfTheSystem) {
#if defined(_WIN32)
  EXPECT_EQ(pathSeparators(), "\\/");
#else
  EXPECT_EQ(pathSeparators(), "/");
#endif
}

}  // namespace
}  // namespace gmvin::platform
