// gmvin-batch: decodes lists of VINs with gmvin's decode table, without a window.
#include <getopt.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "BatchRun.h"
#include "common/Messages.h"
#include "output/Formats.h"
#include "program/BatchPlatform.h"
#include "program/BatchTable.h"
#include "program/CheckTable.h"
#include "program/OutputFile.h"

namespace platform = gmvin::BatchPlatform;

namespace {

using gmvin::BatchRun;
using gmvin::OutputFormat;
using gmvin::Messages::N_;
using gmvin::Messages::text;
using gmvin::Messages::tr;

constexpr const char* kUsage = N_(
    "Usage: gmvin-batch [OPTION]... [FILE]...\n"
    "Decodes the VINs in the FILEs (standard input without FILEs, and for \"-\") with gmvin's\n"
    "decode table and writes one record per VIN: where it came from, whether its check digit\n"
    "fits, and the window's fields. A FILE is a list of VINs, one a line, or with --vin-column a\n"
    "sheet (CSV or TSV) whose other columns are kept beside the decode; in UTF-8, UTF-16 or\n"
    "Shift-JIS (CP932).\n"
    "\n"
    "  -o, --output FILE     write to FILE, which is replaced only once the run has written it\n"
    "                        whole (default: standard output)\n"
    "      --format FORMAT   tsv (default), csv, jsonl (JSON Lines), json (one JSON array) or\n"
    "                        text (the window's record)\n"
    "      --excel           a CSV that Excel opens right: UTF-8 with a byte-order mark\n"
    "      --vin-column COLUMN  read the FILEs as sheets: the VIN is in the COLUMN that the\n"
    "                        header names, or in column number COLUMN (from 1)\n"
    "      --header          a header line of the column names first (the default for tsv, csv)\n"
    "      --no-header       no header line\n"
    "      --table FILE      the decode table (default: gmvin.ini beside this program)\n"
    "      --explain         with --format jsonl or json: each record says under \"explain\"\n"
    "                        which section, key and line of the table answered each field\n"
    "      --check-table     check the table for what an edit got wrong instead of decoding:\n"
    "                        one finding a line, as FILE:LINE: message\n"
    "  -j, --jobs N          decode on N threads (default: every core; at most 64); the output\n"
    "                        is the same for any N\n"
    "  -h, --help            this text\n"
    "  -V, --version         the version\n"
    "\n"
    "Examples:\n"
    "  gmvin-batch vins.txt                                 TSV on the screen\n"
    "  gmvin-batch --excel -o decoded.csv --vin-column VIN fleet.csv\n"
    "                                                       fleet.csv decoded for Excel\n"
    "  gmvin-batch --format jsonl vins.txt | jq .model_year\n"
    "  gmvin-batch --format csv --no-header -j 4 --table my.ini big.txt > decoded.csv\n"
    "  gmvin-batch --format text --header --vin-column 2 fleet.tsv\n"
    "  gmvin-batch --format jsonl --explain vins.txt          where each field's text came from\n"
    "  gmvin-batch --check-table --table my.ini\n"
    "\n"
    "Exit status: 0 when every VIN passed the check, 1 when some did not, 2 on a usage error, a\n"
    "decode table that cannot be read, an input file that cannot be read, an output that cannot\n"
    "be written or a run that had to stop, 141 when the reader of the output went away. With\n"
    "--check-table: 0 when nothing was found, 1 with findings, 2 when the table cannot be read.\n"
    "\n"
    "Messages are in Japanese when the user's language is Japanese (LANGUAGE, LC_ALL,\n"
    "LC_MESSAGES or LANG; on Windows the display language), in English otherwise; the records\n"
    "are the same in every language.\n");

// What a person who started gmvin-batch.exe from Explorer sees in its console window.
// Lines fit a console of 80 columns (a Japanese character takes two).
constexpr const char* kStartedFromExplorer =
    N_("gmvin-batch is a program for the command prompt or PowerShell.\n"
       "It decodes a file that lists VINs and writes the results. Examples:\n"
       "\n"
       "  gmvin-batch list.txt --excel -o decoded.csv\n"
       "  gmvin-batch fleet.csv --vin-column VIN --excel -o decoded.csv\n"
       "  gmvin-batch --help      (how to use it)\n"
       "\n"
       "To look up one VIN at a time on the screen, open gmvin.exe.\n");
constexpr const char* kPressAKey = N_("\nPress any key to close this window.\n");

void error(const std::string& message) {
  platform::showError("gmvin-batch: " + message + "\n");
}

int usageError(const std::string& message) {
  error(message + "\n" + std::string(tr("Try 'gmvin-batch --help' for more information.")));
  return 2;
}

// The long options, and for those without a short form their codes beyond any character.
enum : int { kFormat = 256, kExcel, kVinColumn, kHeader, kNoHeader, kTable, kExplain, kCheckTable };
constexpr option kOptions[] = {
    {"output", required_argument, nullptr, 'o'},
    {"format", required_argument, nullptr, kFormat},
    {"excel", no_argument, nullptr, kExcel},
    {"vin-column", required_argument, nullptr, kVinColumn},
    {"header", no_argument, nullptr, kHeader},
    {"no-header", no_argument, nullptr, kNoHeader},
    {"table", required_argument, nullptr, kTable},
    {"explain", no_argument, nullptr, kExplain},
    {"check-table", no_argument, nullptr, kCheckTable},
    {"jobs", required_argument, nullptr, 'j'},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {nullptr, 0, nullptr, 0},
};

// The run's settings from the command line.
struct Settings {
  BatchRun::Options options;
  std::string table, output;
  std::vector<std::string> inputs;
  bool excel = false, formatGiven = false, explain = false, checkTable = false;
  int header = -1;  // -1: the format's default
};

bool parseJobs(const std::string& value, unsigned& jobs) {
  const auto [end, problem] = std::from_chars(value.data(), value.data() + value.size(), jobs);
  if (problem == std::errc::result_out_of_range && end == value.data() + value.size()) {
    jobs = BatchRun::kMaxJobs;
    return true;
  }
  return problem == std::errc() && end == value.data() + value.size() && jobs > 0;
}

// Reads the command line into `settings`; answers -1 to go on, or the exit status.
int parse(std::vector<std::string>& args, Settings& settings) {
  std::vector<char*> argv;
  for (std::string& arg : args)
    argv.push_back(arg.data());
  argv.push_back(nullptr);
  opterr = 0;  // the messages are ours
  const int argc = static_cast<int>(args.size());
  for (int c; (c = getopt_long(argc, argv.data(), ":o:j:hV", kOptions, nullptr)) != -1;) {
    const std::string value = optarg ? optarg : "";
    switch (c) {
      case 'o':
        settings.output = value;
        break;
      case kFormat:
        if (!gmvin::parseFormat(value, settings.options.kind)) {
          return usageError(text("unknown format '%s' (tsv, csv, jsonl, json or text)", {value}));
        }
        settings.formatGiven = true;
        break;
      case kExcel:
        settings.excel = true;
        break;
      case kVinColumn: {
        gmvin::InputLayout::VinColumn column;
        const auto [end, problem] =
            std::from_chars(value.data(), value.data() + value.size(), column.number);
        if (problem != std::errc() || end != value.data() + value.size()) column = {value, 0};
        if (column.number == 0 && column.name.empty()) {
          return usageError(
              std::string(tr("--vin-column needs a column's name or its number from 1")));
        }
        settings.options.vinColumn = column;
        break;
      }
      case kHeader:
        settings.header = 1;
        break;
      case kNoHeader:
        settings.header = 0;
        break;
      case kTable:
        settings.table = value;
        break;
      case kExplain:
        settings.explain = true;
        break;
      case kCheckTable:
        settings.checkTable = true;
        break;
      case 'j':
        if (!parseJobs(value, settings.options.jobs)) {
          return usageError(text("--jobs needs a whole number from 1 on, not '%s'", {value}));
        }
        settings.options.jobs = std::min(settings.options.jobs, BatchRun::kMaxJobs);
        break;
      case 'h':
        std::fputs(std::string(tr(kUsage)).c_str(), stdout);
        return 0;
      case 'V':
        std::printf("gmvin-batch %s\n", GMVIN_VERSION);
        return 0;
      case ':':
        return usageError(text("%s needs a value", {argv[optind - 1]}));
      default:
        return usageError(
            text("unknown option '%s'", {optopt ? "-" + std::string(1, static_cast<char>(optopt))
                                                : std::string(argv[optind - 1])}));
    }
  }
  settings.inputs.assign(argv.begin() + optind, argv.end() - 1);
  return -1;
}

}  // namespace

