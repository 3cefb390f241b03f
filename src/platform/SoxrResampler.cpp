#include <soxr.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/Resampler.h"

namespace sce {
namespace {

// The input frames handed to soxr per pull: small, so the look-ahead into a
// streamed sound's ring stays far behind the segment being refilled.
constexpr size_t kPullFrames = 256;
// Frames of room after the output (see Render): two pointers' worth for stereo.
constexpr size_t kSlackFrames = 4;

soxr_t CreateSoxr(double in, double out, size_t channels) {
  soxr_error_t error = nullptr;
  soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
  // 16-bit quality: images of a tone lie below -90 dB, well past what the
  // ear or a 16-bit output can tell, at a fraction of the cost of 20 bits.
  soxr_quality_spec_t quality = soxr_quality_spec(SOXR_MQ, 0);
  // One thread: the mixer runs on the sink's thread and must be repeatable.
  soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
  soxr_t soxr = soxr_create(in, out, unsigned(channels), &error, &io, &quality, &runtime);
  if (error && soxr) soxr_delete(soxr);
  return error ? nullptr : soxr;
}

class SoxrResampler final : public Resampler {
 public:
  SoxrResampler(soxr_t soxr, double in, double out, size_t channels)
      : soxr_(soxr), in_(in), out_(out), channels_(channels) {}
  ~SoxrResampler() override { soxr_delete(soxr_); }

  void Render(ResamplerInput& input, float* out, size_t frames) override {
    soxr_set_input_fn(soxr_, &SoxrResampler::Pull, &input, kPullFrames);
    // soxr_output reads one pointer per channel at the start of the output
    // buffer (as if it were split by channel) even for interleaved output, so
    // a request for a single frame near the end of the caller's buffer would
    // read past it: the frames come into a buffer of our own with room after.
    scratch_.resize((frames + kSlackFrames) * channels_);
    size_t done = 0;
    // The input never ends (an ended source gives silence), so soxr delivers
    // every frame asked for; the loop only guards against a short answer.
    while (done < frames) {
      size_t got = soxr_output(soxr_, scratch_.data() + done * channels_, frames - done);
      if (got == 0) break;
      done += got;
    }
    std::copy(scratch_.begin(), scratch_.begin() + std::ptrdiff_t(done * channels_), out);
    std::fill(out + done * channels_, out + frames * channels_, 0.0f);
  }

  void Reset() override { soxr_clear(soxr_); }
  double InputRate() const override { return in_; }
  double OutputRate() const override { return out_; }

 private:
  static size_t Pull(void* state, soxr_cbuf_t* data, size_t wanted) {
    const float* frames = nullptr;
    size_t n = static_cast<ResamplerInput*>(state)->Pull(&frames, wanted);
    *data = frames;
    return n;
  }

  soxr_t soxr_;
  double in_, out_;
  size_t channels_;
  std::vector<float> scratch_;
};

}  // namespace

std::unique_ptr<Resampler> MakeResampler(double inputRate, double outputRate, int channels) {
  if (inputRate <= 0 || outputRate <= 0 || channels < 1 || channels > 2) return nullptr;
  soxr_t soxr = CreateSoxr(inputRate, outputRate, size_t(channels));
  if (!soxr) return nullptr;
  return std::make_unique<SoxrResampler>(soxr, inputRate, outputRate, size_t(channels));
}

}  // namespace sce
