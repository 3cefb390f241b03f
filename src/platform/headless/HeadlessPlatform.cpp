/*
 * Runs the engine against a virtual clock and a script instead of a real window and user. Time
 * moves only in BeginPump and Sleep, and the audio is rendered up to each new time. BeginPump
 * turns the script events that are due into queued events, which PollEvent then hands out in
 * order. Present paints into a pixel buffer that screenshots read, while dialogs and message boxes
 * take their answers from the script's queues.
 */
#include "platform/headless/HeadlessPlatform.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "platform/TextCodec.h"
#include "platform/WindowCanvas.h"
#include "platform/PngFile.h"

namespace sce {

// The options must be moved in before audio_ is built, because its initializer in the class reads
// audioOutPath from options_; the order of the declarations ensures it. The window starts out
// black.
HeadlessPlatform::HeadlessPlatform(HeadlessOptions options)
    : options_(std::move(options)), window_(kScreenWidth * kScreenHeight, 0) {
  // With a step of 0 the clock would stand still between drains, and later events might never come
  // due.
  if (options_.stepMs == 0) options_.stepMs = 1;
}

HeadlessPlatform::~HeadlessPlatform() = default;

LocalTime HeadlessPlatform::GetLocalTime() {
  // A fixed date that moves with the virtual clock, so clocks drawn by the game repeat exactly.
  uint32_t ms = Elapsed();
  uint32_t s = ms / 1000;
  // The hour runs from 12 to 23 and then wraps to 12 without changing the date. After 3725250 ms
  // the time is 13:02:05.250.
  return LocalTime{2000, 1, 6, 1, int(12 + s / 3600 % 12), int(s / 60 % 60), int(s % 60), int(ms % 1000)};
}

bool HeadlessPlatform::CreateMainWindow(const std::string& titleSjis) {
  title_ = titleSjis;
  windowCreated_ = true;
  return true;
}

void HeadlessPlatform::Present(const FrameView& back, const Rect& placement, const Rect& invalid) {
  Rect area = invalid.Intersect(kScreenRect);
  if (area.IsEmpty()) return;
  // Counts only the presents that touch the screen.
  ++presents_;
  PaintCanvas(window_.data(), back, placement, area);
}

void HeadlessPlatform::Deliver(const ScriptedEvent& ev) {
  auto push = [&](Event::Type t, int key = 0) {
    Event e;
    e.type = t;
    e.key = key;
    e.x = ev.x;
    e.y = ev.y;
    queue_.push_back(std::move(e));
  };
  using K = ScriptedEvent::Kind;
  switch (ev.kind) {
    case K::Move:
      push(Event::Type::MouseMove);
      break;
    case K::Down:
      // The move comes first so the engine has the pointer in place before it handles the button.
      push(Event::Type::MouseMove);
      // IsKeyDown sees this at once, even before the queued event is polled.
      leftDown_ = true;
      push(Event::Type::LButtonDown);
      break;
    case K::Up:
      push(Event::Type::MouseMove);
      leftDown_ = false;
      push(Event::Type::LButtonUp);
      break;
    case K::Click:
      push(Event::Type::MouseMove);
      push(Event::Type::LButtonDown);
      push(Event::Type::LButtonUp);
      // Press and release arrive in the same drain, so IsKeyDown does not report the button as
      // held for a click; an earlier Down ends here too.
      leftDown_ = false;
      break;
    case K::RClick:
      push(Event::Type::RButtonUp);
      break;
    case K::Key:
      push(Event::Type::KeyDown, ev.value);
      break;
    case K::Wheel: {
      Event e;
      e.type = Event::Type::MouseWheel;
      e.wheel = ev.value;
      queue_.push_back(e);
      break;
    }
    case K::CtrlDown:
      ctrlDown_ = true;
      push(Event::Type::KeyDown, vk::kControl);
      break;
    case K::CtrlUp:
      // Releasing Ctrl queues no event; only the state read by IsKeyDown changes.
      ctrlDown_ = false;
      break;
    case K::Screenshot:
      // Taken during delivery, so the picture is the last one presented, before the engine handles
      // the events queued in this drain. DumpVars, in contrast, waits its turn in the queue.
      if (!WriteScreenshot(ev.path)) {
        // A test that asked for a picture must not pass without it: the run ends with exit code 2.
        Diag().Note("cannot write screenshot " + ev.path);
        std::fprintf(stderr, "sce: cannot write the screenshot %s\n", ev.path.c_str());
        Event e;
        e.type = Event::Type::Quit;
        e.key = 2;
        queue_.push_back(std::move(e));
      }
      break;
    case K::DumpVars: {
      Event e;
      e.type = Event::Type::DumpVars;
      e.text = ev.path;
      queue_.push_back(std::move(e));
      break;
    }
    case K::Quit:
      push(Event::Type::Quit);
      break;
    case K::Crash:
      std::raise(ev.value);
      break;
  }
}

void HeadlessPlatform::BeginPump() {
  // The first drain happens at virtual time 0; each later one is one step on.
  if (started_) now_ += options_.stepMs;
  started_ = true;
  // Sound up to this moment is rendered before the events due now are delivered, so they can only
  // affect later frames.
  audio_.AdvanceTo(Elapsed());
  uint32_t elapsed = Elapsed();
  // Parse sorts the events by time, so one index moving forward is enough and each is delivered
  // once. With a step of 10 and no Sleep, an event at 15 arrives in the third drain, at 20.
  const auto& events = options_.input.events;
  while (nextEvent_ < events.size() && events[nextEvent_].atMs <= elapsed) Deliver(events[nextEvent_++]);
  // SIGTERM or Ctrl+C end the run in order, as the window's quit does.
  if (!quitSent_ && ((options_.untilMs >= 0 && int64_t(elapsed) >= options_.untilMs) || termination_.Requested())) {
    // Sent once, and behind the events that came due in the same drain.
    quitSent_ = true;
    Event e;
    e.type = Event::Type::Quit;
    queue_.push_back(e);
  }
}

bool HeadlessPlatform::PollEvent(Event& out) {
  // Consumed entries stay in the vector until the head reaches its end; then everything is dropped
  // at once, and false ends the drain.
  if (queueHead_ >= queue_.size()) {
    queue_.clear();
    queueHead_ = 0;
    return false;
  }
  out = std::move(queue_[queueHead_++]);
  return true;
}

bool HeadlessPlatform::IsKeyDown(int virtualKey) {
  if (virtualKey == vk::kControl) return ctrlDown_;
  if (virtualKey == vk::kLButton) return leftDown_;
  // Other keys never read as held, even just after their scripted KeyDown.
  return false;
}

bool HeadlessPlatform::WriteScreenshot(const std::string& path) {
  return WritePngRgb(path, window_.data(), kScreenWidth, kScreenHeight);
}

bool HeadlessPlatform::NextText(std::string& out) {
  if (options_.input.texts.empty()) return false;
  out = options_.input.texts.front();
  options_.input.texts.pop_front();
  return true;
}

bool HeadlessPlatform::NextFace(std::string& out) {
  if (options_.input.faces.empty()) return false;
  out = options_.input.faces.front();
  options_.input.faces.pop_front();
  return true;
}

bool HeadlessPlatform::TextDialog(const TextDialogRequest& request, std::string& textSjis) {
  std::string answer;
  if (!NextText(answer)) {
    Diag().Note("text dialog: no text queued, " +
                std::string(request.cancelLabelSjis.empty() ? "confirmed" : "cancelled"));
    // Without a queued text, a dialog that offers cancel is cancelled; one that does not is
    // confirmed with textSjis left as the caller passed it.
    return request.cancelLabelSjis.empty();
  }
  textSjis = Utf8ToSjis(answer);
  return true;
}

bool HeadlessPlatform::FaceDialog(std::string& faceSjis) {
  std::string answer;
  if (!NextFace(answer)) return false;
  faceSjis = Utf8ToSjis(answer);
  return true;
}

MessageBoxAnswer HeadlessPlatform::NativeMessageBox(const std::string&, const std::string&, MessageBoxKind kind) {
  // Boxes that ask nothing use up no scripted answer. A question with none left gets Yes.
  if (kind != MessageBoxKind::YesNoQuestion) return MessageBoxAnswer::Ok;
  bool yes = true;
  if (!options_.input.answers.empty()) {
    yes = options_.input.answers.front();
    options_.input.answers.pop_front();
  }
  return yes ? MessageBoxAnswer::Yes : MessageBoxAnswer::No;
}

}  // namespace sce
