/*
 * Synthesises the music and effects as float samples, encodes them as Ogg Vorbis and stores them
 * in a GameOutput. Generators add voices to a Track at sample offsets, and Interleaved then scales
 * the mix to a chosen peak, so gains matter only relative to each other within one sound.
 * BuildSounds first lists paths with their generators, then synthesises and encodes them in
 * parallel, and at last stores the results in list order on the calling thread. An empty result
 * from EncodeVorbis is the sign of failure.
 */
#include "Sounds.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "Parallel.h"

namespace sce::demo {

namespace {

constexpr double kTau = 6.283185307179586;

double MidiToHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// A stereo buffer that voices are mixed into.
// With wrap set, what rings past the end comes back in at the start, so the
// track loops without a click or a gap.
struct Track {
  std::vector<float> left, right;
  bool wrap = false;
  explicit Track(double seconds, bool loops = false)
      : left(size_t(seconds * kSampleRate)), right(left.size()), wrap(loops) {}

  // A plucked, slightly bright tone: quick attack, exponential decay.
  void Note(double start, double length, double hz, double gain, double pan, double decay = 3.0) {
    size_t from = size_t(start * kSampleRate);
    // The extra 0.4 seconds hold the release, which fades the tone to 0 after its length; stopping
    // it dead would click.
    size_t n = size_t((length + 0.4) * kSampleRate);
    for (size_t i = 0; i < n && (wrap || from + i < left.size()); ++i) {
      double t = double(i) / kSampleRate;
      // The tone rises over 15 ms, so it does not start with a jump, while decay sets how fast it
      // dies: at 3.0 it is down to about 5 percent after one second.
      double env = std::min(1.0, t / 0.015) * std::exp(-decay * t);
      if (t > length) env *= std::max(0.0, 1 - (t - length) / 0.4);  // release
      double v = std::sin(kTau * hz * t) + 0.3 * std::sin(2 * kTau * hz * t) + 0.1 * std::sin(3 * kTau * hz * t);
      Add(from + i, v * env * gain, pan);
    }
  }
  // A soft sustained chord tone with slow attack and release.
  void Pad(double start, double length, double hz, double gain, double pan) {
    size_t from = size_t(start * kSampleRate);
    size_t n = size_t(length * kSampleRate);
    for (size_t i = 0; i < n && (wrap || from + i < left.size()); ++i) {
      double t = double(i) / kSampleRate;
      // The smallest term wins: a rise over 0.3 seconds, a level stretch at 1, a fall over the
      // last 0.3. A 2.5 second bar is level from 0.3 to 2.2; under 0.6 seconds the tone never
      // reaches full level.
      double env = std::min({1.0, t / 0.3, (length - t) / 0.3});
      double v = std::sin(kTau * hz * t) + 0.5 * std::sin(kTau * hz * 1.003 * t);
      Add(from + i, v * env * gain, pan);
    }
  }
  void Add(size_t i, double v, double pan) {
    // Both channels have the same length, so one check covers both. The empty test comes before
    // the modulo, which would otherwise divide by zero.
    if (i >= left.size()) {
      if (!wrap || left.empty()) return;
      i %= left.size();
    }
    // pan runs from -1, left only, to 1, right only: -0.3 sends 0.65 of the voice left and 0.35
    // right.
    left[i] += float(v * (1 - pan) * 0.5);
    right[i] += float(v * (1 + pan) * 0.5);
  }
  // Interleaved, scaled so the loudest sample is at peak.
  std::vector<float> Interleaved(double peak = 0.8) const {
    // Starting above zero keeps a silent track from dividing by zero. One maximum is shared by
    // both channels, so scaling keeps the balance between them.
    float top = 1e-6f;
    for (size_t i = 0; i < left.size(); ++i) top = std::max({top, std::abs(left[i]), std::abs(right[i])});
    std::vector<float> out(left.size() * 2);
    for (size_t i = 0; i < left.size(); ++i) {
      out[2 * i] = float(left[i] / top * peak);
      out[2 * i + 1] = float(right[i] / top * peak);
    }
    return out;
  }
};

struct Step {
  int note;  // MIDI number, 0 a rest
  double beats;
};

// A tune: a melody over one chord per bar (root for the bass, a triad pad).
// The tune loops: its length is a whole number of bars. transpose moves every note.
std::vector<float> Tune(const std::vector<Step>& melody, const std::vector<std::vector<int>>& chords, double bpm,
                        double decay, int transpose = 0) {
  double beat = 60.0 / bpm;
  double bar = 4 * beat;
  // The chords alone set the length: eight at 96 beats per minute last 8 * 2.5 = 20 seconds. A
  // melody with more than four beats per chord would wrap and sound over the beginning.
  Track track(double(chords.size()) * bar, true);
  double t = 0;
  for (const Step& s : melody) {
    // The rest test uses the number before transposing, so 0 stays a rest. Sounding 0.9 of the
    // step separates repeated notes, while the clock advances by the full step.
    if (s.note) track.Note(t, s.beats * beat * 0.9, MidiToHz(s.note + transpose), 0.5, -0.3, decay);
    t += s.beats * beat;
  }
  for (size_t b = 0; b < chords.size(); ++b) {
    const auto& c = chords[b];
    double start = double(b) * bar;
    // The bass plays the chord's first note an octave down on beats one and three, the second time
    // softer. A chord therefore needs at least one note.
    track.Note(start, 2 * beat, MidiToHz(c[0] - 12 + transpose), 0.45, 0.0, 1.5);
    track.Note(start + 2 * beat, 2 * beat, MidiToHz(c[0] - 12 + transpose), 0.35, 0.0, 1.5);
    for (size_t k = 0; k < c.size(); ++k) track.Pad(start, bar, MidiToHz(c[k] + transpose), 0.08, k % 2 ? 0.6 : -0.6);
  }
  return track.Interleaved();
}

std::vector<float> TitleTheme() {
  const std::vector<Step> melody = {{76, 1}, {79, 1}, {81, 1}, {79, 1},   {76, 1.5}, {74, 0.5}, {72, 2},
                                    {74, 1}, {76, 1}, {79, 1}, {76, 1},   {74, 3},   {0, 1},    {76, 1},
                                    {79, 1}, {81, 1}, {84, 1}, {83, 1.5}, {81, 0.5}, {79, 2},   {81, 1},
                                    {79, 1}, {76, 1}, {74, 1}, {72, 4}};
  const std::vector<std::vector<int>> chords = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62},
                                                {60, 64, 67}, {52, 55, 59}, {53, 57, 60}, {60, 64, 67}};
  return Tune(melody, chords, 96, 2.5);
}

