// Where the time goes: the check and one whole Enter sequence against tables of several sizes
// (the batch decoder's figures are in BatchBench.cpp).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "DecodeTable.h"
#include "EnterSequence.h"
#include "FakeVinWindow.h"
#include "PositionDecoder.h"
#include "TableIndex.h"
#include "Vin.h"
#include "VinCheck.h"

namespace {

using namespace gmvin;

const std::string kShipped = GMVIN_SHIPPED_TABLE;

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The shipped table followed by filler sections until it holds about `bytes` bytes; the real
// sections come last, so that every byte before them is read on the way.
std::string makeTable(std::size_t bytes, const std::string& folder) {
  const std::string shipped = readFile(kShipped);
  std::string text;
  text.reserve(bytes + shipped.size());
  for (int section = 0; text.size() + shipped.size() < bytes; ++section) {
    text += "[FILLER" + std::to_string(section) + "]\n";
    for (char key = 'A'; key <= 'Z'; ++key) {
      text += key;
      text += "=a description of some length for this filler entry\n";
    }
  }
  text += shipped;
  const std::string path = folder + "/gmvin.ini";
  std::ofstream(path, std::ios::binary) << text;
  return folder + "/gmvin";
}

std::string tempFolder() {
  char pattern[] = "/tmp/gmvin-bench-XXXXXX";
  return mkdtemp(pattern);
}

// Realistic VINs: real GM VINs with random serial numbers, a tenth with a wrong check digit.
std::vector<std::string> makeVins(std::size_t count) {
  const char* models[] = {"2G1FP32K0V2139565", "1GCEC14W6TZ228585", "2GCEC19Z0S1245490",
                          "1GCHK29U11E231511", "1G8ZF52801Z322733", "1G1JC1440PZ215164",
                          "1GNEK13RXVJ409373", "1GTGK13U83F214071", "2GCEC13C981202392",
                          "3GNFK16387G115163", "W06VR52R6WR227722"};
  std::mt19937 random(1);
  std::vector<std::string> vins;
  for (std::size_t i = 0; i < count; ++i) {
    std::string vin = models[random() % std::size(models)];
    for (int p = 11; p < 17; ++p)
      vin[p] = static_cast<char>('0' + random() % 10);
    vin[8] = VinCheck::expectedCheckCharacter(*Vin::from(vin));
    if (random() % 10 == 0) vin[8] = vin[8] == '1' ? '2' : '1';
    vins.push_back(vin);
  }
  return vins;
}

// The check over 1024 VINs per iteration; the time per VIN is the time divided by 1024.
void BM_Check(benchmark::State& state) {
  const auto vins = makeVins(1024);
  for (auto _ : state) {
    int passed = 0;
    for (const std::string& vin : vins)
      passed += VinCheck::passes(vin);
    benchmark::DoNotOptimize(passed);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(vins.size()));
}
BENCHMARK(BM_Check);

// One Enter: the check, presence, open (read and convert the whole file), 24 lookups, release.
void BM_Enter(benchmark::State& state) {
  const std::size_t bytes = static_cast<std::size_t>(state.range(0));
  const std::string folder = tempFolder();
  const std::string executable =
      bytes == 0 ? kShipped.substr(0, kShipped.size() - 4) : makeTable(bytes, folder);
  const EnterSequence enter([&] { return executable; });
  testing::FakeVinWindow window("2G1FP32K0V2139565", testing::FakeVinWindow::Calls::kIgnore);
  for (auto _ : state)
    enter.run(window);
  state.SetLabel(bytes == 0 ? "shipped table" : std::to_string(bytes >> 20) + " MB table");
  std::remove((folder + "/gmvin.ini").c_str());
  std::remove(folder.c_str());
}
BENCHMARK(BM_Enter)->Arg(0)->Arg(1 << 20)->Arg(10 << 20)->Arg(20 << 20)->Unit(
    benchmark::kMicrosecond);

// One Enter of a truck's VIN (the 2000 Silverado 1500) with the shipped table: a truck's lookups
// go over the largest sections, most of the table, where a car's go over a sixth of it.
void BM_EnterTruck(benchmark::State& state) {
  const EnterSequence enter([&] { return kShipped.substr(0, kShipped.size() - 4); });
  testing::FakeVinWindow window("1GCEC14V2YZ250338", testing::FakeVinWindow::Calls::kIgnore);
  for (auto _ : state)
    enter.run(window);
  state.SetLabel("shipped table");
}
BENCHMARK(BM_EnterTruck)->Unit(benchmark::kMicrosecond);

// What an Enter would cost with the lookups answered by a TableIndex built from the table read
// afresh, as the window reads it at every Enter: read, index, decode. Beside BM_Enter, it says
// whether the window would gain by the index.
void BM_EnterIndexed(benchmark::State& state) {
  const std::size_t bytes = static_cast<std::size_t>(state.range(0));
  const std::string folder = tempFolder();
  const std::string path =
      (bytes == 0 ? kShipped.substr(0, kShipped.size() - 4) : makeTable(bytes, folder)) + ".ini";
  const Vin vin = *Vin::from("2G1FP32K0V2139565");
  testing::FakeVinWindow window("2G1FP32K0V2139565", testing::FakeVinWindow::Calls::kIgnore);
  for (auto _ : state) {
    const DecodeTable table(path);
    const TableIndex index(table);
    PositionDecoder::fill(vin, index, window);
  }
  state.SetLabel(bytes == 0 ? "shipped table" : std::to_string(bytes >> 20) + " MB table");
  std::remove((folder + "/gmvin.ini").c_str());
  std::remove(folder.c_str());
}
BENCHMARK(BM_EnterIndexed)
    ->Arg(0)
    ->Arg(1 << 20)
    ->Arg(10 << 20)
    ->Arg(20 << 20)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
