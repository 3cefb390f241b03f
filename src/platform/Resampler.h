#pragma once
// A band-limited sample-rate converter for one stream of interleaved float
// frames (libsoxr underneath). The caller pulls output; the converter pulls
// as much input as its filter needs from a source the caller hands in, which
// may run a little ahead of the output (the filter's look-ahead). Output is
// time-aligned with input: output frame k lies at input frame k * in / out.
#include <cstddef>
#include <memory>

namespace sce {

class ResamplerInput {
 public:
  virtual ~ResamplerInput() = default;
  // Points frames at up to wanted input frames (interleaved, the converter's
  // channel count) that stay valid until the next call; returns how many, at
  // least one. A source that has ended supplies silence.
  virtual size_t Pull(const float** frames, size_t wanted) = 0;
};

class Resampler {
 public:
  virtual ~Resampler() = default;
  // Writes exactly frames output frames to out.
  virtual void Render(ResamplerInput& input, float* out, size_t frames) = 0;
  // Forgets the signal so far: the next Render starts a fresh one.
  virtual void Reset() = 0;
  virtual double InputRate() const = 0;
  virtual double OutputRate() const = 0;
};

// Null when the rates or the channel count (1 or 2) cannot be converted.
std::unique_ptr<Resampler> MakeResampler(double inputRate, double outputRate, int channels);

}  // namespace sce
