// The extras pages' tables from sce.toml: the gallery's slots, fixed variant
// lists, overlays and scrolling pictures; the recollection's prefixes and
// pages; the second title's heroines. Everything is checked here, at start,
// so that a mistake in the file stops the game before play instead of
// showing up on a page; the pages then index the tables without checks of
// their own beyond the bounds of what was read.
#include <algorithm>
#include <cctype>
#include <string>

#include "resource/GameConfig.h"
#include "shell/Engine.h"

namespace sce {

namespace {

constexpr size_t kMaxFixedEntries = 7;
constexpr size_t kMaxOverlayImages = 2;
constexpr size_t kSceneEntries = ExtrasState::kPerPage;
constexpr size_t kPrefixLength = 8;

// The first failure sticks. After it OnlyKeys, Str, Int and Count return false, an empty string or
// 0 without asking the config, so callers may chain reads and test Failed() once before they store
// or use a result.
class Reader {
 public:
  explicit Reader(GameConfig& c) : c_(c) {}
  const std::string& Error() const { return error_; }
  // The message itself is the failure flag, so text handed to Fail must not be empty or reading
  // would carry on.
  bool Failed() const { return !error_.empty(); }

  // Only the listed keys may stand in the table at key.
  bool OnlyKeys(const std::string& key, std::initializer_list<const char*> known) {
    if (Failed()) return false;
    auto keys = c_.Keys(key);
    if (!keys) return Fail(c_.Error());
    for (const std::string& k : *keys) {
      bool ok = std::any_of(known.begin(), known.end(), [&](const char* n) { return k == n; });
      if (!ok) {
        std::string list;
        for (const char* n : known) list += (list.empty() ? "" : ", ") + std::string(n);
        // The refusal names the stray key by its full path: an unknown "slot" in "gallery" is
        // reported as "gallery.slot".
        return Fail(c_.Refuse(key + "." + k, "left out: the keys known here are " + list));
      }
    }
    return true;
  }
  std::string Str(const std::string& key, size_t minLength, size_t maxLength) {
    if (Failed()) return {};
    auto v = c_.String(key);
    if (!v) return Fail(c_.Error()), std::string();
    // size() counts bytes, so a multi-byte character uses up more than one of the allowed length.
    if (v->size() < minLength || v->size() > maxLength)
      return Fail(c_.Refuse(key, "a string of " + Range(minLength, maxLength) + " characters")), std::string();
    return *v;
  }
  int Int(const std::string& key, int64_t lo, int64_t hi) {
    if (Failed()) return 0;
    auto v = c_.Int(key);
    if (!v) return Fail(c_.Error()), 0;
    // Checked while still 64 bits wide; the callers' limits all fit an int, so the cast below
    // loses nothing.
    if (*v < lo || *v > hi) return Fail(c_.Refuse(key, "an integer from " + Range(lo, hi))), 0;
    return int(*v);
  }
  // An array of lo..hi elements; its size.
  size_t Count(const std::string& key, size_t lo, size_t hi) {
    if (Failed()) return 0;
    auto n = c_.Count(key);
    if (!n) return Fail(c_.Error()), 0;
    if (*n < lo || *n > hi) return Fail(c_.Refuse(key, "an array of " + Range(lo, hi) + " elements")), 0;
    return *n;
  }
  void Point(const std::string& key, int& x, int& y) {
    // When the array is not a pair, x and y keep the values they had.
    if (Count(key, 2, 2) != 2) return;
    x = Int(key + "[0]", -4000, 4000);
    y = Int(key + "[1]", -4000, 4000);
  }
  bool Has(const std::string& key) const { return c_.Has(key); }
  // Returns false so that a bool caller can fail and return in one statement. Later errors are
  // dropped, which leaves the message of the first one.
  bool Fail(const std::string& e) {
    if (error_.empty()) error_ = e;
    return false;
  }
  bool Refuse(const std::string& key, const std::string& expected) { return Fail(c_.Refuse(key, expected)); }