int main(int argc, char* argv[]) {
  platform::prepareStreams();
  gmvin::Messages::use(platform::userLanguage());
  std::vector<std::string> args = platform::arguments(argc, argv);
  // Started from Explorer, the program has a console window of its own, which closes with it.
  const bool ownConsole = platform::consoleIsItsOwn();
  if (ownConsole && args.size() <= 1) {
    platform::showError(std::string(tr(kStartedFromExplorer)) + std::string(tr(kPressAKey)));
    platform::waitForKey();
    return 0;
  }
  Settings settings;
  settings.options.jobs = std::min(platform::usableCores(), BatchRun::kMaxJobs);
  if (const int status = parse(args, settings); status >= 0) return status;
  BatchRun::Options& options = settings.options;
  std::string tablePath = settings.table;
  if (tablePath.empty()) tablePath = platform::programFolder() + "gmvin.ini";
  if (settings.checkTable) {
    if (!settings.inputs.empty()) {
      return usageError(std::string(tr("--check-table checks the table and reads no FILE")));
    }
    // With -o, the findings go to that file, put in place once written whole.
    gmvin::OutputFile findings;
    if (!settings.output.empty() && !findings.open(settings.output)) {
      error(text("cannot write %s: %s",
                 {settings.output, gmvin::Messages::systemReason(findings.error())}));
      return 2;
    }
    int status =
        gmvin::checkTable(tablePath, settings.output.empty() ? stdout : findings.stream(), error);
    if (!settings.output.empty()) {
      if (status == 2) {
        findings.discard();
      } else if (!findings.commit()) {
        error(text("cannot write %s: %s",
                   {settings.output, gmvin::Messages::systemReason(findings.error())}));
        status = 2;
      }
    }
    if (ownConsole) {
      platform::showError(std::string(tr(kPressAKey)));
      platform::waitForKey();
    }
    return status;
  }
#ifdef GMVIN_FIXED_FIELDS  // the benchmark's floor (see RunOptions::fixedFields)
  options.fixedFields = true;
#endif
  if (settings.excel) {
    if (settings.formatGiven && options.kind != OutputFormat::kCsv) {
      return usageError(std::string(tr("--excel writes CSV, not another --format")));
    }
    options.kind = OutputFormat::kExcelCsv;
  }
  const bool delimited = options.kind == OutputFormat::kTsv || options.kind == OutputFormat::kCsv ||
                         options.kind == OutputFormat::kExcelCsv;
  if (settings.explain && options.kind != OutputFormat::kJsonLines &&
      options.kind != OutputFormat::kJson) {
    return usageError(std::string(tr("--explain needs --format jsonl or json")));
  }
  options.header = settings.header != 0 && delimited;
  options.sameColumns = delimited;
  const bool typed = settings.inputs.empty() && platform::stdinIsTerminal();
  if (settings.inputs.empty()) settings.inputs.push_back("-");

  const gmvin::BatchTable decodeTable =
      gmvin::BatchTable::load(tablePath, settings.explain, settings.options.jobs);
  if (!decodeTable.index) {
    error(decodeTable.error);
    return 2;
  }
  if (!decodeTable.warning.empty()) error(decodeTable.warning);
  options.explain = decodeTable.lines.get();
  if (typed) {
    error(text("reading VINs typed here, one a line, until %s ('gmvin-batch --help' tells more)",
               {tr(platform::endOfInputKeys())}));
  }

  gmvin::OutputFile output;
  if (!settings.output.empty() && !output.open(settings.output)) {
    error(text("cannot write %s: %s",
               {settings.output, gmvin::Messages::systemReason(output.error())}));
    return 2;
  }
  BatchRun::Io io;
  io.out = settings.output.empty() ? stdout : output.stream();
  io.open = platform::openInput;
  io.message = error;
  const bool progress = platform::stderrIsTerminal();
  if (progress) {
    io.progress = [](std::size_t records) {
      platform::showError("\rgmvin-batch: " + text("%s VINs", {std::to_string(records)}));
    };
  }
  const BatchRun::Outcome outcome = BatchRun::run(*decodeTable.index, options, settings.inputs, io);
  if (progress && outcome.records >= 1000000) platform::showError("\n");

  // The exit status, from what happened; a file given with -o takes the place of the old one
  // only after a run that read every input and wrote every record.
  const std::string target =
      settings.output.empty() ? std::string(tr("the output")) : settings.output;
  int status = outcome.inputError || outcome.stopped ? 2 : outcome.anyFailed ? 1 : 0;
  switch (outcome.output) {
    case BatchRun::Outcome::Output::kWritten:
      break;
    case BatchRun::Outcome::Output::kBrokenPipe:
      status = 141;  // as if ended by SIGPIPE, quietly: whoever read the output has gone
      break;
    case BatchRun::Outcome::Output::kFailed:
      error(
          text("cannot write %s: %s", {target, gmvin::Messages::systemReason(outcome.writeError)}));
      status = 2;
      break;
  }
  if (!settings.output.empty()) {
    if (status == 2 || status == 141) {
      output.discard();
      if (outcome.output == BatchRun::Outcome::Output::kWritten) {
        error(text("%s is left as it was: the run did not finish", {settings.output}));
      }
    } else if (!output.commit()) {
      error(text("cannot write %s: %s",
                 {settings.output, gmvin::Messages::systemReason(output.error())}));
      status = 2;
    }
  }
  if (ownConsole) {
    platform::showError(std::string(tr(kPressAKey)));
    platform::waitForKey();
  }
  return status;
}
