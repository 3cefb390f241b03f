/*
 * Renders the five-second ending movie and stores it as mov/ending.mpg. BuildMovie describes the
 * format and supplies two callbacks, one that paints a frame through PaintFrame and one that
 * computes sound through Sample. WriteMovieFile turns these into a temporary file, which is read
 * back into the GameOutput and then deleted.
 */
#include "Movie.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "../../tools/encoders/MovieEncoder.h"
#include "Canvas.h"
#include "Ui.h"

namespace sce::demo {

namespace {

constexpr int kW = 320, kH = 240, kFps = 25, kRate = 44100;
constexpr double kSeconds = 5.0;

// The card at time t: the sun rising over the garden, the title fading in.
void PaintFrame(CBmp& img, FontService* fonts, double t) {
  // k reaches 1 after three seconds. It lifts the sun from row 200 to 140 and the sky's second
  // colour stop from 0.5 to 0.3; after that both hold still.
  double k = std::min(1.0, t / 3.0);
  Ramp sky{{{0, 0x1B2A5A}, {0.5 - 0.2 * k, 0xC9607A}, {0.8, 0xF7B267}, {1, 0xF9D29B}}};
  VerticalGradient(img, sky);
  double sunY = 200 - 60 * k;
  FillShapeIn(
      img, CircleArea(220, sunY, 40), [=](double x, double y) { return std::hypot(x - 220, y - sunY) <= 40; },
      [](double) { return Rgb::Of(0xFFF1C9); });
  // The ridge never rises above row 175 (190 - 10 - 5), so an area from row 170 holds all of it.
  FillShapeIn(
      img, Rect{0, 170, kW, kH},
      [](double x, double y) { return y > 190 + 10 * std::sin(x / 40) + 5 * std::sin(x / 15 + 1); },
      [](double) { return Rgb::Of(0x2A1838); });
  // The title is invisible for the first second and fully shown at 2.5 seconds.
  double fade = std::clamp((t - 1.0) / 1.5, 0.0, 1.0);
  if (fonts && fade > 0) {
    int w = TextWidth(*fonts, kMincho, 36, "あさやけの庭");
    DrawText(img, *fonts, kMincho, 36, "あさやけの庭", (kW - w) / 2, 60, 0xFFF4E0, fade);
    w = TextWidth(*fonts, kGothic, 14, "おわり  -  Thank you for playing");
    DrawText(img, *fonts, kGothic, 14, "おわり  -  Thank you for playing", (kW - w) / 2, 110, 0xFFFFFF, fade);
  }
}

// A slow major chord that swells and fades, with a bell on each second.
double Sample(double t, int channel) {
  const double hz[] = {261.63, 329.63, 392.0, 523.25};
  // Swells over the first second and fades over the last 1.2: at t 4.4 the factor is 0.5.
  double env = std::min({1.0, t / 1.0, (kSeconds - t) / 1.2});
  double v = 0;
  // Channel 1 is tuned 0.2 % higher than channel 0, which makes the two drift apart slightly. The
  // four tones and the bell sum to at most 0.68, so the result stays within -1 to 1.
  for (int i = 0; i < 4; ++i) v += std::sin(2 * M_PI * hz[i] * (1 + 0.002 * channel) * t) * 0.12;
  double bell = std::fmod(t, 1.0);
  v += 0.2 * std::sin(2 * M_PI * 1046.5 * t) * std::exp(-5 * bell);
  return v * std::max(0.0, env);
}

}  // namespace

bool BuildMovie(GameOutput& out, FontService* fonts, std::string& error) {
  // A writable array, because mkstemp replaces the X characters in place with the name it chose.
  char path[] = "/tmp/demo-build-movieXXXXXX";
  int fd = mkstemp(path);
  if (fd < 0) {
    error = "movie: cannot make a temporary file";
    return false;
  }
  // Only the reserved name is needed; the encoder gets the path, not the descriptor.
  close(fd);
  encoders::MovieEncoding encoding;
  encoding.container = "mpeg";
  encoding.video = "mpeg1video";
  encoding.audio = "mp2";
  encoding.width = kW;
  encoding.height = kH;
  encoding.fps = kFps;
  encoding.seconds = kSeconds;
  encoding.sampleRate = kRate;
  encoding.videoBitRate = 1'500'000;
  CGfb img;
  img.Create(kW, kH);
  encoding.paint = [&](int frame, uint32_t* pixels) {
    PaintFrame(img, fonts, double(frame) / kFps);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) pixels[size_t(y) * kW + x] = img.PixelAt(x, y) | 0xFF000000u;
  };
  encoding.sample = Sample;
  std::string why;
  bool ok = encoders::WriteMovieFile(path, encoding, &why);
  if (!ok) error = "movie: " + why;
  if (ok) {
    std::ifstream in(path, std::ios::binary);
    out.Put("mov/ending.mpg", Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
  }
  // Runs after failure as well, so no temporary file is left behind.
  std::remove(path);
  return ok;
}

}  // namespace sce::demo
