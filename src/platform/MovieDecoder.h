#pragma once
// Movie files as the engine sees them: pictures scaled into 32-bit pixels,
// sound as 16-bit stereo at the mixer's rate, both timed from the start of
// the movie. The movie player talks to this interface only; the FFmpeg
// implementation behind it (platform/FfmpegMovieDecoder.cpp) serves both
// backends.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace sce {

class FileSystem;

// The bytes of a movie: a file, or memory.
class MovieByteSource {
 public:
  virtual ~MovieByteSource() = default;
  // Bytes read into buffer: 0 at the end, -1 on a read error.
  virtual int64_t Read(uint8_t* buffer, size_t n) = 0;
  virtual bool Seek(int64_t position) = 0;
  virtual int64_t Size() const = 0;
};

// Null when path is not a readable file.
std::unique_ptr<MovieByteSource> OpenMovieFile(FileSystem& fs, std::string_view path);
// Borrows data, which must outlive the source.
std::unique_ptr<MovieByteSource> MovieBytesInMemory(const uint8_t* data, size_t size);

struct MovieInfo {
  std::string container;      // the demuxer's name
  std::string videoCodec;     // empty without a picture
  std::string audioCodec;     // empty without sound
  int width = 0, height = 0;  // the picture's display size (its pixel aspect applied)
  double duration = 0;        // seconds the file says it lasts; 0 when it does not say
  std::string note;           // what was left out (a sound stream without a decoder), or empty
};

struct MovieDecoderOptions {
  int soundRate = 44100;  // frames per second of the sound delivered
  int threads = 0;        // picture decoding threads; 0 lets the decoder choose
};

enum class MovieStatus { Ok, End, Error };

class MovieDecoder {
 public:
  virtual ~MovieDecoder() = default;
  virtual const MovieInfo& Info() const = 0;
  bool HasPicture() const { return !Info().videoCodec.empty(); }
  bool HasSound() const { return !Info().audioCodec.empty(); }

  // Decodes the next picture in display order. time and duration are seconds
  // from the start of the movie. End after the last one; Error when the file
  // fails (LastError says how), after which nothing more comes.
  virtual MovieStatus NextPicture(double& time, double& duration) = 0;
  // Scales the picture NextPicture delivered last into width x height pixels
  // (bytes blue, green, red, alpha) starting at firstRow, rows stride bytes
  // apart (negative for bottom-up surfaces). False when there is none.
  virtual bool DrawPicture(uint8_t* firstRow, ptrdiff_t stride, int width, int height) = 0;
  // Up to maxFrames stereo frames of sound, continuing where the last call
  // stopped; the first frame lies at the start of the movie (silence stands
  // where the stream has none). got receives the count; Ok while any came.
  virtual MovieStatus ReadSound(int16_t* stereo, size_t maxFrames, size_t& got) = 0;
  // The sound will not be read (there is nowhere to play it): its packets are
  // dropped from now on instead of piling up.
  virtual void DiscardSound() = 0;
  virtual const std::string& LastError() const = 0;
  // The first damage found and passed over (a corrupt packet, a picture or
  // sound that would not decode), or empty.
  virtual const std::string& Damage() const = 0;
};

// Null, with error set, when the bytes are not a movie this build can play.
std::unique_ptr<MovieDecoder> OpenMovieDecoder(std::unique_ptr<MovieByteSource> bytes,
                                               const MovieDecoderOptions& options, std::string& error);

}  // namespace sce
