/*
 * Keeps a short record of what the engine is doing and writes it to a file when a fatal signal
 * arrives. Install prepares the path, the heading and a separate stack, then registers the
 * handler. During the run, SetScript, SetOffset and Remember update one static state, which the
 * handler reads without locks. The handler therefore uses only memory reserved beforehand, formats
 * numbers itself and writes straight to the file descriptor.
 */
#include "platform/CrashLog.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace sce::crashlog {

namespace {

constexpr int kLines = 8;
constexpr size_t kLineBytes = 240, kPathBytes = 1024, kHeadBytes = 2048;

// A line the handler may read at any moment: the length is published after
// the bytes, so a report shows either the old line or the new one whole
// (or, at worst, a line cut short), never bytes past the buffer.
struct Line {
  // The text is not zero-terminated, so readers must go by length.
  char text[kLineBytes];
  std::atomic<size_t> length{0};
};

struct State {
  char reportPath[kPathBytes] = {};
  char head[kHeadBytes] = {};  // "version: ...\ngame: ...\n"
  size_t headLength = 0;
  Line script;
  // A negative offset means none is known, and the report leaves it out.
  std::atomic<int> offset{-1};
  Line lines[kLines];
  std::atomic<unsigned> nextLine{0};
  std::atomic<bool> installed{false};
};

State g_state;
char g_altStack[64 * 1024];

constexpr int kSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

// Sets the length to 0 before touching the bytes, so a signal arriving during the copy finds an
// empty line rather than a mix of old and new text. Text beyond 240 bytes is cut.
void Store(Line& line, std::string_view text) {
  const size_t n = std::min(text.size(), kLineBytes);
  line.length.store(0, std::memory_order_release);
  std::memcpy(line.text, text.data(), n);
  line.length.store(n, std::memory_order_release);
}

// ---- what the handler may call: write(2) and plain byte work ----

void Put(int fd, const char* s, size_t n) {
  // write may accept only part of the data, so the loop continues with the rest; on an error it
  // gives up, since the handler has nowhere to report it.
  while (n > 0) {
    ssize_t w = ::write(fd, s, n);
    if (w <= 0) return;
    s += w;
    n -= size_t(w);
  }
}

void PutText(int fd, const char* s) { Put(fd, s, std::strlen(s)); }

// Fills the buffer from its end, because the digits come out lowest first.
void PutNumber(int fd, long v) {
  char buf[24];
  int i = sizeof buf;
  bool negative = v < 0;
  // Negating as unsigned keeps the smallest long valid, where -v would overflow.
  unsigned long u = negative ? 0ul - static_cast<unsigned long>(v) : static_cast<unsigned long>(v);
  // Runs at least once so that 0 prints as "0", and stops early enough to leave room for the sign.
  do {
    buf[--i] = char('0' + u % 10);
    u /= 10;
  } while (u && i > 1);
  if (negative) buf[--i] = '-';
  Put(fd, buf + i, sizeof buf - size_t(i));
}

void PutLine(int fd, const Line& line) {
  size_t n = std::min(line.length.load(std::memory_order_acquire), kLineBytes);
  Put(fd, line.text, n);
}

const char* SignalName(int sig) {
  switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGABRT: return "SIGABRT";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    default: return "signal";
  }
}

// Runs inside the signal, possibly with the heap or a lock in a broken state, so nothing here may
// allocate, lock or use stdio. If the file cannot be opened, the report is skipped but the process
// still ends by the signal.
void OnFatalSignal(int sig) {
  int fd = ::open(g_state.reportPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd >= 0) {
    PutText(fd, "sce crashed: signal ");
    PutNumber(fd, sig);
    PutText(fd, " (");
    PutText(fd, SignalName(sig));
    PutText(fd, ")\n");
    Put(fd, g_state.head, g_state.headLength);
    PutText(fd, "script: ");
    if (g_state.script.length.load(std::memory_order_acquire) > 0) {
      PutLine(fd, g_state.script);
      const int offset = g_state.offset.load(std::memory_order_relaxed);
      if (offset >= 0) {
        PutText(fd, " at offset ");
        PutNumber(fd, offset);
      }
    } else {
      PutText(fd, "(none yet)");
    }
    PutText(fd, "\nlast log lines:\n");
    const unsigned next = g_state.nextLine.load(std::memory_order_acquire);
    // Prints the last eight lines, oldest first. With next = 11 it covers 3 to 10, which lie in
    // slots 3 to 7 and then 0 to 2.
    for (unsigned i = next > kLines ? next - kLines : 0; i < next; ++i) {
      PutText(fd, "  ");
      PutLine(fd, g_state.lines[i % kLines]);
      PutText(fd, "\n");
    }
    ::close(fd);
  }
  // Ending as the signal would have: the default action, raised again.
  struct sigaction dfl;
  std::memset(&dfl, 0, sizeof dfl);
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(sig, &dfl, nullptr);
  raise(sig);
}

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

}  // namespace

