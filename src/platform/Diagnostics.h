#pragma once
// Developer traces and the runtime's own diagnostics. Everything goes to the
// --log file when one is open; to standard error only with --verbose.
//   box<TAB>caption<TAB>text<TAB>answer   one per message box
//   debug<TAB>text                        the system's own debugger traces
//   diag<TAB>text                         our diagnostics (missing file, cut statement, ...)
// Texts are written as UTF-8 with line breaks as "\n".
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>

namespace sce {

class Diagnostics {
 public:
  Diagnostics() = default;
  ~Diagnostics();
  Diagnostics(const Diagnostics&) = delete;
  Diagnostics& operator=(const Diagnostics&) = delete;

  void SetVerbose(bool on) { verbose_ = on; }
  bool Verbose() const { return verbose_; }
  bool OpenLog(const std::string& path);
  bool OpenTrace(const std::string& path);

  // The system's OutputDebugString lines (Shift-JIS).
  void Debug(std::string_view textSjis);
  // Our own diagnostics (UTF-8).
  void Note(std::string_view textUtf8);
  // A diagnostic the player must see although the run goes on: the log and
  // always standard error (UTF-8).
  void Warn(std::string_view textUtf8);
  // An error that stops the run: the log and always standard error (UTF-8).
  void Fatal(std::string_view textUtf8);
  // One message box with its answer ("ok", "yes", "no"); texts Shift-JIS.
  void LogBox(std::string_view captionSjis, std::string_view textSjis, std::string_view answer);
  // One executed statement (--trace), one line of
  //   ms<TAB>script<TAB>line<TAB>offset<TAB>text
  // ms since the run began (virtual headless), the line of the statement's
  // first byte (0 with offset -1: a line the game ran as text), the byte
  // offset, and the statement's text. Script and text are Shift-JIS.
  void TraceStatement(uint32_t ms, std::string_view scriptSjis, int line, int offset, std::string_view textSjis);
  bool Tracing() const { return trace_ != nullptr; }

  static std::string Escape(std::string_view utf8);

 private:
  void Write(std::string_view kind, std::string_view line, bool toStderr);

  bool verbose_ = false;
  FILE* log_ = nullptr;
  FILE* trace_ = nullptr;
  std::mutex mutex_;  // playback workers trace too
};

}  // namespace sce