std::vector<float> NightTheme() {
  const std::vector<Step> melody = {{69, 2}, {72, 1}, {76, 1}, {74, 2}, {72, 2}, {71, 2}, {67, 1}, {71, 1}, {69, 4},
                                    {69, 2}, {72, 1}, {76, 1}, {77, 2}, {76, 2}, {74, 1}, {72, 1}, {71, 2}, {69, 4}};
  const std::vector<std::vector<int>> chords = {{57, 60, 64}, {53, 57, 60}, {52, 55, 59}, {57, 60, 64},
                                                {57, 60, 64}, {53, 57, 60}, {55, 59, 62}, {57, 60, 64}};
  return Tune(melody, chords, 72, 1.5);
}

// A small bell: inharmonic partials that die away.
std::vector<float> Chime() {
  Track t(2.0);
  // The second strike ends at 0.18 + 1.6 = 1.78 seconds, inside the 2 second track, so neither is
  // cut off.
  for (auto [start, note] : {std::pair{0.0, 88}, std::pair{0.18, 84}}) {
    double hz = MidiToHz(note);
    for (size_t i = 0; i < size_t(1.6 * kSampleRate); ++i) {
      double s = double(i) / kSampleRate;
      double v = std::sin(kTau * hz * s) * std::exp(-2.5 * s) +
                 0.4 * std::sin(kTau * hz * 2.76 * s) * std::exp(-5 * s) +
                 0.2 * std::sin(kTau * hz * 5.4 * s) * std::exp(-9 * s);
      t.Add(size_t(start * kSampleRate) + i, v * std::min(1.0, s / 0.002), note == 88 ? -0.4 : 0.4);
    }
  }
  return t.Interleaved(0.7);
}

// A short click: a damped high tone with a little noise.
std::vector<float> Click() {
  Track t(0.06);
  uint32_t seed = 5;
  for (size_t i = 0; i < t.left.size(); ++i) {
    double s = double(i) / kSampleRate;
    seed = seed * 1664525u + 1013904223u;
    // The shifted seed is below 2^24, so dividing by 2^23 gives 0 to just under 2, and subtracting
    // 1 centres the noise on zero.
    double noise = (seed >> 8) / double(1 << 23) - 1;
    t.Add(i, (std::sin(kTau * 2200 * s) + 0.3 * noise) * std::exp(-120 * s), 0);
  }
  return t.Interleaved(0.6);
}

const std::vector<std::vector<int>> kBrightChords = {{60, 64, 67}, {55, 59, 62}, {57, 60, 64}, {53, 57, 60}};
const std::vector<std::vector<int>> kWistfulChords = {{53, 57, 60}, {55, 59, 62}, {52, 55, 59}, {57, 60, 64}};

