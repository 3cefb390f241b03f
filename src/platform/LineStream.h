#pragma once
// A stream of text lines for other programs (--text-out): a plain file or a
// FIFO that a reading aid or a translation tool reads as the game goes. Each
// line is written whole with one write, so a reader never sees half of one.
// Opening a FIFO waits for its reader, as writing to a pipe does. When the
// reader goes away the stream closes itself and the game goes on.
#include <string>
#include <string_view>

namespace sce {

class LineStream {
 public:
  LineStream() = default;
  ~LineStream();
  LineStream(const LineStream&) = delete;
  LineStream& operator=(const LineStream&) = delete;

  // Creates or truncates a file, or opens a FIFO for writing. False, with
  // the system's reason in Error(), when it cannot be written.
  bool Open(const std::string& path);
  bool IsOpen() const { return fd_ >= 0; }
  // Writes line and a line feed. False once the stream is closed (the
  // reader left, the disk is full): Error() says why.
  bool WriteLine(std::string_view line);
  const std::string& Error() const { return error_; }

 private:
  void Close();

  int fd_ = -1;
  std::string error_;
};

}  // namespace sce
