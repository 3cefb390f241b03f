/*
 * Turns key codes and gamepad buttons into player actions through two lookup arrays, keys_ and
 * buttons_, which ForKey and ForButton read. The kActions table supplies the names, game keys and
 * default keys, and the constructor loads the defaults from it. Read then rebuilds both arrays: it
 * collects the keys the settings name, places them in table order, gives the remaining actions
 * their defaults where keys are free, and lays the named buttons over the default ones. A refused
 * entry adds a line to errors and the other entries are still read.
 */
#include "shell/KeyBindings.h"

#include <map>

#include "platform/KeyNames.h"
#include "platform/Platform.h"
#include "resource/GameConfig.h"

namespace sce {

namespace {

// A row has either a game key or default keys, or neither, as right_click. Rows with a game key
// need no defaults: that key has no default entry in keys_, so ForKey gives kNone and OnKeyDown
// handles the key unchanged.
struct ActionInfo {
  PlayerAction action;
  const char* name;
  int gameKey;          // 0: the player's own action
  int defaults[2];      // the player's own actions' default keys (0: none)
};

// '-' and '=' (with '+' above it) on the main block, and the keypad's.
constexpr int kMinus = 189, kEquals = 187, kPadMinus = 109, kPadPlus = 107, kPrintScreen = 44;

constexpr ActionInfo kActions[] = {
    {PlayerAction::kMute, "mute", 0, {'M', 0}},
    {PlayerAction::kVolumeDown, "volume_down", 0, {kMinus, kPadMinus}},
    {PlayerAction::kVolumeUp, "volume_up", 0, {kEquals, kPadPlus}},
    // F12 is the game's quick load, so the screenshot has a key of its own.
    {PlayerAction::kScreenshot, "screenshot", 0, {kPrintScreen, 0}},
    {PlayerAction::kRightClick, "right_click", 0, {0, 0}},
    {PlayerAction::kSelfVoicing, "self_voicing", 0, {'V', 0}},
    {PlayerAction::kClick, "click", vk::kReturn, {0, 0}},
    {PlayerAction::kUp, "up", vk::kUp, {0, 0}},
    {PlayerAction::kDown, "down", vk::kDown, {0, 0}},
    {PlayerAction::kLeft, "left", vk::kLeft, {0, 0}},
    {PlayerAction::kRight, "right", vk::kRight, {0, 0}},
    {PlayerAction::kBacklog, "backlog", vk::kPrior, {0, 0}},
    {PlayerAction::kNextPage, "next_page", vk::kNext, {0, 0}},
    {PlayerAction::kSkip, "skip", vk::kF1 + 2, {0, 0}},
    {PlayerAction::kAuto, "auto", vk::kF1 + 4, {0, 0}},
    {PlayerAction::kHideWindow, "hide_window", vk::kSpace, {0, 0}},
    {PlayerAction::kSystemMenu, "system_menu", vk::kEscape, {0, 0}},
    {PlayerAction::kSavePage, "save_page", vk::kF1, {0, 0}},
    {PlayerAction::kLoadPage, "load_page", vk::kF1 + 1, {0, 0}},
    {PlayerAction::kQuickSave, "quick_save", 'S', {0, 0}},
    {PlayerAction::kQuickLoad, "quick_load", 'L', {0, 0}},
    {PlayerAction::kFullscreen, "fullscreen", vk::kF1 + 3, {0, 0}},
};

// Read uses the position of a name here as the index into buttons_, so the order must follow the
// pad:: constants that SetDefaultButtons uses.
constexpr const char* kButtonNames[pad::kCount] = {
    "a",     "b",          "x",           "y",             "back",           "guide",     "start",      "left_stick",
    "right_stick", "left_shoulder", "right_shoulder", "dpad_up", "dpad_down", "dpad_left", "dpad_right"};

const ActionInfo* Find(std::string_view name) {
  for (const ActionInfo& a : kActions)
    if (name == a.name) return &a;
  return nullptr;
}

const ActionInfo* Find(PlayerAction action) {
  for (const ActionInfo& a : kActions)
    if (a.action == action) return &a;
  return nullptr;
}

bool Modifier(int key) { return key == vk::kShift || key == vk::kControl || key == vk::kMenu; }

void SetDefaultButtons(std::array<PlayerAction, pad::kCount>& b) {
  b.fill(PlayerAction::kNone);
  b[pad::kA] = PlayerAction::kClick;
  b[pad::kB] = PlayerAction::kRightClick;
  b[pad::kStart] = PlayerAction::kSystemMenu;
  b[pad::kDpadUp] = PlayerAction::kUp;
  b[pad::kDpadDown] = PlayerAction::kDown;
  b[pad::kDpadLeft] = PlayerAction::kLeft;
  b[pad::kDpadRight] = PlayerAction::kRight;
  b[pad::kLeftShoulder] = PlayerAction::kBacklog;
  b[pad::kRightShoulder] = PlayerAction::kSkip;
}

}  // namespace

KeyBindings::KeyBindings() {
  keys_.fill(PlayerAction::kNone);
  for (const ActionInfo& a : kActions)
    for (int k : a.defaults)
      if (k) keys_[k] = a.action;
  SetDefaultButtons(buttons_);
}

// Key 0 is refused along with codes outside the array, since 0 means no key in the tables.
PlayerAction KeyBindings::ForKey(int virtualKey) const {
  return virtualKey > 0 && virtualKey < int(keys_.size()) ? keys_[virtualKey] : PlayerAction::kNone;
}

PlayerAction KeyBindings::ForButton(int button) const {
  return button >= 0 && button < pad::kCount ? buttons_[button] : PlayerAction::kNone;
}

// kNone has no row in kActions, so it gives 0 as the player's own actions do, and OnKeyDown then
// keeps the key as pressed.
int KeyBindings::GameKey(PlayerAction action) {
  const ActionInfo* a = Find(action);
  return a ? a->gameKey : 0;
}

std::string_view KeyBindings::Name(PlayerAction action) {
  const ActionInfo* a = Find(action);
  return a ? a->name : "none";
}

void KeyBindings::Read(GameConfig& settings, const std::string& source, std::vector<std::string>& errors) {
  auto refuse = [&](const std::string& key, const std::string& why) { errors.push_back(source + ": '" + key + "' " + why); };

  // The keys the file names, action by action (in the table's order, so that
  // of two actions given the same key the later one is refused).
  std::map<PlayerAction, std::vector<int>> named;
  if (settings.Has("keys")) {
    auto names = settings.Keys("keys");
    if (!names) {
      errors.push_back(source + ": 'keys' must be a table of action = \"KEY\"");
    } else {
      for (const std::string& name : *names) {
        const std::string key = "keys." + name;
        const ActionInfo* action = Find(name);
        if (!action) {
          refuse(key, "is not an action");
          continue;
        }
        std::vector<std::string> values;
        if (auto one = settings.String(key))
          values.push_back(*one);
        else if (auto many = settings.Strings(key))
          values = *many;
        else {
          refuse(key, "must be a key name or a list of key names");
          continue;
        }
        std::vector<int> codes;
        std::string bad;
        for (const std::string& v : values) {
          if (v.empty()) continue;  // "" or []: no key at all
          int code = VirtualKeyFromName(v);
          // One unknown or modifier key refuses the whole list, so a good name beside it is not
          // bound either.
          if (code < 0 || Modifier(code)) {
            bad = v;
            break;
          }
          codes.push_back(code);
        }
        if (!bad.empty()) {
          refuse(key, "names no key this runtime knows: '" + bad + "'");
          continue;
        }
        // An empty list for one of the player's own actions is still recorded, so that the
        // defaults pass skips it: mute = "" leaves M without an action.
        if (action->gameKey == 0 || !codes.empty()) named[action->action] = codes;
      }
    }
  }
  std::array<PlayerAction, 256> keys;
  keys.fill(PlayerAction::kNone);
  for (const ActionInfo& a : kActions) {
    auto it = named.find(a.action);
    if (it == named.end()) continue;
    bool clash = false;
    // The whole list is checked before a key is placed, so a refused action leaves nothing half
    // bound. If mute and volume_down both name K, mute comes first in the table and takes it;
    // volume_down is erased from named and gets its defaults 189 and 109 below, where they are
    // free.
    for (int code : it->second) {
      if (keys[code] != PlayerAction::kNone && keys[code] != a.action) {
        refuse(std::string("keys.") + a.name,
               "gives " + VirtualKeyName(code) + ", which '" + std::string(Name(keys[code])) + "' has already");
        clash = true;
        break;
      }
    }
    if (clash) {
      named.erase(it);
      continue;
    }
    for (int code : it->second) keys[code] = a.action;
  }
  // Defaults of the actions the file leaves alone, where their keys are still free.
  for (const ActionInfo& a : kActions) {
    if (named.count(a.action)) continue;
    // A named key wins over a default without an error: with right_click on M, mute is left
    // without a key.
    for (int code : a.defaults)
      if (code && keys[code] == PlayerAction::kNone) keys[code] = a.action;
  }
  keys_ = keys;

  // Starting from the defaults again drops what an earlier Read had set.
  SetDefaultButtons(buttons_);
  if (!settings.Has("gamepad")) return;
  auto buttons = settings.Keys("gamepad");
  if (!buttons) {
    errors.push_back(source + ": 'gamepad' must be a table of button = \"action\"");
    return;
  }
  for (const std::string& button : *buttons) {
    const std::string key = "gamepad." + button;
    int index = -1;
    for (int i = 0; i < pad::kCount; ++i)
      if (button == kButtonNames[i]) index = i;
    if (index < 0) {
      refuse(key, "is not a gamepad button (a, b, x, y, back, guide, start, left_stick, right_stick, "
                  "left_shoulder, right_shoulder, dpad_up, dpad_down, dpad_left, dpad_right)");
      continue;
    }
    auto action = settings.String(key);
    // Tested before Find because "none" has no row in the table and would be refused.
    if (action && *action == "none") {
      buttons_[index] = PlayerAction::kNone;
      continue;
    }
    const ActionInfo* a = action ? Find(*action) : nullptr;
    if (!a) {
      refuse(key, "must name an action, or \"none\"");
      continue;
    }
    // Several buttons may give the same action, and the default button of that action keeps it
    // too.
    buttons_[index] = a->action;
  }
}

}  // namespace sce
