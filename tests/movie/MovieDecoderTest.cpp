// The platform's movie decoder on movies made by FFmpeg's encoders in every
// container the runtime plays, and on files that are not movies or are cut
// short.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <random>

#include "movie/MovieFixture.h"
#include "platform/FileSystem.h"
#include "platform/MovieDecoder.h"
#include "support/TestSupport.h"

namespace sce {
namespace {

using test::MovieRecipe;
using test::TempDir;

constexpr int kRate = 44100;

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::unique_ptr<MovieDecoder> OpenBytes(const std::vector<uint8_t>& bytes, std::string& error) {
  return OpenMovieDecoder(MovieBytesInMemory(bytes.data(), bytes.size()), MovieDecoderOptions{kRate, 1}, error);
}

// Everything a decoder gives until it stops.
struct Decoded {
  std::vector<double> times;
  std::vector<int> numbers;  // the frame number each picture shows
  std::vector<int16_t> sound;
  MovieStatus pictureEnd = MovieStatus::Ok, soundEnd = MovieStatus::Ok;
};

Decoded DecodeAll(MovieDecoder& d, int width, int height) {
  Decoded out;
  std::vector<uint32_t> pixels(size_t(width) * height);
  double t = 0, dur = 0;
  for (;;) {
    out.pictureEnd = d.NextPicture(t, dur);
    if (out.pictureEnd != MovieStatus::Ok) break;
    EXPECT_TRUE(d.DrawPicture(reinterpret_cast<uint8_t*>(pixels.data()), width * 4, width, height));
    out.times.push_back(t);
    out.numbers.push_back(test::ReadFrameNumber([&](int x, int y) { return pixels[size_t(y) * width + x] & 0xFFFFFF; },
                                                0, 0, width, height));
  }
  std::vector<int16_t> chunk(2 * 4096);
  for (size_t got = 0;;) {
    out.soundEnd = d.ReadSound(chunk.data(), 4096, got);
    if (out.soundEnd != MovieStatus::Ok) break;
    out.sound.insert(out.sound.end(), chunk.begin(), chunk.begin() + std::ptrdiff_t(2 * got));
  }
  return out;
}

// Peak of the left channel over [ms, ms + 20), as a fraction of the tone's level.
double Level(const std::vector<int16_t>& stereo, int ms) {
  size_t from = size_t(ms) * kRate / 1000, to = std::min(stereo.size() / 2, from + kRate / 50);
  int peak = 0;
  for (size_t i = from; i < to; ++i) peak = std::max(peak, std::abs(int(stereo[2 * i])));
  return peak / (test::kToneLevel * 32767.0);
}

struct Format {
  const char* name;
  MovieRecipe recipe;
};

MovieRecipe Recipe(const char* container, const char* video, const char* audio, int rate = kRate, int width = 320,
               int height = 240) {
  MovieRecipe s;
  s.width = width;
  s.height = height;
  s.container = container;
  s.video = video;
  s.audio = audio;
  s.sampleRate = rate;
  return s;
}

void PrintTo(const Format& f, std::ostream* os) { *os << f.name; }

class EveryContainer : public ::testing::TestWithParam<Format> {};

TEST_P(EveryContainer, PicturesAndSoundComeOutOnTheMoviesTimeLine) {
  const MovieRecipe& recipe = GetParam().recipe;
  TempDir dir("movie_dec");
  std::string path = dir / "movie";
  std::string error;
  ASSERT_TRUE(test::WriteMovie(path, recipe, &error)) << error;

  FileSystem fs;
  auto decoder = OpenMovieDecoder(OpenMovieFile(fs, path), MovieDecoderOptions{kRate, 2}, error);
  ASSERT_TRUE(decoder) << error;
  EXPECT_EQ(decoder->Info().width, recipe.width);
  EXPECT_EQ(decoder->Info().height, recipe.height);
  EXPECT_TRUE(decoder->HasPicture());
  EXPECT_TRUE(decoder->HasSound());
  EXPECT_NEAR(decoder->Info().duration, recipe.seconds, 0.2);

  Decoded d = DecodeAll(*decoder, recipe.width, recipe.height);
  EXPECT_EQ(d.pictureEnd, MovieStatus::End);
  EXPECT_EQ(d.soundEnd, MovieStatus::End);
  // Some muxers trim the last picture with their edit lists; none is lost otherwise.
  int frames = int(recipe.seconds * recipe.fps);
  ASSERT_GE(int(d.times.size()), frames - 1);
  ASSERT_LE(int(d.times.size()), frames);
  // The time line starts at the earliest stream: the sound's encoder may
  // start ahead of the picture by its priming delay.
  EXPECT_GE(d.times[0], 0.0);
  EXPECT_LT(d.times[0], 0.05);
  for (size_t i = 0; i < d.times.size(); ++i) {
    // Each picture is the frame its time says, and shows its own number.
    EXPECT_NEAR(d.times[i] - d.times[0], double(i) / recipe.fps, 0.002) << i;
    EXPECT_EQ(d.numbers[i], int(i)) << "picture " << i;
  }
  // The sound lasts as long as the movie and the tone sounds where it should.
  EXPECT_NEAR(double(d.sound.size() / 2) / kRate, recipe.seconds, 0.1);
  // The tone sounds where it should on the pictures' time line.
  int first = int(std::lround(d.times[0] * 1000));
  for (int ms : {100, 500, 900, 2100, 2500, 2900}) EXPECT_GT(Level(d.sound, first + ms), 0.8) << ms << " ms";
  for (int ms : {1050, 1500, 1930}) EXPECT_LT(Level(d.sound, first + ms), 0.05) << ms << " ms";
}

INSTANTIATE_TEST_SUITE_P(Movies, EveryContainer,
                         ::testing::Values(Format{"Mpeg1", Recipe("mpeg", "mpeg1video", "mp2")},
                                           Format{"Mpeg2", Recipe("mpeg", "mpeg2video", "mp2")},
                                           Format{"AviMpeg4Mp2", Recipe("avi", "mpeg4", "mp2")},
                                           Format{"AviMsMpeg4Pcm", Recipe("avi", "msmpeg4", "pcm_s16le")},
                                           Format{"AviMjpegAdpcm", Recipe("avi", "mjpeg", "adpcm_ms")},
                                           Format{"AviCinepakPcm", Recipe("avi", "cinepak", "pcm_u8", kRate, 160, 120)},
                                           Format{"Wmv", Recipe("asf", "wmv2", "wmav2")},
                                           Format{"OggTheora", Recipe("ogg", "libtheora", "libvorbis")},
                                           Format{"Mp4H264", Recipe("mp4", "libx264", "aac")},
                                           Format{"WebmVp8Opus", Recipe("webm", "libvpx", "libopus", 48000)},
                                           Format{"MkvVp9Vorbis", Recipe("matroska", "libvpx-vp9", "libvorbis", 22050)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MovieDecoder, WidePicturesKeepTheirShapeAndBottomUpRowsComeOutFlipped) {
  TempDir dir("movie_wide");
  MovieRecipe recipe = Recipe("avi", "mpeg4", "");
  recipe.width = 320;
  recipe.height = 180;
  recipe.seconds = 0.2;
  std::string error;
  ASSERT_TRUE(test::WriteMovie(dir / "wide.avi", recipe, &error)) << error;
  FileSystem fs;
  auto d = OpenMovieDecoder(OpenMovieFile(fs, dir / "wide.avi"), {}, error);
  ASSERT_TRUE(d) << error;
  EXPECT_EQ(d->Info().width, 320);
  EXPECT_EQ(d->Info().height, 180);
  EXPECT_FALSE(d->HasSound());
  double t, dur;
  ASSERT_EQ(d->NextPicture(t, dur), MovieStatus::Ok);
  EXPECT_NEAR(dur, 0.04, 1e-6);
  // A surface stored bottom-up: the first row in memory is the picture's last.
  std::vector<uint32_t> pixels(320 * 180);
  auto* last = reinterpret_cast<uint8_t*>(pixels.data() + 179 * 320);
  ASSERT_TRUE(d->DrawPicture(last, -320 * 4, 320, 180));
  EXPECT_EQ(
      test::ReadFrameNumber([&](int x, int y) { return pixels[size_t(179 - y) * 320 + x] & 0xFFFFFF; }, 0, 0, 320, 180),
      0);
  // The first bar is white at the top of the picture.
  EXPECT_GT(pixels[size_t(179 - 10) * 320 + 10] & 0xFF, 200u);
}

TEST(MovieDecoder, SoundAtAnImpossibleRateIsLeftOutAndThePicturesStillPlay) {
  TempDir dir("movie_rate");
  MovieRecipe recipe = Recipe("avi", "mpeg4", "pcm_s16le");
  recipe.seconds = 1.0;
  std::string error;
  ASSERT_TRUE(test::WriteMovie(dir / "m.avi", recipe, &error)) << error;
  std::vector<uint8_t> bytes = ReadBytes(dir / "m.avi");
  // The sound header's rate (44100, little-endian, followed by the bytes per second) becomes 50 MHz.
  const uint8_t rate[] = {0x44, 0xAC, 0x00, 0x00, 0x10, 0xB1, 0x02, 0x00};
  auto at = std::search(bytes.begin(), bytes.end(), std::begin(rate), std::end(rate));
  ASSERT_NE(at, bytes.end());
  const uint8_t fifty[] = {0x80, 0xF0, 0xFA, 0x02};
  std::copy(std::begin(fifty), std::end(fifty), at);
  auto d = OpenBytes(bytes, error);
  ASSERT_TRUE(d) << error;
  auto start = std::chrono::steady_clock::now();
  Decoded out = DecodeAll(*d, 64, 48);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_EQ(out.times.size(), 25u);
  EXPECT_TRUE(out.sound.empty());
  EXPECT_EQ(out.soundEnd, MovieStatus::End);
}

TEST(MovieDecoder, FilesThatAreNoMoviesAreRefusedWithAReason) {
  std::mt19937 random(7);
  std::vector<uint8_t> noise(20000);
  for (auto& b : noise) b = uint8_t(random());
  auto text = [](const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); };
  const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
      {"empty", {}},
      {"random bytes", noise},
      // Playlists and lists of files would make FFmpeg open what they name.
      {"playlist", text("#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10,\n/etc/passwd\n#EXT-X-ENDLIST\n")},
      {"file list", text("ffconcat version 1.0\nfile '/etc/passwd'\n")},
      {"picture", text("P6\n2 2\n255\n............")},
  };
  for (const auto& [name, bytes] : cases) {
    std::string error;
    EXPECT_FALSE(OpenBytes(bytes, error)) << name;
    EXPECT_FALSE(error.empty()) << name;
  }
  std::string error;
  FileSystem fs;
  EXPECT_FALSE(OpenMovieDecoder(OpenMovieFile(fs, "/nonexistent/movie.mpg"), {}, error));
  EXPECT_FALSE(error.empty());
}

TEST(MovieDecoder, MoviesCutShortOrDamagedEndCleanly) {
  TempDir dir("movie_cut");
  for (const char* container : {"mpeg", "avi", "mp4", "ogg"}) {
    MovieRecipe recipe = std::string(container) == "mp4"   ? Recipe("mp4", "libx264", "aac")
                     : std::string(container) == "ogg" ? Recipe("ogg", "libtheora", "libvorbis")
                                                       : Recipe(container, "mpeg1video", "mp2");
    recipe.seconds = 1.0;
    std::string path = dir / (std::string("m.") + container), error;
    ASSERT_TRUE(test::WriteMovie(path, recipe, &error)) << error;
    std::vector<uint8_t> whole = ReadBytes(path);
    std::mt19937 random(11);
    for (double keep : {0.02, 0.3, 0.7, 0.97}) {
      std::vector<uint8_t> cut(whole.begin(), whole.begin() + std::ptrdiff_t(whole.size() * keep));
      std::vector<uint8_t> damaged = whole;
      // Random bytes over a stretch in the middle of the file.
      size_t from = size_t(whole.size() * keep * 0.9);
      for (size_t i = from; i < std::min(whole.size(), from + 2000); ++i) damaged[i] = uint8_t(random());
      for (const auto* bytes : {&cut, &damaged}) {
        auto d = OpenBytes(*bytes, error);
        if (!d) {
          EXPECT_FALSE(error.empty());
          continue;
        }
        Decoded out = DecodeAll(*d, 64, 48);
        EXPECT_NE(out.pictureEnd, MovieStatus::Ok);
        EXPECT_NE(out.soundEnd, MovieStatus::Ok);
        EXPECT_LE(out.times.size(), size_t(recipe.fps * recipe.seconds) + 2) << container << " " << keep;
        if (out.pictureEnd == MovieStatus::Error || out.soundEnd == MovieStatus::Error) {
          EXPECT_FALSE(d->LastError().empty());
        }
      }
    }
  }
}

}  // namespace
}  // namespace sce
