// The batch decoder in-process: records per second of one worker, without reading and writing.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "DecodeTable.h"
#include "TableIndex.h"
#include "Vin.h"
#include "VinCheck.h"
#include "decode/ChunkDecoder.h"
#include "decode/FieldCache.h"
#include "output/Formats.h"

namespace {

using namespace gmvin;

const std::string kShipped = GMVIN_SHIPPED_TABLE;

// Realistic VINs: real GM VINs with random serial numbers, a tenth with a wrong check digit. When
// `varied`, positions 4 to 8 are random too, so that hardly two VINs share their fields.
std::string makeLines(std::size_t count, bool varied) {
  const char* models[] = {"2G1FP32K0V2139565", "1GCEC14W6TZ228585", "2GCEC19Z0S1245490",
                          "1GCHK29U11E231511", "1G8ZF52801Z322733", "1G1JC1440PZ215164",
                          "1GNEK13RXVJ409373", "1GTGK13U83F214071", "2GCEC13C981202392",
                          "3GNFK16387G115163", "W06VR52R6WR227722"};
  const std::string alphabet = "0123456789ABCDEFGHJKLMNPRSTUVWXYZ";
  std::mt19937 random(1);
  std::string lines;
  for (std::size_t i = 0; i < count; ++i) {
    std::string vin = models[random() % std::size(models)];
    for (int p = 11; p < 17; ++p)
      vin[p] = static_cast<char>('0' + random() % 10);
    if (varied) {
      for (int p = 3; p < 8; ++p)
        vin[p] = alphabet[random() % alphabet.size()];
    }
    vin[8] = VinCheck::expectedCheckCharacter(*Vin::from(vin));
    if (random() % 10 == 0) vin[8] = vin[8] == '1' ? '2' : '1';
    lines += vin + "\n";
  }
  return lines;
}

// One worker's chunks: decode and format 4096 lines per iteration, as gmvin-batch does. The
// varied lines are decoded anew each time: the cache keeps none of them, as it would keep none
// of a list that does not repeat.
void chunks(benchmark::State& state, OutputFormat kind, bool varied) {
  const TableIndex table{DecodeTable(kShipped)};
  FieldCache cache(varied ? 0 : std::size_t{16} << 20);
  const auto writer = makeWriter(kind);
  ChunkDecoder decoder(table, *writer, cache);
  const std::string lines = makeLines(4096, varied);
  std::string out;
  InputLayout input;
  input.name = "vins.txt";
  for (auto _ : state) {
    out.clear();
    benchmark::DoNotOptimize(decoder.decode(lines, input, 1, out));
  }
  state.SetItemsProcessed(state.iterations() * 4096);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(out.size()));
}

void BM_BatchTsv(benchmark::State& state) {
  chunks(state, OutputFormat::kTsv, false);
}
void BM_BatchCsv(benchmark::State& state) {
  chunks(state, OutputFormat::kCsv, false);
}
void BM_BatchJson(benchmark::State& state) {
  chunks(state, OutputFormat::kJson, false);
}
// Every VIN of another body and engine: the records are decoded and formatted anew each time.
void BM_BatchTsvVaried(benchmark::State& state) {
  chunks(state, OutputFormat::kTsv, true);
}
void BM_BatchCsvVaried(benchmark::State& state) {
  chunks(state, OutputFormat::kCsv, true);
}
BENCHMARK(BM_BatchTsv);
BENCHMARK(BM_BatchCsv);
BENCHMARK(BM_BatchJson);
BENCHMARK(BM_BatchTsvVaried);
BENCHMARK(BM_BatchCsvVaried);

}  // namespace
