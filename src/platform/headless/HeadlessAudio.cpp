/*
 * Turns virtual time into 16-bit stereo samples, which go to a WAV file, to memory, to both or to
 * neither. AdvanceTo does the work on the caller's thread, and frames_ is both the position
 * reached and the source of the sizes in the header. The header is written once on opening and
 * again in the destructor, when the length is known.
 */
#include "platform/headless/HeadlessAudio.h"

#include <algorithm>
#include <cstring>

namespace sce {

namespace {

void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
void Put16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}

}  // namespace

HeadlessAudio::HeadlessAudio(int rate, std::string wavPath)
    : rate_(rate > 0 ? rate : kDefaultRate), path_(std::move(wavPath)) {
  if (!path_.empty()) {
    file_ = std::fopen(path_.c_str(), "wb");
    ok_ = file_ != nullptr;
    if (file_) WriteHeader();
  }
}

HeadlessAudio::~HeadlessAudio() {
  Stop();
  if (file_) {
    // By now frames_ is final, so this second header carries the real sizes.
    WriteHeader();
    if (std::fclose(file_) != 0) ok_ = false;
  }
}

void HeadlessAudio::WriteHeader() {
  // Sizes are patched in at the end; a run that dies early still leaves a header a player can read.
  uint64_t dataBytes = std::min<uint64_t>(frames_ * 4, 0xFFFFFFFFull - 36);
  uint8_t h[44];
  std::memcpy(h, "RIFF", 4);
  // The RIFF size leaves out its first 8 bytes: one second at 44100 Hz is 176400 data bytes, so
  // 176436 here.
  Put32(h + 4, uint32_t(36 + dataBytes));
  std::memcpy(h + 8, "WAVEfmt ", 8);
  Put32(h + 16, 16);
  Put16(h + 20, 1);
  Put16(h + 22, 2);
  Put32(h + 24, uint32_t(rate_));
  Put32(h + 28, uint32_t(rate_) * 4);
  Put16(h + 32, 4);
  Put16(h + 34, 16);
  std::memcpy(h + 36, "data", 4);
  Put32(h + 40, uint32_t(dataBytes));
  long at = std::ftell(file_);
  std::fseek(file_, 0, SEEK_SET);
  if (std::fwrite(h, 1, 44, file_) != 44) ok_ = false;
  // On the first call at is 0 and the position stays at 44, where the samples begin; on the last
  // one it goes back to the end.
  if (at > 44) std::fseek(file_, at, SEEK_SET);
}

bool HeadlessAudio::Start(AudioSource* source) {
  source_ = source;
  return true;
}

void HeadlessAudio::Stop() { source_ = nullptr; }

void HeadlessAudio::AdvanceTo(uint64_t elapsedMs) {
  // Computed from the start of the run, so rounding never adds up: at 44100 Hz, 1 ms is 44 frames
  // but 10 ms is 441.
  uint64_t target = elapsedMs * uint64_t(rate_) / 1000;
  while (frames_ < target) {
    // At most 10 ms per render, so refills keep pace with a long Sleep.
    size_t n = size_t(std::min<uint64_t>(target - frames_, uint64_t(rate_) / 100 + 1));
    // Two samples per frame, zeroed, so without a source the chunk is silence and the timeline
    // keeps its length.
    chunk_.assign(2 * n, 0);
    if (source_) {
      source_->RenderAudio(chunk_.data(), n);
      source_->Settle();
    }
    if (file_ && std::fwrite(chunk_.data(), sizeof(int16_t), chunk_.size(), file_) != chunk_.size()) ok_ = false;
    if (capture_) captured_.insert(captured_.end(), chunk_.begin(), chunk_.end());
    frames_ += n;
  }
}

}  // namespace sce
