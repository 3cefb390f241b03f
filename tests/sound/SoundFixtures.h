/*
 * Builds sound files in memory from a function that gives the sample for a frame and channel. For
 * WAV, Pcm turns that function into bytes and MakeWav wraps them in chunks; both should get the
 * same WavLayout, or the header will not describe the samples. MakeOgg takes the same kind of
 * function straight to a finished Vorbis stream. Nothing here touches the disk, so callers write
 * the bytes themselves.
 */
#pragma once
// Sound fixtures built by the tests themselves: RIFF WAVE bytes with chosen
// chunks, and Ogg Vorbis streams encoded with libvorbisenc.
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace sce::test {

// Lowest byte first, as RIFF requires: 0x11223344 becomes 44 33 22 11.
inline void Put32(std::vector<uint8_t>& v, uint32_t x) {
  for (int i = 0; i < 4; ++i) v.push_back(uint8_t(x >> (8 * i)));
}
inline void Put16(std::vector<uint8_t>& v, uint16_t x) {
  v.push_back(uint8_t(x));
  v.push_back(uint8_t(x >> 8));
}
inline void PutTag(std::vector<uint8_t>& v, const char* tag) { v.insert(v.end(), tag, tag + 4); }

// The defaults describe an ordinary 16-bit stereo file. The two deltas change only the sizes
// written in the headers, not the bytes that follow.
struct WavLayout {
  uint16_t formatTag = 1;
  uint16_t channels = 2;
  uint32_t rate = 44100;
  uint16_t bits = 16;
  uint32_t fmtSize = 16;        // 18 adds an extension size field
  bool listBeforeData = false;  // a LIST chunk ahead of the data
  int64_t riffSizeDelta = 0;    // added to the true RIFF size
  int64_t dataSizeDelta = 0;    // added to the true data size (a lying chunk)
};

// PCM bytes of frames frames: sample(frame, channel) in -1..1.
inline std::vector<uint8_t> Pcm(const WavLayout& s, uint32_t frames, const std::function<double(uint32_t, int)>& sample) {
  std::vector<uint8_t> pcm;
  for (uint32_t f = 0; f < frames; ++f)
    for (int c = 0; c < s.channels; ++c) {
      double x = std::clamp(sample(f, c), -1.0, 1.0);
      // 8-bit WAV samples are unsigned around 128, so -1, 0 and 1 become 1, 128 and 255. Any other
      // depth is written as signed 16-bit, from -32767 to 32767.
      if (s.bits == 8)
        pcm.push_back(uint8_t(std::lround(x * 127.0) + 128));
      else
        Put16(pcm, uint16_t(int16_t(std::lround(x * 32767.0))));
    }
  return pcm;
}

inline std::vector<uint8_t> MakeWav(const WavLayout& s, const std::vector<uint8_t>& pcm) {
  std::vector<uint8_t> body;
  PutTag(body, "WAVE");
  PutTag(body, "fmt ");
  Put32(body, s.fmtSize);
  // Bytes per frame: 2 channels of 16 bits give 4, and so 176400 bytes per second at 44100 Hz.
  uint16_t align = uint16_t(s.channels * s.bits / 8);
  Put16(body, s.formatTag);
  Put16(body, s.channels);
  Put32(body, s.rate);
  Put32(body, s.rate * align);
  Put16(body, align);
  Put16(body, s.bits);
  // A format size of 18 adds two zero bytes, which read as an empty extension. A size below 16
  // changes only the number written above.
  for (uint32_t i = 16; i < s.fmtSize; ++i) body.push_back(0);
  if (s.listBeforeData) {
    PutTag(body, "LIST");
    Put32(body, 10);
    const char info[] = "INFOISFT\0\0";
    body.insert(body.end(), info, info + 10);
  }
  PutTag(body, "data");
  Put32(body, uint32_t(int64_t(pcm.size()) + s.dataSizeDelta));
  body.insert(body.end(), pcm.begin(), pcm.end());
  std::vector<uint8_t> out;
  PutTag(out, "RIFF");
  // The RIFF size leaves out its own tag and size field. With 400 bytes of PCM and the default
  // layout it is 4 + 24 + 8 + 400 = 436, for a file of 444 bytes.
  Put32(out, uint32_t(int64_t(body.size()) + s.riffSizeDelta));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

// The same seed gives the same bytes on every run.
inline std::vector<uint8_t> RandomBytes(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> v(n);
  for (auto& b : v) b = uint8_t(rng());
  return v;
}

inline double Sine(uint32_t frame, double hz, uint32_t rate, double level = 0.5) {
  return level * std::sin(2.0 * M_PI * hz * frame / rate);
}

// An Ogg Vorbis stream of frames frames; sample(frame, channel) in -1..1.
inline std::vector<uint8_t> MakeOgg(int channels, long rate, uint32_t frames,
                                    const std::function<double(uint32_t, int)>& sample) {
  std::vector<uint8_t> out;
  vorbis_info vi;
  vorbis_info_init(&vi);
  // Settings the encoder refuses give an empty vector.
  if (vorbis_encode_init_vbr(&vi, channels, rate, 0.4f) != 0) return out;
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 1234);
  ogg_packet h, hc, hcode;
  vorbis_analysis_headerout(&vd, &vc, &h, &hc, &hcode);
  // The three header packets must come first and in this order. Flushing them makes the audio
  // start on a new page, as Ogg Vorbis demands.
  ogg_stream_packetin(&os, &h);
  ogg_stream_packetin(&os, &hc);
  ogg_stream_packetin(&os, &hcode);
  ogg_page og;
  // A page points into libogg's own buffers, so it is copied before the next call on the stream.
  auto append = [&](const ogg_page& p) {
    out.insert(out.end(), p.header, p.header + p.header_len);
    out.insert(out.end(), p.body, p.body + p.body_len);
  };
  while (ogg_stream_flush(&os, &og)) append(og);
  uint32_t done = 0;
  bool eos = false;
  while (!eos) {
    // 88200 frames go in as 86 blocks of 1024 and one of 136.
    uint32_t n = std::min<uint32_t>(1024, frames - done);
    if (n > 0) {
      float** buf = vorbis_analysis_buffer(&vd, int(n));
      for (uint32_t i = 0; i < n; ++i)
        for (int c = 0; c < channels; ++c) buf[c][i] = float(sample(done + i, c));
      vorbis_analysis_wrote(&vd, int(n));
      done += n;
    } else {
      // Writing zero frames tells the encoder that the input has ended. It then marks its last
      // packet, and the page carrying that mark ends the outer loop.
      vorbis_analysis_wrote(&vd, 0);
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &og)) {
          append(og);
          if (ogg_page_eos(&og)) eos = true;
        }
      }
    }
  }
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  // The info is cleared last because the encoder state refers to it.
  vorbis_info_clear(&vi);
  return out;
}

}  // namespace sce::test
