// gmvin-batch: decodes a list of VINs with gmvin's decode table, without a window.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BatchDecoder.h"
#include "BatchPlatform.h"
#include "DecodeTable.h"
#include "LineReader.h"
#include "RecordFormat.h"

namespace {

using gmvin::BatchDecoder;
using gmvin::BatchRecord;
using gmvin::RecordFormat;

constexpr const char* kUsage =
    "Usage: gmvin-batch [--table FILE] [--format tsv|csv|json|text] [--header|--no-header]\n"
    "                   [FILE ...]\n"
    "Decodes the VINs in the FILEs (or standard input, also for \"-\"), one per line, with\n"
    "gmvin's decode table, and writes one record per VIN to standard output.\n"
    "\n"
    "  --table FILE   the decode table (default: gmvin.ini beside this program)\n"
    "  --format KIND  tsv (default), csv, json (JSON Lines) or text (the window's record)\n"
    "  --header       a header line first (the default for tsv and csv)\n"
    "  --no-header    no header line\n"
    "  --help         this text\n"
    "  --version      the version\n"
    "\n"
    "Blanks around a VIN are dropped and letters upper-cased; blank lines are skipped.\n"
    "Exit status: 0 when every VIN passed the check, 1 when some did not, 2 on a usage error,\n"
    "a missing table or an unreadable input file.\n";

// Output in large blocks.
class Output {
 public:
  ~Output() { flush(); }
  std::string& buffer() { return buffer_; }
  void maybeFlush() {
    if (buffer_.size() >= (1u << 16)) flush();
  }
  void flush() {
    if (!buffer_.empty() &&
        std::fwrite(buffer_.data(), 1, buffer_.size(), stdout) != buffer_.size()) {
      failed_ = true;
    }
    buffer_.clear();
  }
  bool failed() { return failed_ || std::fflush(stdout) != 0; }

 private:
  std::string buffer_;
  bool failed_ = false;
};

int usageError(const std::string& message) {
  std::fprintf(stderr, "gmvin-batch: %s\n%s", message.c_str(),
               "Try 'gmvin-batch --help' for more information.\n");
  return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
  gmvin::BatchPlatform::prepareStreams();
  const std::vector<std::string> args = gmvin::BatchPlatform::arguments(argc, argv);
  std::string tablePath;
  RecordFormat::Kind kind = RecordFormat::Kind::kTsv;
  int header = -1;  // -1: the format's default
  std::vector<std::string> inputs;
  bool onlyFiles = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (onlyFiles || arg == "-" || arg.empty() || arg[0] != '-') {
      inputs.push_back(arg);
    } else if (arg == "--") {
      onlyFiles = true;
    } else if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (arg == "--version") {
      std::printf("gmvin-batch %s\n", GMVIN_VERSION);
      return 0;
    } else if (arg == "--header") {
      header = 1;
    } else if (arg == "--no-header") {
      header = 0;
    } else if (arg == "--table" || arg == "--format" || arg.rfind("--table=", 0) == 0 ||
               arg.rfind("--format=", 0) == 0) {
      std::string value;
      const auto equals = arg.find('=');
      if (equals != std::string::npos) {
        value = arg.substr(equals + 1);
      } else if (i + 1 < args.size()) {
        value = args[++i];
      } else {
        return usageError(arg + " needs a value");
      }
      if (arg.rfind("--table", 0) == 0) {
        tablePath = value;
      } else if (!RecordFormat::parse(value, kind)) {
        return usageError("unknown format '" + value + "' (tsv, csv, json or text)");
      }
    } else {
      return usageError("unknown option '" + arg + "'");
    }
  }
  if (inputs.empty()) inputs.push_back("-");

  if (tablePath.empty()) {
    tablePath = gmvin::BatchPlatform::programFolder() + "gmvin.ini";
  }
  if (!gmvin::DecodeTable::exists(tablePath)) {
    std::fprintf(stderr, "gmvin-batch: no decode table at %s (Iniファイルがありません)\n",
                 tablePath.c_str());
    return 2;
  }
  const gmvin::DecodeTable table(tablePath);
  const BatchDecoder decoder(table);
  RecordFormat format(kind);
  Output out;
  if (header != 0 && (kind == RecordFormat::Kind::kTsv || kind == RecordFormat::Kind::kCsv)) {
    format.header(out.buffer());
  }

  const bool progress = gmvin::BatchPlatform::stderrIsTerminal();
  std::size_t count = 0;
  bool anyFailed = false;
  bool inputError = false;
  std::string line;
  BatchRecord record;
  for (const std::string& input : inputs) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(nullptr, std::fclose);
    std::FILE* stream = stdin;
    if (input != "-") {
      file.reset(gmvin::BatchPlatform::openInput(input));
      if (!file) {
        std::fprintf(stderr, "gmvin-batch: cannot read %s: %s\n", input.c_str(),
                     std::strerror(errno));
        inputError = true;
        continue;
      }
      stream = file.get();
    }
    gmvin::LineReader reader(stream);
    while (reader.next(line)) {
      if (!decoder.decode(line, record)) continue;
      anyFailed |= record.status != BatchRecord::Status::kOk;
      format.write(record, out.buffer());
      out.maybeFlush();
      if (progress && ++count % 1000000 == 0) {
        std::fprintf(stderr, "\rgmvin-batch: %zu VINs", count);
      }
    }
    if (reader.failed()) {
      std::fprintf(stderr, "gmvin-batch: error reading %s\n", input.c_str());
      inputError = true;
    }
  }
  if (progress && count >= 1000000) std::fputc('\n', stderr);
  out.flush();
  if (out.failed()) {
    std::fprintf(stderr, "gmvin-batch: cannot write the output\n");
    return 2;
  }
  return inputError ? 2 : anyFailed ? 1 : 0;
}