// Uses XDG_STATE_HOME only when it is an absolute path, then falls back to HOME. With neither, the
// result is empty and Install refuses it.
std::string Folder() {
  std::string state = Env("XDG_STATE_HOME");
  if (!state.empty() && state[0] == '/') return state + "/sce";
  std::string home = Env("HOME");
  if (!home.empty()) return home + "/.local/state/sce";
  return {};
}

// Fills in the path and heading before registering the handler, since a signal may arrive right
// after that. Returns false without registering anything if the folder cannot be created or the
// path does not fit. The process id in the file name keeps running instances apart.
bool Install(const std::string& folder, std::string_view version, std::string_view gameFolder) {
  if (folder.empty()) return false;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return false;
  const std::string path = folder + "/crash-" + std::to_string(::getpid()) + ".txt";
  // The limit leaves one byte for the terminating zero that open needs.
  if (path.size() >= kPathBytes) return false;
  std::memcpy(g_state.reportPath, path.c_str(), path.size() + 1);
  std::string head = "version: " + std::string(version) + "\ngame: " + std::string(gameFolder) + "\n";
  if (head.size() > kHeadBytes) head.resize(kHeadBytes);
  std::memcpy(g_state.head, head.data(), head.size());
  g_state.headLength = head.size();

  // A stack of its own, so that a crash by stack overflow still gets its report.
  stack_t stack;
  std::memset(&stack, 0, sizeof stack);
  stack.ss_sp = g_altStack;
  stack.ss_size = sizeof g_altStack;
  sigaltstack(&stack, nullptr);
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = OnFatalSignal;
  sigemptyset(&sa.sa_mask);
  // SA_ONSTACK makes the handler use the separate stack, and SA_RESETHAND restores the default
  // action on entry, so the same signal does not enter the handler twice.
  sa.sa_flags = SA_ONSTACK | SA_RESETHAND;
  for (int sig : kSignals) sigaction(sig, &sa, nullptr);
  g_state.installed.store(true);
  return true;
}

void SetScript(std::string_view nameUtf8) { Store(g_state.script, nameUtf8); }

void SetOffset(int offset) { g_state.offset.store(offset, std::memory_order_relaxed); }

// Adds a line to the ring of eight as kind, tab, text, overwriting the oldest. Lines that come
// before Install has finished are dropped.
void Remember(std::string_view kind, std::string_view line) {
  if (!g_state.installed.load(std::memory_order_relaxed)) return;
  char buf[kLineBytes];
  // One byte is held back so the tab fits even after a very long kind.
  size_t n = std::min(kind.size(), kLineBytes - 1);
  std::memcpy(buf, kind.data(), n);
  buf[n++] = '\t';
  const size_t m = std::min(line.size(), kLineBytes - n);
  std::memcpy(buf + n, line.data(), m);
  const unsigned slot = g_state.nextLine.load(std::memory_order_relaxed);
  Store(g_state.lines[slot % kLines], std::string_view(buf, n + m));
  // The counter advances only after the text is stored, so the handler does not count a line that
  // is not there yet.
  g_state.nextLine.store(slot + 1, std::memory_order_release);
}

// Empty until Install has succeeded; afterwards it names the file a crash would write, which need
// not exist.
std::string ReportPath() { return g_state.installed.load() ? std::string(g_state.reportPath) : std::string(); }

}  // namespace sce::crashlog