// After school: a bouncy tune in major.
std::vector<float> SchoolTheme(int transpose) {
  const std::vector<Step> melody = {{72, 0.5}, {74, 0.5}, {76, 1}, {79, 1}, {76, 1}, {74, 0.5}, {72, 0.5}, {71, 1},
                                    {67, 2},   {69, 1},   {71, 1}, {72, 1}, {74, 1}, {76, 2},   {72, 2}};
  return Tune(melody, kBrightChords, 120, 3.0, transpose);
}
// Heartfelt: slow, in the relative minor.
std::vector<float> HeartTheme(int transpose) {
  const std::vector<Step> melody = {{69, 2}, {71, 1}, {72, 1}, {76, 3}, {74, 1}, {72, 2}, {71, 2}, {69, 4}};
  return Tune(melody, kWistfulChords, 66, 1.2, transpose);
}
// The festival: quick pentatonic figures.
std::vector<float> FestivalTheme(int transpose) {
  const std::vector<Step> melody = {{74, 0.5}, {76, 0.5}, {79, 0.5}, {81, 0.5}, {79, 1},   {76, 1},
                                    {74, 0.5}, {72, 0.5}, {74, 1},   {76, 2},   {81, 0.5}, {84, 0.5},
                                    {81, 1},   {79, 1},   {76, 1},   {74, 1},   {72, 2}};
  const std::vector<std::vector<int>> chords = {{62, 67, 71}, {60, 64, 67}, {62, 67, 71}, {60, 64, 67}};
  return Tune(melody, chords, 132, 4.0, transpose);
}

// Waves on the shore: filtered noise swelling and falling.
std::vector<float> Waves() {
  Track t(4.0, true);
  uint32_t seed = 9;
  double low = 0, low2 = 0;
  for (size_t i = 0; i < t.left.size(); ++i) {
    double s = double(i) / kSampleRate;
    seed = seed * 1664525u + 1013904223u;
    double noise = (seed >> 8) / double(1 << 23) - 1;
    // Two low-pass filters in a row: each moves 5 percent of the way to its input per sample,
    // which takes the hiss out of the noise and leaves a rumble.
    low += 0.05 * (noise - low);
    low2 += 0.05 * (low - low2);
    // The squared sine is 0 at both ends of the 4 seconds and 1 in the middle, so the loudness is
    // 0.35 on either side of the loop point.
    double swell = 0.35 + 0.65 * std::pow(std::sin(3.14159265358979 * s / 4.0), 2);
    t.Add(i, low2 * swell * 6, 0.2 * std::sin(s));
  }
  return t.Interleaved(0.6);
}
// A door: a low knock and a creak.
std::vector<float> Door() {
  Track t(0.8);
  for (double at : {0.0, 0.18}) {
    for (size_t i = 0; i < size_t(0.15 * kSampleRate); ++i) {
      double s = double(i) / kSampleRate;
      t.Add(size_t(at * kSampleRate) + i, std::sin(kTau * 110 * s) * std::exp(-30 * s), 0);
    }
  }
  for (size_t i = 0; i < size_t(0.4 * kSampleRate); ++i) {
    double s = double(i) / kSampleRate, hz = 300 + 200 * s;
    // Because hz itself grows with s, the phase is 300 s + 200 s * s and the pitch heard is 300 +
    // 400 s: it climbs from 300 to 460 Hz in 0.4 seconds. The second sine fades the creak in and
    // out.
    t.Add(size_t(0.35 * kSampleRate) + i, 0.3 * std::sin(kTau * hz * s) * std::sin(3.14159265358979 * s / 0.4), 0.3);
  }
  return t.Interleaved(0.7);
}
// A rising two-note sparkle for choices and saves.
std::vector<float> Sparkle(int first, int second) {
  Track t(0.7);
  for (auto [start, note] : {std::pair{0.0, first}, std::pair{0.09, second}}) {
    double hz = MidiToHz(note);
    for (size_t i = 0; i < size_t(0.5 * kSampleRate); ++i) {
      double s = double(i) / kSampleRate;
      t.Add(size_t(start * kSampleRate) + i, std::sin(kTau * hz * s) * std::exp(-7 * s) * std::min(1.0, s / 0.003), 0);
    }
  }
  return t.Interleaved(0.6);
}

