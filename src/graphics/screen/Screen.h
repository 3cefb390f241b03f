#pragma once
// CScreen: the compositor. It owns the ordered list of layers (ascending id,
// drawn bottom to top), the combines that say how each layer is drawn, and
// three full-screen layers of its own: the composition into which the script's
// layers are drawn, the back buffer the window shows, and during a screen
// transition a snapshot of the previous back buffer.
//
// Work is incremental. Every change to a layer adds to a dirty rectangle; once
// per main-loop iteration Frame recomposes only the dirty region, copies (or,
// during a transition, blends) it into the back buffer and asks the platform to
// repaint that part of the window. An unchanged screen costs no pixel work.
#include <cstdint>
#include <memory>
#include <vector>

#include "common/Rect.h"
#include "graphics/combine/LayerCombine.h"
#include "graphics/layer/Layer.h"

namespace sce {

class Platform;

// Layer ids at and above this belong to the system (message window, pages).
constexpr int kSystemLayerId = 1000;

class CScreen {
 public:
  explicit CScreen(Platform& platform);
  ~CScreen();
  CScreen(const CScreen&) = delete;
  CScreen& operator=(const CScreen&) = delete;

  // Takes ownership. A layer with the same id is replaced at its position;
  // otherwise the layer goes above every lower id, but never below the bottom
  // layer. Its whole placement becomes dirty. Returns the layer.
  CLayer* AddLayer(int id, std::unique_ptr<CLayer> layer);
  int RemoveLayer(int id);  // -1 when no layer has the id
  void RemoveLayerAt(int index);
  // Removes every layer whose id is at least firstId, as RemoveLayerAt would
  // one by one, in one pass over the layers and the combines (a page leaves
  // hundreds). The number removed.
  int RemoveLayersFrom(int firstId);
  void DeleteAllLayers();  // no dirty marking
  int IndexOf(int id) const;
  CLayer* FindLayer(int id) const;
  CLayer* LayerAt(int index) const;
  int LayerCount() const { return static_cast<int>(layers_.size()); }
  int ShowLayer(int id, int flag);  // -1 when no layer has the id
  // From the top down, the first id below 1000 plus one; 0 when there is none.
  int NextFreeId() const;
  // Composition starts at this index; pages raise it to freeze the scene below.
  void SetStartIndex(int index) { startIndex_ = index; }
  int StartIndex() const { return startIndex_; }

  // Replaces the source's combines by one built for the mode; null (and the
  // source left without a combine) for modes that have no class. params: null
  // or two integers.
  CLayerCombine* SetCombine(CLayer* destination, CLayer* source, const int* params, int duration, int mode,
                            bool reverse);
  void RemoveCombines(const CLayer* source);
  CLayerCombine* CombineOf(const CLayer* source, int n) const;
  CLayerCombine* LastCombineOf(const CLayer* source) const;
  int CombineCount() const { return static_cast<int>(combines_.size()); }

  // Starts a screen transition: keeps the picture shown so that every frame
  // can restore it before the transition combine draws the new one over it.
  void Snapshot();
  void AddDirty(const Rect& r) { dirty_ = dirty_.Union(r); }
  void AddPresentDirty(const Rect& r) { presentDirty_ = presentDirty_.Union(r); }
  void ResetPacing();

  // The per-iteration step: pacing, update, compose, present.
  void Frame();
  // The window asks for a repaint: all of it from the back buffer.
  void Paint();
  // True while the coming frames will draw or present something: pending
  // dirty regions, a running transition, or an effect whose timers run.
  bool HasWork() const;

  // The combines of a transition draw into the back buffer; its placement is
  // where the picture lies in the window. Its pixels are the picture shown
  // only while ShownImage() is the back buffer's.
  CLayer& BackBuffer() { return *backBuffer_; }
  // The surface the window is painted from (placed at the back buffer's
  // placement): the back buffer during a transition and while the last
  // picture of one is left there, otherwise the composition itself, which
  // saves copying every frame into the back buffer.
  const CBmp* ShownImage() const;
  CLayer& Composition() { return *composition_; }
  CLayer* SnapshotLayer() { return snapshot_.get(); }
  bool TransitionRunning() const { return CombineOf(composition_.get(), 0) != nullptr; }
  const Rect& Dirty() const { return dirty_; }
  const Rect& PresentDirty() const { return presentDirty_; }

  // Counters for tests and benchmarks: frames composed (dirty region not
  // empty) and presents asked of the platform.
  struct Stats {
    uint64_t frames = 0, skipped = 0, composed = 0, presented = 0;
  };
  const Stats& GetStats() const { return stats_; }

 private:
  bool SkipFrame();
  void Compose();
  bool CoversDirty(const CLayer& layer) const;
  void Present();
  void EndTransition();
  // Brings the back buffer up to the composition where presents skipped it.
  void SyncBackBuffer();
  // Restores the old picture from the snapshot and draws the transition
  // over it in the present-dirty region.
  void DrawTransition(CLayerCombine& transition);
  void Show(const Rect& invalid);
  void RemoveCombinesWhere(bool (*match)(const CLayerCombine&, const CLayer*), const CLayer* layer);

  Platform& platform_;
  uint32_t lastFrameTime_ = 0;
  int32_t frameBudget_ = 0;
  std::vector<std::unique_ptr<CLayer>> layers_;
  std::vector<std::unique_ptr<CLayerCombine>> combines_;
  int startIndex_ = 0;
  Rect dirty_{};
  Rect presentDirty_{};
  // Where the back buffer lags the composition (presented straight from it).
  Rect backStale_{};
  // Where the back buffer holds a transition's last picture, which the
  // composition does not; while it is not empty the window shows the back buffer.
  Rect backDiffers_{};
  std::unique_ptr<CLayer> backBuffer_;
  std::unique_ptr<CLayer> composition_;
  std::unique_ptr<CLayer> snapshot_;
  Stats stats_;
};

}  // namespace sce
