/*
 * Streams a decoder through a ring of segments in one mixer buffer. Create sets a notification at
 * each segment's end and hands FeedingLoop to a worker; Play rewinds, queues the first fifteen
 * segments and starts the ring, and each notification then lets the loop retire one segment and
 * fill the next. Caller and worker share the play state under lock_, while signals_ carries the
 * wake-ups and the shutdown handshake.
 */
#include "sound/audlib2/StreamSoundBuffer.h"

#include <cstring>

namespace audlib2 {

uint32_t StreamSegmentBytes(const WaveFormat& format) {
  uint32_t align = format.blockAlign;
  // Stereo 16-bit at 44100 Hz gives 4 * 44100 * 3 / 16 = 33075 bytes; the remainder of 3 adds 1,
  // making 33076, or 8269 frames.
  uint32_t bytes = uint32_t((uint64_t(align) * format.samplesPerSec * 3) >> 4);
  if (align > 0 && bytes % align) bytes += align - bytes % align;
  return bytes;
}

CStreamSoundBuffer::~CStreamSoundBuffer() {
  {
    std::lock_guard lock(lock_);
    if (buffer_) buffer_->Stop();
    if (signals_) signals_->Set(kStop);
  }
  // Waits for this buffer's own loop rather than for the worker's "done":
  // the worker may already serve another buffer when its loop ended early.
  if (worker_) signals_->Wait(kLoopEnded);
  buffer_.reset();
  decoder_.reset();
}

bool CStreamSoundBuffer::Create(CDirectSound& device, std::shared_ptr<CWaveReader> decoder) {
  if (!device.GetDevice() || !decoder || !decoder->IsOpen() || buffer_) return false;
  WaveFormat format = decoder->GetFormat();
  uint32_t segment = StreamSegmentBytes(format);
  if (segment == 0) return false;
  auto buffer = device.GetDevice()->CreateBuffer(format, segment * kStreamSegments);
  if (!buffer) return false;
  auto signals = std::make_shared<Signals>(kNotify);
  std::vector<PositionNotify> positions;
  for (int k = 1; k < kStreamSegments; ++k) positions.push_back({segment * k, signals, kNotify});
  // The end of the last segment equals the buffer's size, which is no offset inside it, so this
  // one sits on the last byte.
  positions.push_back({segment * kStreamSegments - 1, signals, kNotify});
  if (!buffer->SetNotificationPositions(std::move(positions))) return false;

  std::lock_guard lock(lock_);
  decoder_ = std::move(decoder);
  buffer_ = std::move(buffer);
  segmentBytes_ = segment;
  bufferBytes_ = segment * kStreamSegments;
  signals_ = std::move(signals);
  format_ = format;

  WorkerList& workers = device.Workers();
  int index = AcquireWorker(workers);
  if (index < 0) return false;
  auto& worker = workers.entries[size_t(index)];
  if (worker->IsIdle()) {
    worker_ = worker;
    worker->Assign(&CStreamSoundBuffer::FeedingLoop, this);
  }
  workerIndex_ = index;
  return true;
}

bool CStreamSoundBuffer::Play(bool loop) {
  std::lock_guard lock(lock_);
  if (!buffer_) return false;
  buffer_->Stop();
  buffer_->SetCurrentPosition(0);
  decoder_->Seek(0);
  writeCursor_ = 0;
  sourcePosition_ = 0;
  uint32_t align = format_.blockAlign;
  loopStart_ = decoder_->GetLoopStart() * align;
  loopEnd_ = decoder_->GetLoopEnd() * align;
  total_ = decoder_->GetLength() * align;
  loopCount_ = loop ? -1 : decoder_->GetLoopCount();
  pending_ = 0;
  for (int k = 0; k < kStreamSegments - 1; ++k) FillSegment();
  // The ring itself loops whatever the caller asked for; the sound's end comes from FeedingLoop
  // stopping it.
  return buffer_->Play(true);
}

bool CStreamSoundBuffer::FillSegment() {
  void* p1;
  uint32_t n1;
  if (!buffer_->Lock(writeCursor_, segmentBytes_, &p1, &n1, nullptr, nullptr)) return false;
  auto* out = static_cast<uint8_t*>(p1);
  uint32_t filled = 0;
  int emptyReads = 0;
  while (filled < n1) {
    // With loopCount_ 2 the source rewinds twice: the loop region is heard three times, and the
    // last pass runs on to total_ because the count is then 0.
    if (loopCount_ != 0 && (sourcePosition_ == loopEnd_ || decoder_->IsEnd())) {
      // An empty loop region would never advance. An endless one leaves the rest silent; a counted
      // one gives up its loops and plays on to total_.
      if (loopStart_ >= loopEnd_) {
        if (loopCount_ < 0) break;
        loopCount_ = 0;
      }
      if (!decoder_->Seek(loopStart_ / format_.blockAlign)) break;
      sourcePosition_ = loopStart_;
      if (loopCount_ > 0) --loopCount_;
    }
    uint32_t limit = loopCount_ != 0 ? loopEnd_ : total_;
    uint32_t amount = std::min(limit > sourcePosition_ ? limit - sourcePosition_ : 0u, n1 - filled);
    if (amount == 0) break;
    if (loopCount_ == 0 && decoder_->IsEnd()) break;
    uint32_t got = 0;
    if (!decoder_->Read(out + filled, amount, &got)) break;
    sourcePosition_ += got;
    filled += got;
    // A decoder that yields nothing (not even right after a rewind) would spin here.
    if (got == 0) {
      // One empty read at the end is tolerated, since COggFileReader may report its end only after
      // one; the next turn can then rewind. A second in a row gives up.
      if (++emptyReads > 1 || !decoder_->IsEnd()) break;
    } else {
      emptyReads = 0;
    }
  }
  // Wholly silent segments are not counted, so pending_ can fall to 0 once the last sound has
  // played.
  if (filled > 0) ++pending_;
  if (filled < n1) std::memset(out + filled, format_.bitsPerSample == 8 ? 0x80 : 0, n1 - filled);
  writeCursor_ = (writeCursor_ + segmentBytes_) % bufferBytes_;
  buffer_->Unlock();
  return true;
}

void CStreamSoundBuffer::FeedingLoop(void* self) {
  auto* b = static_cast<CStreamSoundBuffer*>(self);
  // Own share of the group: setting kLoopEnded lets the destructor go on and free the buffer while
  // Set is still running.
  std::shared_ptr<Signals> signals = b->signals_;
  for (;;) {
    uint32_t got = signals->Wait(kNotify | kStop);
    if (got & kStop || got == 0) break;
    std::lock_guard lock(b->lock_);
    if (!b->buffer_ || !b->buffer_->IsPlaying()) break;
    if (b->pending_ > 0) --b->pending_;
    if (b->pending_ == 0 && b->loopCount_ == 0 && b->sourcePosition_ == b->total_) b->buffer_->Stop();
    if (b->pending_ < kStreamSegments - 1) b->FillSegment();
  }
  signals->Finish();
  signals->Set(kLoopEnded);
}

bool CStreamSoundBuffer::Stop() {
  std::lock_guard lock(lock_);
  return buffer_ && buffer_->Stop();
}

bool CStreamSoundBuffer::IsPlaying() {
  std::lock_guard lock(lock_);
  return buffer_ && buffer_->IsPlaying();
}

bool CStreamSoundBuffer::SetVolume(int32_t volume) {
  std::lock_guard lock(lock_);
  return buffer_ && buffer_->SetVolume(LinearToHundredthsDb(volume));
}

bool CStreamSoundBuffer::GetVolume(int32_t* volume) {
  std::lock_guard lock(lock_);
  if (!buffer_) return false;
  *volume = HundredthsDbToLinear(buffer_->GetVolume());
  return true;
}

bool CStreamSoundBuffer::IsLooping() {
  std::lock_guard lock(lock_);
  // The cast turns -1 (endless) into 4294967295, so it passes along with counts of 2 and more.
  return uint32_t(loopCount_) > 1;
}

bool CStreamSoundBuffer::SetFrequency(uint32_t hz) {
  std::lock_guard lock(lock_);
  return buffer_ && buffer_->SetFrequency(hz);
}

bool CStreamSoundBuffer::GetFrequency(uint32_t* hz) {
  std::lock_guard lock(lock_);
  if (!buffer_) return false;
  *hz = buffer_->GetFrequency();
  return true;
}

}  // namespace audlib2