void AppendPage(Bytes& out, const ogg_page& page) {
  // The page points into memory owned by libogg, so its bytes are copied here before the stream is
  // used again.
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

Bytes EncodeVorbis(const std::vector<float>& stereo, int rate) {
  Bytes out;
  vorbis_info vi;
  vorbis_info_init(&vi);
  // The one failure checked here returns no bytes. A successful run holds at least the header
  // pages, even without samples, so callers can tell the two apart.
  if (vorbis_encode_init_vbr(&vi, 2, rate, 0.3f) != 0) {
    vorbis_info_clear(&vi);
    return out;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "ENCODER", "sce demo-build");
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 0x5CE);

  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  // Flushing forces the headers out even when a page is not full, because Vorbis in Ogg requires
  // the audio to begin on a fresh page.
  ogg_page page;
  while (ogg_stream_flush(&os, &page) != 0) AppendPage(out, page);

  auto drain = [&] {
    ogg_packet packet;
    // Passes on each finished block: analysis, bitrate management, then packets into pages.
    // Pageout gives only pages that are full enough; the rest waits for later packets or the final
    // flush.
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      while (vorbis_bitrate_flushpacket(&vd, &packet)) {
        ogg_stream_packetin(&os, &packet);
        while (ogg_stream_pageout(&os, &page) != 0) AppendPage(out, page);
      }
    }
  };
  constexpr size_t kChunk = 1024;
  size_t frames = stereo.size() / 2;
  for (size_t at = 0; at < frames; at += kChunk) {
    size_t n = std::min(kChunk, frames - at);
    float** buffer = vorbis_analysis_buffer(&vd, int(n));
    for (size_t i = 0; i < n; ++i) {
      buffer[0][i] = stereo[2 * (at + i)];
      buffer[1][i] = stereo[2 * (at + i) + 1];
    }
    vorbis_analysis_wrote(&vd, int(n));
    drain();
  }
  // A count of 0 tells the encoder that the input has ended, so it releases the samples it still
  // holds and marks the last packet. The loop above never sends 0, as n is at least 1 there.
  vorbis_analysis_wrote(&vd, 0);
  drain();
  while (ogg_stream_flush(&os, &page) != 0) AppendPage(out, page);

  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

const std::vector<std::string>& MusicTitles() {
  static const std::vector<std::string> titles = {"あさやけの庭", "星の降る夜", "放課後の窓", "胸の音",
                                                  "夏祭り",       "朝の光",     "帰り道",     "約束"};
  return titles;
}

bool BuildSounds(GameOutput& out, std::string& error) {
  // The music room's 24 tracks: eight tunes, each also a fourth up and a
  // tone down for the later tracks.
  auto tune = [](int k, int transpose) {
    // Cases 0 and 1 do not use transpose. The last three reuse earlier tunes at a further offset:
    // k 5 with transpose 5 plays the school tune 10 semitones up.
    switch (k) {
      case 0:
        return TitleTheme();
      case 1:
        return NightTheme();
      case 2:
        return SchoolTheme(transpose);
      case 3:
        return HeartTheme(transpose);
      case 4:
        return FestivalTheme(transpose);
      case 5:
        return SchoolTheme(transpose + 5);
      case 6:
        return HeartTheme(transpose - 3);
      default:
        return FestivalTheme(transpose - 5);
    }
  };
  // The sounds are synthesised and encoded on every core.
  std::vector<std::pair<std::string, std::function<std::vector<float>()>>> sounds;
  const int transposes[3] = {0, 5, -2};
  for (int n = 0; n < 24; ++n) {
    char name[64];
    std::snprintf(name, sizeof name, "ogg/bgm/M_%02d.ogg", n + 1);
    // Captures by copy, because the function runs after this loop has ended. n 13, for example,
    // becomes tune(5, 5) and is stored as M_14.ogg.
    sounds.emplace_back(name, [=] { return n < 2 ? tune(n, 0) : tune(n % 8, transposes[n / 8]); });
  }
  sounds.emplace_back("ogg/se/chime.ogg", Chime);
  sounds.emplace_back("ogg/se/click.ogg", Click);
  sounds.emplace_back("ogg/se/waves.ogg", Waves);
  sounds.emplace_back("ogg/se/door.ogg", Door);
  // The engine's own effects: saving and choosing, and the heroine choice.
  sounds.emplace_back("ogg/se/qsave.ogg", [] { return Sparkle(84, 91); });
  sounds.emplace_back("ogg/se/se-17.ogg", [] { return Sparkle(76, 83); });
  // Sized before the jobs start, so each thread writes only its own element and no lock is needed.
  // ForEachParallel joins its threads before returning, so the loop below sees finished results.
  std::vector<Bytes> encoded(sounds.size());
  ForEachParallel(sounds.size(), [&](size_t i) { encoded[i] = EncodeVorbis(sounds[i].second()); });
  for (size_t i = 0; i < sounds.size(); ++i) {
    Bytes ogg = std::move(encoded[i]);
    if (ogg.empty()) {
      error = "the Vorbis encoder failed on " + sounds[i].first;
      return false;
    }
    out.Put(sounds[i].first, std::move(ogg));
  }
  return true;
}

}  // namespace sce::demo
