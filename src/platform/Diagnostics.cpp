/*
 * Sends each message through Write, which under one mutex passes the line to the crash log's
 * recent lines, appends it to the log file if one is open, and echoes it to standard error on
 * request. The public methods differ in the kind tag, the encoding they accept and that echo.
 * Statement traces share the mutex but go to their own file and bypass the crash log.
 */
#include "platform/Diagnostics.h"

#include "platform/CrashLog.h"
#include "platform/TextCodec.h"

namespace sce {

Diagnostics::~Diagnostics() {
  if (log_) fclose(log_);
  if (trace_) fclose(trace_);
}

bool Diagnostics::OpenLog(const std::string& path) {
  if (log_) fclose(log_);
  log_ = fopen(path.c_str(), "wb");
  return log_ != nullptr;
}

bool Diagnostics::OpenTrace(const std::string& path) {
  if (trace_) fclose(trace_);
  trace_ = fopen(path.c_str(), "wb");
  return trace_ != nullptr;
}

std::string Diagnostics::Escape(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (char c : utf8) {
    if (c == '\n') out += "\\n";
    else if (c == '\r') continue;
    else if (c == '\t') out += "\\t";
    else out.push_back(c);
  }
  return out;
}

void Diagnostics::Write(std::string_view kind, std::string_view line, bool toStderr) {
  std::lock_guard lock(mutex_);
  crashlog::Remember(kind, line);
  if (log_) {
    fprintf(log_, "%.*s\t%.*s\n", int(kind.size()), kind.data(), int(line.size()), line.data());
    // Flushed per line, because text still in the stdio buffer is lost when a signal kills the
    // process.
    fflush(log_);
  }
  if (toStderr) fprintf(stderr, "sce: %.*s\n", int(line.size()), line.data());
}

void Diagnostics::Debug(std::string_view textSjis) {
  // Otherwise "abc\r\n" would be logged with a trailing "\n" escape. Neither byte can be the
  // second half of a Shift-JIS character, so stripping before decoding splits nothing.
  std::string t(textSjis);
  while (!t.empty() && (t.back() == '\n' || t.back() == '\r')) t.pop_back();
  Write("debug", Escape(SjisToUtf8(t)), verbose_);
}

void Diagnostics::Note(std::string_view textUtf8) { Write("diag", Escape(textUtf8), verbose_); }

void Diagnostics::Warn(std::string_view textUtf8) { Write("diag", Escape(textUtf8), true); }

void Diagnostics::Fatal(std::string_view textUtf8) { Write("error", Escape(textUtf8), true); }

void Diagnostics::LogBox(std::string_view captionSjis, std::string_view textSjis, std::string_view answer) {
  // The separating tabs are added after escaping, so a tab inside a caption or text cannot pass
  // for a field boundary.
  std::string line = Escape(SjisToUtf8(captionSjis)) + "\t" + Escape(SjisToUtf8(textSjis)) + "\t" + std::string(answer);
  Write("box", line, verbose_);
}

void Diagnostics::TraceStatement(uint32_t ms, std::string_view scriptSjis, int lineNumber, int offset,
                                 std::string_view textSjis) {
  if (!trace_) return;
  std::lock_guard lock(mutex_);
  std::string line = std::to_string(ms) + "\t" + SjisToUtf8(scriptSjis) + "\t" + std::to_string(lineNumber) + "\t" +
                     std::to_string(offset) + "\t" + Escape(SjisToUtf8(textSjis));
  fprintf(trace_, "%s\n", line.c_str());
}

}  // namespace sce
