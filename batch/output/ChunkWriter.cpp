#include "output/ChunkWriter.h"

#include <cerrno>
#include <cstdio>

namespace gmvin {

bool ChunkWriter::write(std::string_view text) {
  if (text.empty() || outcome_.output != RunOutcome::Output::kWritten) return ok();
  if (std::fwrite(text.data(), 1, text.size(), io_.out) != text.size()) failed();
  return ok();
}

bool ChunkWriter::write(const Chunk& chunk) {
  if (chunk.result.records == 0) return ok();
  if (outcome_.records > 0) write(separator_);
  write(chunk.out);
  if (chunk.input->typed && ok() && std::fflush(io_.out) != 0) failed();  // to be seen at once
  outcome_.anyFailed |= chunk.result.anyFailed;
  const std::size_t before = outcome_.records;
  outcome_.records += chunk.result.records;
  if (io_.progress && outcome_.records / kProgressEvery > before / kProgressEvery) {
    io_.progress(outcome_.records / kProgressEvery * kProgressEvery);
  }
  return ok();
}

void ChunkWriter::finish() {
  if (ok() && std::fflush(io_.out) != 0) failed();
}

void ChunkWriter::failed() {
  outcome_.writeError = errno;
  outcome_.output = errno == EPIPE ? RunOutcome::Output::kBrokenPipe : RunOutcome::Output::kFailed;
}

}  // namespace gmvin
