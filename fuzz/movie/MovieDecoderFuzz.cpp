// The movie decoder on bounded arbitrary bytes: open, decode every picture and
// draw it, read all the sound. Inputs starting with 0xFF instead patch one of
// a few small movies made at start-up (the rest of the input is pairs of a
// position and a byte), so that the fuzzer reaches the demuxers' and
// decoders' depths at once. Nothing may crash, hang or read out of bounds.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "movie/MovieFixture.h"
#include "platform/MovieDecoder.h"

namespace {

constexpr size_t kInputMax = size_t(1) << 20;

std::vector<std::vector<uint8_t>> MakeSeeds() {
  std::vector<std::vector<uint8_t>> seeds;
  struct Kind {
    const char *container, *video, *audio;
  };
  for (Kind k :
       {Kind{"mpeg", "mpeg1video", "mp2"}, Kind{"avi", "mpeg4", "pcm_s16le"}, Kind{"asf", "wmv2", "wmav2"},
        Kind{"ogg", "libtheora", "libvorbis"}, Kind{"mp4", "libx264", "aac"}, Kind{"webm", "libvpx", "libopus"}}) {
    sce::test::MovieRecipe recipe;
    recipe.container = k.container;
    recipe.video = k.video;
    recipe.audio = k.audio;
    recipe.width = 48;
    recipe.height = 32;
    recipe.seconds = 0.4;
    if (std::string(k.audio) == "libopus") recipe.sampleRate = 48000;
    std::string path = "/tmp/sce-fuzz-movie-seed-" + std::to_string(getpid());
    if (!sce::test::WriteMovie(path, recipe)) continue;
    std::ifstream in(path, std::ios::binary);
    seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::remove(path.c_str());
  }
  return seeds;
}

void Exercise(const uint8_t* data, size_t size) {
  std::string error;
  sce::MovieDecoderOptions options;
  options.threads = 1;
  auto decoder = sce::OpenMovieDecoder(sce::MovieBytesInMemory(data, size), options, error);
  if (!decoder) return;
  std::vector<uint32_t> pixels(40 * 30);
  double time = 0, duration = 0;
  for (int i = 0; i < 200 && decoder->NextPicture(time, duration) == sce::MovieStatus::Ok; ++i)
    decoder->DrawPicture(reinterpret_cast<uint8_t*>(pixels.data() + 29 * 40), -40 * 4, 40, 30);
  std::vector<int16_t> sound(2 * 4096);
  size_t got = 0;
  for (int i = 0; i < 200 && decoder->ReadSound(sound.data(), 4096, got) == sce::MovieStatus::Ok; ++i) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kInputMax) return 0;
  static const std::vector<std::vector<uint8_t>> seeds = MakeSeeds();
  if (size >= 2 && data[0] == 0xFF && !seeds.empty()) {
    std::vector<uint8_t> movie = seeds[data[1] % seeds.size()];
    for (size_t i = 2; i + 3 <= size; i += 3) movie[(size_t(data[i]) << 8 | data[i + 1]) % movie.size()] = data[i + 2];
    Exercise(movie.data(), movie.size());
    return 0;
  }
  Exercise(data, size);
  return 0;
}
