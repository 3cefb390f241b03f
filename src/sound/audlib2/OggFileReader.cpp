/*
 * Decodes Vorbis audio out of a byte window of an open file with libvorbisfile, which does its
 * file access through the four callbacks here. Both ways of opening end in OpenWindow, which fills
 * in the members only once its checks have passed, so a failed open changes none of them. From
 * then on Read, Seek and Tell work on the decoder's own position, and endReached_ records that a
 * read ran dry until a seek or Close clears it.
 */
#include "sound/audlib2/OggFileReader.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>

namespace audlib2 {

// The decoder holds a raw pointer to window, so both sit in one heap object whose address stays
// put when the owning pointer moves into stream_.
struct COggFileReader::Stream {
  FileWindowSource window;
  OggVorbis_File vf{};
  bool vfOpen = false;
};

namespace {

// Reads stop at the window's end, so a pack member never reads into the next one.
size_t ReadCallback(void* buffer, size_t size, size_t count, void* source) {
  auto* w = static_cast<FileWindowSource*>(source);
  if (!w->file || size == 0) return 0;
  int64_t pos = w->file->Tell() - w->base;
  // Clamped at 0 because a seek may land past the window's end. With size 500 and pos 480, a
  // request for 100 bytes is cut to 20.
  int64_t left = std::max<int64_t>(0, w->size - pos);
  size_t want = size * count;
  if (int64_t(want) > left) want = size_t(left);
  if (want == 0) return 0;
  return w->file->Read(buffer, want) / size;
}

int SeekCallback(void* source, ogg_int64_t offset, int origin) {
  auto* w = static_cast<FileWindowSource*>(source);
  if (!w->file) return -1;
  int64_t target;
  switch (origin) {
    case SEEK_SET:
      target = w->base + offset;
      break;
    case SEEK_CUR:
      target = w->file->Tell() + offset;
      break;
    case SEEK_END:
      target = w->base + w->size + offset;
      break;
    default:
      return -1;
  }
  if (target < w->base) return -1;
  return w->file->Seek(target) ? 0 : -1;
}

int CloseCallback(void* source) {
  auto* w = static_cast<FileWindowSource*>(source);
  w->file.reset();
  w->base = w->size = 0;
  return 0;
}

long TellCallback(void* source) {
  auto* w = static_cast<FileWindowSource*>(source);
  if (!w->file) return -1;
  return long(w->file->Tell() - w->base);
}

}  // namespace

COggFileReader::COggFileReader(sce::FileSystem& fs) : fs_(fs) {}

COggFileReader::~COggFileReader() { Close(); }

bool COggFileReader::IsOpen() const { return stream_ && stream_->vfOpen; }

bool COggFileReader::Open(std::string_view path) {
  if (IsOpen()) return false;
  FileWindowSource window;
  window.file = std::make_unique<sce::FileReader>();
  if (!window.file->Open(fs_, path)) return false;
  window.size = window.file->Size();
  return OpenWindow(std::move(window));
}

bool COggFileReader::OpenWindow(FileWindowSource window) {
  if (IsOpen() || !window.file || !window.file->IsOpen()) return false;
  if (window.base < 0 || window.size < 0 || window.base + window.size > window.file->Size()) return false;
  if (!window.file->Seek(window.base)) return false;
  auto stream = std::make_unique<Stream>();
  stream->window = std::move(window);
  ov_callbacks callbacks{ReadCallback, SeekCallback, CloseCallback, TellCallback};
  // On failure libvorbisfile leaves the source to us; the unique_ptr closes it.
  if (ov_open_callbacks(&stream->window, &stream->vf, nullptr, 0, callbacks) < 0) return false;
  stream->vfOpen = true;
  // The length in frames needs a seekable source, so others are refused. The total is kept in an
  // int32_t, hence the INT32_MAX limit.
  vorbis_info* info = ov_seekable(&stream->vf) ? ov_info(&stream->vf, -1) : nullptr;
  ogg_int64_t total = info ? ov_pcm_total(&stream->vf, -1) : -1;
  if (!info || info->channels < 1 || info->channels > 255 || info->rate <= 0 || total < 0 || total > INT32_MAX) {
    ov_clear(&stream->vf);
    return false;
  }
  format_.formatTag = kWaveFormatPcm;
  format_.channels = uint16_t(info->channels);
  format_.samplesPerSec = uint32_t(info->rate);
  format_.bitsPerSample = 16;
  format_.blockAlign = uint16_t(info->channels * 2);
  format_.avgBytesPerSec = uint32_t(info->rate) * info->channels * 2;
  totalFrames_ = int32_t(total);
  endReached_ = false;
  stream_ = std::move(stream);
  return true;
}

void COggFileReader::Close() {
  if (stream_ && stream_->vfOpen) ov_clear(&stream_->vf);  // closes the window through the callback
  stream_.reset();
  format_ = WaveFormat{};
  totalFrames_ = 0;
  endReached_ = false;
}

bool COggFileReader::Read(void* buffer, uint32_t bytes, uint32_t* bytesRead) {
  if (bytesRead) *bytesRead = 0;
  if (!IsOpen()) return false;
  uint32_t done = 0;
  auto* out = static_cast<char*>(buffer);
  // ov_read hands out at most one decoded packet per call, so the loop goes on until the request
  // is full. Zero (end of stream) and negative results (errors) both stop it, and the caller still
  // gets true with a short count.
  while (done < bytes) {
    int section = 0;
    long got = ov_read(&stream_->vf, out + done, int(std::min<uint32_t>(bytes - done, 1 << 20)), 0, 2, 1, &section);
    if (got < 1) {
      // Set only when a read finds nothing more, not when the last frame is delivered: reading
      // exactly to the end leaves IsEnd false until the next call.
      endReached_ = true;
      break;
    }
    done += uint32_t(got);
  }
  if (bytesRead) *bytesRead = done;
  return true;
}

bool COggFileReader::Seek(uint32_t frame) {
  if (!IsOpen()) return false;
  if (ov_pcm_seek(&stream_->vf, ogg_int64_t(frame)) != 0) return false;
  endReached_ = false;
  return true;
}

uint32_t COggFileReader::Tell() {
  if (!IsOpen()) return 0;
  ogg_int64_t t = ov_pcm_tell(&stream_->vf);
  return t < 0 ? 0 : uint32_t(t);
}

}  // namespace audlib2
