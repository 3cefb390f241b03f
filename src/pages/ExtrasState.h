#pragma once
// The extras pages' game tables (gallery, recollection, second title), read
// from sce.toml at start, and the little state the gallery viewer keeps.
#include <map>
#include <string>
#include <vector>

namespace sce {

struct CgFixedEntry {
  std::string file;  // an image file name from the prefix on, e.g. "eve03_02.gfb"
  int show = 1;      // selects the overlays
};

struct CgOverlay {
  std::vector<std::string> images;  // up to two, layers 1621 and 1622 at (0, 0)
  std::string animePrefix;          // or an animated layer 1621: frames prefix + "NN.gfb"
  int animeX = 0, animeY = 0;
  std::string animeFrames;  // "count:ms"
};

struct CgScroll {
  std::string name;  // a text the picture's path contains
  int fromX = 0, fromY = 0, toX = 0, toY = 0;
};

struct RouteHeroine {
  std::string key;    // clear flags "$" + key + "_clear_1" .. "_clear_3"
  std::string stem;   // button pictures stem + "01.gfb" .. "03.gfb"
  int portrait = 1;   // "./gfb/system/t2_%02d.gfb"
  std::string route;  // the function her button calls
};

// How far the player has got: stage 1 (nothing finished) to 3, and its extra.
struct RouteState {
  int stage = 1;
  int extra = 0;
};

struct ExtrasState {
  static constexpr int kPerPage = 12;
  static constexpr int kScenePrefixes = 7, kSceneGroups = 6, kHeroines = 6;

  // Gallery: one prefix per slot in gallery order, and the small-variant flags.
  std::vector<std::string> slots;
  std::vector<bool> small;
  std::map<std::string, std::vector<CgFixedEntry>> fixed;  // by prefix
  std::map<int, CgOverlay> overlays;                       // by show number
  std::vector<CgScroll> scrolls;
  // Recollection: seven prefixes of eight characters, six pages of flag names.
  std::vector<std::string> scenePrefixes;
  std::vector<std::vector<std::string>> scenePages;
  // Second title: six heroines in button order; the one whose third clear
  // changes the screen (an index into heroines).
  std::vector<RouteHeroine> heroines;
  int designated = kHeroines - 1;

  // A right click asked the gallery viewer to close instead of stepping on.
  bool cgClickPending = false;

  int LastCgPage() const { return slots.empty() ? 0 : (int(slots.size()) - 1) / kPerPage; }
};

}  // namespace sce
