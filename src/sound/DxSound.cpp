/*
 * Loads, plays, fades and drops the game's sounds. Load picks a decoder for the path, wraps it in
 * a static or streaming buffer and appends the entry to buffers_, keys_ and lengths_, which share
 * one index and have to grow and shrink together. CDxSoundEx adds fades_, aligned with them but
 * possibly shorter, whose timers set the volume. Its Update has to run regularly: it applies the
 * fades and removes entries that have stopped or faded out.
 */
#include "sound/DxSound.h"

#include "platform/Platform.h"
#include "resource/PathUtil.h"
#include "resource/ResourceFile.h"
#include "sound/audlib2/OggFileReader.h"
#include "sound/audlib2/PlainWavFileReader.h"
#include "sound/audlib2/StaticSoundBuffer.h"
#include "sound/audlib2/StreamSoundBuffer.h"

namespace sce {

CDxSound::CDxSound(Platform& platform) : platform_(platform), device_(&platform.Diag()) {}

// StopAll is virtual; by now only the base's is reachable, which is what a
// dying manager wants: every buffer stopped and destroyed before the device.
CDxSound::~CDxSound() { CDxSound::StopAll(); }

bool CDxSound::LoadAndPlay(int key, const std::string& path, bool stream, bool loop) {
  if (!Load(key, path, stream)) return false;
  // Load appends, so the new entry is the last. If Play fails, the entry stays in the table.
  return buffers_.back()->Play(loop);
}

bool CDxSound::StopChannel(int key) {
  int index = IndexOfKey(key);
  if (index < 0) return false;
  RemoveAt(index);
  return true;
}

// Erasing shifts the later entries down by one, so indexes and buffer references taken before the
// call no longer hold.
void CDxSound::RemoveAt(int index) {
  if (index < 0 || index >= Count()) return;
  auto& buffer = buffers_[size_t(index)];
  if (buffer->IsPlaying()) buffer->Stop();
  buffers_.erase(buffers_.begin() + index);
  keys_.erase(keys_.begin() + index);
  lengths_.erase(lengths_.begin() + index);
}

void CDxSound::StopAll() {
  // Backwards, so that a removal does not move entries still to be visited.
  for (int i = Count() - 1; i >= 0; --i) RemoveAt(i);
}

bool CDxSound::IsLoopingAt(int index) { return index >= 0 && index < Count() && buffers_[size_t(index)]->IsLooping(); }

std::string CDxSound::ResolveSoundPath(const std::string& path) {
  // "./ogg/a.ogg" becomes "./oggl/a.ogg": the first five characters are replaced and the rest is
  // kept.
  if (path.compare(0, 5, "./ogg") == 0 && FileExists(platform_.Files(), "./oggl")) return "./oggl" + path.substr(5);
  return path;
}

std::shared_ptr<audlib2::CWaveReader> CDxSound::OpenDecoder(const std::string& path) {
  FileSystem& fs = platform_.Files();
  if (HasExtension(path, "ogg")) {
    auto where = LocateResource(fs, path, &platform_);
    if (!where) return nullptr;
    audlib2::FileWindowSource window;
    window.file = std::make_unique<FileReader>();
    if (!window.file->Open(fs, where->file)) return nullptr;
    // An Ogg may lie inside a pack, so the decoder gets the offset and size of its part. The
    // window owns the open file and is moved into the decoder.
    window.base = where->offset;
    window.size = where->size;
    auto ogg = std::make_shared<audlib2::COggFileReader>(fs);
    if (!ogg->OpenWindow(std::move(window))) return nullptr;
    return ogg;
  }
  auto wav = std::make_shared<audlib2::CPlainWavFileReader>(fs);
  if (!wav->Open(path)) return nullptr;
  return wav;
}

bool CDxSound::Load(int key, const std::string& path, bool stream) {
  // The old sound goes before the new one is opened, so a failed load leaves the channel silent.
  StopChannel(key);
  std::shared_ptr<audlib2::CWaveReader> decoder = OpenDecoder(ResolveSoundPath(path));
  if (!decoder) return false;
  std::unique_ptr<audlib2::CSoundBuffer> buffer;
  if (stream) {
    auto b = std::make_unique<audlib2::CStreamSoundBuffer>();
    if (!b->Create(device_, decoder)) return false;
    buffer = std::move(b);
  } else {
    auto b = std::make_unique<audlib2::CStaticSoundBuffer>();
    if (!b->Create(device_, decoder)) return false;
    buffer = std::move(b);
  }
  uint32_t rate = decoder->GetFormat().samplesPerSec;
  // The product needs 64 bits: 4,410,000 samples at 44,100 per second times 1000 is 4,410,000,000,
  // past 32 bits, and gives 100,000 ms. A rate of 0 gives length 0 instead of a division by zero.
  int length = rate ? int(uint64_t(decoder->GetLength()) * 1000 / rate) : 0;
  // Reached only after the buffer was created, so a failure adds nothing to the three vectors.
  buffers_.push_back(std::move(buffer));
  keys_.push_back(key);
  lengths_.push_back(length);
  return true;
}

void CDxSound::SetChannelVolume(int key, int volume) {
  int index = IndexOfKey(key);
  if (index >= 0) buffers_[size_t(index)]->SetVolume(volume);
}

bool CDxSound::IsChannelPlaying(int key) {
  int index = IndexOfKey(key);
  return index >= 0 && buffers_[size_t(index)]->IsPlaying();
}

int CDxSound::GetChannelLength(int key) {
  int index = IndexOfKey(key);
  return index >= 0 ? lengths_[size_t(index)] : 0;
}

// The test for -1 matters when firstKey is itself negative; otherwise the comparison already
// leaves out fading entries.
void CDxSound::SetVolumeFrom(int firstKey, int volume) {
  for (int i = 0; i < Count(); ++i)
    if (keys_[size_t(i)] != -1 && keys_[size_t(i)] >= firstKey && buffers_[size_t(i)]->IsPlaying())
      buffers_[size_t(i)]->SetVolume(volume);
}

// Stops the buffers but keeps their entries, so the indexes hold during the loop;
// CDxSoundEx::Update removes them later.
void CDxSound::StopFrom(int firstKey) {
  for (int i = 0; i < Count(); ++i)
    if (keys_[size_t(i)] != -1 && keys_[size_t(i)] >= firstKey && buffers_[size_t(i)]->IsPlaying())
      buffers_[size_t(i)]->Stop();
}

int CDxSound::IndexOfKey(int key) const {
  // Searched from the end, so the newest entry wins; several fading entries can share -1.
  for (int i = Count() - 1; i >= 0; --i)
    if (keys_[size_t(i)] == key) return i;
  return -1;
}

// ---- CDxSoundEx ----

CDxSoundEx::~CDxSoundEx() { StopAll(); }

bool CDxSoundEx::CreateDevice() {
  if (device_.Create(platform_.Audio())) return true;
  platform_.Diag().Debug("DirectX Object\x8D\xEC\x90\xAC\x8E\xB8\x94\x73");  // "...作成失敗" in Shift-JIS
  return false;
}

std::shared_ptr<CTimer>& CDxSoundEx::FadeSlot(int index) {
  // fades_ grows only when a slot is asked for. The resize may move the slots, so a returned
  // reference is good only until the next change to the vector.
  if (fades_.size() < buffers_.size()) fades_.resize(buffers_.size());
  return fades_[size_t(index)];
}

CTimer* CDxSoundEx::FadeAt(int index) const {
  return size_t(index) < fades_.size() ? fades_[size_t(index)].get() : nullptr;
}

void CDxSoundEx::SetFade(int index, std::shared_ptr<CTimer> timer) {
  if (index < 0 || index >= Count()) return;
  auto& slot = FadeSlot(index);
  // The replaced timer is marked for release before this table lets go of it, since the task list
  // can hold it as well.
  if (slot) slot->SetRelease(1);
  slot = std::move(timer);
}

bool CDxSoundEx::StopChannel(int key) {
  int index = IndexOfKey(key);
  if (index < 0) return false;
  RemoveAt(index);
  return true;
}

void CDxSoundEx::RemoveAt(int index) {
  if (index < 0 || index >= Count()) return;
  // The fade goes first, because SetFade checks the index against the buffers. Its slot is then
  // erased along with the entry, or the later fades would drive the wrong sounds.
  SetFade(index, nullptr);
  if (size_t(index) < fades_.size()) fades_.erase(fades_.begin() + index);
  CDxSound::RemoveAt(index);
}

void CDxSoundEx::StopAll() {
  for (int i = 0; i < Count(); ++i) SetFade(i, nullptr);
  fades_.clear();
  // The base's loop calls the virtual RemoveAt, which lands in this class's version again.
  CDxSound::StopAll();
}

std::shared_ptr<CTimer> CDxSoundEx::PlayFade(int key, const std::string& path, bool stream, bool loop, int volume,
                                             int fadeMs) {
  StopChannel(key);
  if (!Load(key, path, stream)) return nullptr;
  int index = Count() - 1;
  std::shared_ptr<CTimer> timer;
  if (fadeMs > 0) {
    // Silent before Play, so the sound does not start at full volume ahead of the first Update.
    buffers_.back()->SetVolume(0);
    timer = std::make_shared<CTimer>(platform_);
    timer->Init(0, 0, volume);
    timer->SetDuration(fadeMs);
  } else {
    buffers_.back()->SetVolume(volume);
  }
  SetFade(index, timer);
  buffers_.back()->Play(loop);
  return timer;
}

void CDxSoundEx::PlayLoaded(int key, bool loop, int volume) {
  int index = IndexOfKey(key);
  if (index < 0) return;
  buffers_[size_t(index)]->SetVolume(volume);
  buffers_[size_t(index)]->Play(loop);
}

std::shared_ptr<CTimer> CDxSoundEx::FadeOut(int key, int ms) {
  int index = IndexOfKey(key);
  if (index < 0) return nullptr;
  auto& buffer = buffers_[size_t(index)];
  if (ms == 0) {
    // The entry keeps its key until the next Update finds it stopped.
    buffer->Stop();
    return nullptr;
  }
  int32_t volume = 0;
  // The fade starts from the present volume, so a sound still fading in goes down from where it
  // is, without a jump.
  buffer->GetVolume(&volume);
  auto timer = std::make_shared<CTimer>(platform_);
  timer->Init(0, 0, volume);
  timer->Reverse(1);
  timer->SetDuration(ms);
  // With its key gone, StopChannel and Load on the old key no longer find this entry, and a new
  // sound can start while it fades.
  keys_[size_t(index)] = -1;
  SetFade(index, timer);
  return timer;
}

void CDxSoundEx::Update() {
  for (int i = Count() - 1; i >= 0; --i) {
    auto& buffer = buffers_[size_t(i)];
    // A sound that was loaded but not started counts as stopped too, so PlayLoaded has to follow
    // Load before the next Update.
    if (!buffer->IsPlaying()) {
      RemoveAt(i);
      continue;
    }
    CTimer* fade = FadeAt(i);
    if (!fade) continue;
    int v = fade->GetValue();
    buffer->SetVolume(v);
    if (fade->IsFinished()) {
      // A fade that ends above 0 was a rise: only its timer goes and the sound plays on. One that
      // ends at 0 takes the entry with it.
      if (v != 0)
        SetFade(i, nullptr);
      else
        RemoveAt(i);
    }
  }
}

}  // namespace sce
