#include "input/ChunkReader.h"

#include <cerrno>
#include <cstring>

#include "VinText.h"
#include "common/Messages.h"
#include "common/ShownText.h"

namespace gmvin {

bool ChunkReader::fill(Chunk& chunk) {
  chunk.lines.clear();
  std::size_t count = 0;
  while (count < chunkLines_ && chunk.lines.size() < chunkBytes_) {
    if (!reader_ && !openNext()) break;
    if (count == 0) {
      chunk.input = input_;
      chunk.firstLine = hasPending_ ? 1 : linesRead_ + 1;
    }
    if (hasPending_) {
      chunk.lines += pending_;
      hasPending_ = false;
    } else if (input_->separator == 0 && !input_->typed) {
      // A list of VINs: as many lines at once as the chunk takes, or as have come.
      const std::size_t lines = reader_->appendLines(chunk.lines, chunkLines_ - count, chunkBytes_);
      if (lines == 0) {
        closeCurrent();
        if (count > 0) break;
        continue;
      }
      count += lines;
      linesRead_ += lines;
      break;
    } else if (!appendRecord(chunk.lines)) {
      closeCurrent();
      if (count > 0) break;  // a chunk never spans two inputs
      continue;
    }
    ++count;
    if (input_->typed) break;  // to be decoded now, not once the chunk is full
  }
  return count > 0;
}

bool ChunkReader::openNext() {
  while (next_ < inputs_.size()) {
    const std::string& name = inputs_[next_++];
    std::unique_ptr<ByteInput> bytes = io_.open(name);
    if (!bytes) {
      io_.message(Messages::text("cannot read %s: %s", {name, Messages::systemReason(errno)}));
      inputError_ = true;
      continue;
    }
    source_ = std::make_unique<InputSource>(std::move(bytes));
    reader_ = std::make_unique<LineReader>(
        *source_, vinColumn_ ? CsvRecord::kMaxRecord : LineReader::kMaxLine);
    input_ = std::make_shared<InputLayout>();
    input_->name = shownText(name);
    input_->typed = source_->isTerminal();
    linesRead_ = 0;
    if (start()) return true;
    inputError_ = true;
    closeCurrent();
  }
  return false;
}

bool ChunkReader::start() {
  pending_.clear();
  hasPending_ = false;
  if (!vinColumn_) {
    if (appendRecord(pending_)) {
      hasPending_ = true;
      const std::string_view line = VinText::trim(pending_);
      if (line.find_first_of(",\t") != std::string_view::npos) {
        io_.message(Messages::text(
            "%s looks like a sheet (commas or tabs in its first line): name its VIN column with "
            "--vin-column",
            {input_->name}));
      }
    }
    if (!first_) first_ = input_;
    return true;
  }
  // The separator, from the first line, tells how the rest of the first record is cut.
  if (!reader_->appendNext(pending_)) return true;  // an empty sheet: no records
  ++linesRead_;
  input_->separator = pending_.find('\t') != std::string::npos ? '\t' : ',';
  continueRecord(pending_, 0);
  std::string problem;
  switch (input_->readFirst(pending_, *vinColumn_, problem)) {
    case InputLayout::First::kRefused:
      io_.message(problem);
      return false;
    case InputLayout::First::kRecord:
      hasPending_ = true;
      break;
    case InputLayout::First::kHeader:
      break;
  }
  if (!first_) {
    first_ = input_;
  } else if (sameColumns_ && !first_->sameColumns(*input_)) {
    io_.message(Messages::text("%s has other columns than %s: decode it in a run of its own",
                               {input_->name, first_->name}));
    return false;
  }
  return true;
}

bool ChunkReader::appendRecord(std::string& lines) {
  const std::size_t start = lines.size();
  if (!reader_->appendNext(lines)) return false;
  ++linesRead_;
  if (input_->separator != 0) continueRecord(lines, start);
  return true;
}

void ChunkReader::continueRecord(std::string& lines, std::size_t start) {
  CsvRecord record(input_->separator);
  std::size_t from = start;
  while (record.goesOnAfter(std::string_view(lines).substr(from))) {
    from = lines.size();
    if (!reader_->appendNext(lines)) break;
    ++linesRead_;
  }
}

void ChunkReader::closeCurrent() {
  if (source_ && source_->failed()) {
    io_.message(Messages::text("cannot read %s: %s",
                               {input_->name, Messages::systemReason(source_->error())}));
    inputError_ = true;
  }
  reader_.reset();
  source_.reset();
  hasPending_ = false;
}

}  // namespace gmvin