 private:
  static std::string Range(int64_t lo, int64_t hi) {
    // Gives "8" for 8 and 8, but "1 to 32" for 1 and 32.
    return lo == hi ? std::to_string(lo) : std::to_string(lo) + " to " + std::to_string(hi);
  }
  GameConfig& c_;
  std::string error_;
};

std::string At(const std::string& key, size_t i) { return key + "[" + std::to_string(i) + "]"; }

// The slots are read first because small_slots and fixed are checked against them. The section is
// optional; without it the tables stay empty.
void ReadGallery(Reader& r, ExtrasState& x) {
  if (!r.Has("gallery")) return;
  if (!r.OnlyKeys("gallery", {"slots", "small_slots", "fixed", "overlay", "scroll"})) return;
  size_t n = r.Count("gallery.slots", 1, 9999);
  for (size_t i = 0; i < n && !r.Failed(); ++i) x.slots.push_back(r.Str(At("gallery.slots", i), 1, 32));
  // Same length as slots, so one slot index serves both.
  x.small.assign(x.slots.size(), false);
  if (r.Has("gallery.small_slots")) {
    size_t m = r.Count("gallery.small_slots", 0, x.slots.size());
    for (size_t i = 0; i < m && !r.Failed(); ++i) {
      // Indices count from 0: with 24 slots, 0 to 23 are accepted. Naming a slot twice does no
      // harm.
      int slot = r.Int(At("gallery.small_slots", i), 0, int64_t(x.slots.size()) - 1);
      // A failed Int returns 0, which would otherwise mark slot 0.
      if (!r.Failed()) x.small[size_t(slot)] = true;
    }
  }
  if (r.Has("gallery.fixed")) {
    size_t m = r.Count("gallery.fixed", 0, 9999);
    for (size_t i = 0; i < m && !r.Failed(); ++i) {
      const std::string at = At("gallery.fixed", i);
      if (!r.OnlyKeys(at, {"prefix", "files", "shows"})) break;
      std::string prefix = r.Str(at + ".prefix", 1, 32);
      if (!r.Failed() && std::find(x.slots.begin(), x.slots.end(), prefix) == x.slots.end())
        r.Refuse(at + ".prefix", "the prefix of a slot in gallery.slots");
      // Without this check a second list for the same prefix would silently replace the first in
      // the map.
      if (!r.Failed() && x.fixed.count(prefix)) r.Refuse(at + ".prefix", "a prefix without another fixed list");
      size_t files = r.Count(at + ".files", 1, kMaxFixedEntries);
      // Passing files as both bounds forces equal lengths, since files[k] and shows[k] together
      // make one entry.
      size_t shows = r.Count(at + ".shows", files, files);
      std::vector<CgFixedEntry> list;
      for (size_t k = 0; k < shows && !r.Failed(); ++k) {
        CgFixedEntry e;
        e.file = r.Str(At(at + ".files", k), 1, 63);
        e.show = r.Int(At(at + ".shows", k), 1, 9999);
        list.push_back(std::move(e));
      }
      if (!r.Failed()) x.fixed[prefix] = std::move(list);
    }
  }
  if (r.Has("gallery.overlay")) {
    size_t m = r.Count("gallery.overlay", 0, 9999);
    for (size_t i = 0; i < m && !r.Failed(); ++i) {
      const std::string at = At("gallery.overlay", i);
      if (!r.OnlyKeys(at, {"show", "images", "anime_prefix", "anime_at", "anime_frames"})) break;
      int show = r.Int(at + ".show", 1, 9999);
      // Overlays are looked up by show number, so each number may have just one.
      if (!r.Failed() && x.overlays.count(show)) r.Refuse(at + ".show", "a show number without another overlay");
      CgOverlay o;
      if (r.Has(at + ".images")) {
        size_t k = r.Count(at + ".images", 1, kMaxOverlayImages);
        for (size_t j = 0; j < k && !r.Failed(); ++j) o.images.push_back(r.Str(At(at + ".images", j), 1, 255));
      }
      if (r.Has(at + ".anime_prefix")) {
        // Once this refuses, the reads below do nothing and the overlay is not stored.
        if (!o.images.empty()) r.Refuse(at + ".anime_prefix", "left out when images are given (both use layer 1621)");
        o.animePrefix = r.Str(at + ".anime_prefix", 1, 255);
        r.Point(at + ".anime_at", o.animeX, o.animeY);
        // Three characters is the shortest possible "count:ms", such as "4:9".
        o.animeFrames = r.Str(at + ".anime_frames", 3, 32);
      }
      if (!r.Failed()) x.overlays[show] = std::move(o);
    }
  }
  if (r.Has("gallery.scroll")) {
    size_t m = r.Count("gallery.scroll", 0, 99);
    for (size_t i = 0; i < m && !r.Failed(); ++i) {
      const std::string at = At("gallery.scroll", i);
      if (!r.OnlyKeys(at, {"name", "from", "to"})) break;
      CgScroll s;
      s.name = r.Str(at + ".name", 1, 63);
      r.Point(at + ".from", s.fromX, s.fromY);
      r.Point(at + ".to", s.toX, s.toY);
      // Kept in file order. A half-read entry may be added after a failure, but the loop then ends
      // and LoadExtrasTables discards the tables.
      x.scrolls.push_back(std::move(s));
    }
  }
}

// Prefixes and pages must have their exact counts, while a single page may hold from 0 to 12
// flags.
void ReadRecollection(Reader& r, ExtrasState& x) {
  if (!r.Has("recollection")) return;
  if (!r.OnlyKeys("recollection", {"prefixes", "pages"})) return;
  size_t n = r.Count("recollection.prefixes", ExtrasState::kScenePrefixes, ExtrasState::kScenePrefixes);
  for (size_t i = 0; i < n && !r.Failed(); ++i)
    x.scenePrefixes.push_back(r.Str(At("recollection.prefixes", i), kPrefixLength, kPrefixLength));
  size_t g = r.Count("recollection.pages", ExtrasState::kSceneGroups, ExtrasState::kSceneGroups);
  for (size_t i = 0; i < g && !r.Failed(); ++i) {
    const std::string at = At("recollection.pages", i);
    size_t m = r.Count(at, 0, kSceneEntries);
    std::vector<std::string> flags;
    for (size_t k = 0; k < m && !r.Failed(); ++k) {
      const std::string key = At(at, k);
      // Five characters is the minimum: "$k", two digits and at least one more.
      std::string flag = r.Str(key, 5, 63);
      // "$k", the prefix index as two digits, the rest of the function name.
      bool shaped = flag.size() >= 5 && flag[0] == '$' && flag[1] == 'k' && std::isdigit((unsigned char)flag[2]) &&
                    std::isdigit((unsigned char)flag[3]);
      if (!r.Failed() && !shaped)
        r.Refuse(key, "a flag name \"$kPPrest\" (two digits of a prefix index, then the rest)");
      // Reached without a failure only when the shape is right, so indexes 2 and 3 exist and are
      // digits. "$k06x" gives 6 and passes; "$k07x" gives 7 and is refused.
      if (!r.Failed() && (flag[2] - '0') * 10 + (flag[3] - '0') >= int(ExtrasState::kScenePrefixes))
        r.Refuse(key, "a flag whose prefix index is below " + std::to_string(ExtrasState::kScenePrefixes));
      flags.push_back(std::move(flag));
    }
    x.scenePages.push_back(std::move(flags));
  }
}

void ReadSecondTitle(Reader& r, ExtrasState& x) {
  if (!r.Has("second_title")) return;
  if (!r.OnlyKeys("second_title", {"designated", "heroine"})) return;
  // The file counts heroines from 1, the table from 0: 6 becomes index 5, which is also the
  // default.
  x.designated = r.Int("second_title.designated", 1, ExtrasState::kHeroines) - 1;
  size_t n = r.Count("second_title.heroine", ExtrasState::kHeroines, ExtrasState::kHeroines);
  for (size_t i = 0; i < n && !r.Failed(); ++i) {
    const std::string at = At("second_title.heroine", i);
    if (!r.OnlyKeys(at, {"key", "stem", "portrait", "route"})) break;
    RouteHeroine h;
    h.key = r.Str(at + ".key", 1, 32);
    h.stem = r.Str(at + ".stem", 1, 255);
    // At most 99, to fit the two digits of the picture name: 7 gives "t2_07.gfb".
    h.portrait = r.Int(at + ".portrait", 0, 99);
    h.route = r.Str(at + ".route", 1, 63);
    x.heroines.push_back(std::move(h));
  }
}

}  // namespace

// Returns an empty string on success, otherwise the error text.
std::string CEngine::LoadExtrasTables() {
  ExtrasState& x = pages.extras;
  // The readers append to the vectors, so a repeated load must start from empty tables.
  x = ExtrasState{};
  // Having no sce.toml is not an error; the extras just stay at their defaults.
  if (!platform.Files().Exists("sce.toml")) return "";
  GameConfig config;
  if (!config.Load(platform.Files(), "sce.toml")) return config.Error();
  Reader r(config);
  // No check is needed between the three: after a failure the next reader stops at its OnlyKeys
  // call and the first message survives.
  ReadGallery(r, x);
  ReadRecollection(r, x);
  ReadSecondTitle(r, x);
  if (r.Failed()) {
    // Drops whatever was read before the failure, so no page sees half-filled tables.
    x = ExtrasState{};
    return r.Error();
  }
  return "";
}

}  // namespace sce
