#include "graphics/screen/Screen.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "graphics/combine/CombineFactory.h"
#include "platform/Platform.h"

namespace sce {

namespace {
constexpr int32_t kFrameMs = 17;
// A transition restores the old picture and blends the new one over it band
// by band, so that the restored band is still in the cache for the blend.
constexpr int kBandRows = 8;

// Combines that read and write nothing but the pixels under the clip, so
// that drawing a region band by band gives the same bytes as drawing it whole.
bool DrawsPixelByPixel(const CLayerCombine& c) {
  switch (c.Kind()) {
    case combine::kNormal:
    case combine::kInvert:
    case combine::kAlpha:
    case combine::kAddAlpha:
    case combine::kSubAlpha:
    case combine::kARGB:
    case combine::kRange:
    case combine::kAddRange:
    case combine::kSubRange:
    case combine::kAdd:
    case combine::kMonochro:
      return true;
    default:
      return false;
  }
}

// Combines whose kernel writes a function of the source alone: whatever lay
// under the clip before is overwritten without being read.
bool OverwritesClip(const CLayerCombine& c) {
  switch (c.Kind()) {
    case combine::kNormal:
    case combine::kInvert:
    case combine::kAdd:
    case combine::kAddRange:
    case combine::kSubRange:
    case combine::kMonochro:
      return true;
    default:
      return false;
  }
}

// True when the region holds the same bytes in both surfaces of one size.
bool SameIn(const CBmp& a, const CBmp& b, const Rect& region) {
  const Rect r = region.Intersect(a.Bounds());
  for (int y = r.top; y < r.bottom; ++y)
    if (std::memcmp(a.Row(y) + size_t(r.left) * 4, b.Row(y) + size_t(r.left) * 4, size_t(r.Width()) * 4) != 0)
      return false;
  return true;
}

bool SourceIs(const CLayerCombine& c, const CLayer* l) { return c.Source() == l; }
bool TouchesLayer(const CLayerCombine& c, const CLayer* l) { return c.Source() == l || c.Destination() == l; }
}  // namespace

CScreen::CScreen(Platform& platform) : platform_(platform) {
  backBuffer_ = std::make_unique<CLayer>();
  composition_ = std::make_unique<CLayer>();
  backBuffer_->CreateBlank(kScreenWidth, kScreenHeight);
  composition_->CreateBlank(kScreenWidth, kScreenHeight);
  // Pacing starts from now: a last-frame time of 0 would read as a delay of
  // the clock's whole age and drop frames for as long.
  ResetPacing();
}

CScreen::~CScreen() {
  DeleteAllLayers();
  RemoveCombines(composition_.get());
  RemoveCombines(backBuffer_.get());
  if (snapshot_) RemoveCombines(snapshot_.get());
  // Combines on layers the screen does not own go before any layer is freed.
  combines_.clear();
}

CLayer* CScreen::AddLayer(int id, std::unique_ptr<CLayer> layer) {
  if (!layer) return nullptr;
  int b = IndexOf(id);
  if (b >= 0) {
    RemoveLayerAt(b);
  } else {
    // Never below the bottom layer: the background keeps its place even when
    // a lower id arrives later.
    b = LayerCount();
    while (b > 1 && layers_[b - 1]->Id() >= id) --b;
  }
  layer->SetId(id);
  layer->SetDirty(layer->Placement());
  CLayer* raw = layer.get();
  layers_.insert(layers_.begin() + b, std::move(layer));
  return raw;
}

int CScreen::RemoveLayer(int id) {
  int i = IndexOf(id);
  if (i < 0) return -1;
  RemoveLayerAt(i);
  return 0;
}

void CScreen::RemoveLayerAt(int index) {
  if (index < 0 || index >= LayerCount()) return;
  CLayer* l = layers_[index].get();
  // Its own combines, and any that draw into it, go first; a move ending on
  // removal still updates the layer before it is gone.
  RemoveCombinesWhere(TouchesLayer, l);
  AddDirty(l->Placement().Union(l->Dirty()));
  layers_.erase(layers_.begin() + index);
}

int CScreen::RemoveLayersFrom(int firstId) {
  std::vector<const CLayer*> gone;
  for (const auto& l : layers_)
    if (l->Id() >= firstId) gone.push_back(l.get());
  if (gone.empty()) return 0;
  std::sort(gone.begin(), gone.end());
  auto isGone = [&](const CLayer* l) { return l && std::binary_search(gone.begin(), gone.end(), l); };
  // Their combines, and any drawing into them, leave the list first (keeping
  // the order of the others) and are destroyed last to first, as one by one
  // removal does; a move ending on removal still updates its layer.
  std::vector<std::unique_ptr<CLayerCombine>> dropped;
  auto keep = combines_.begin();
  for (auto it = combines_.begin(); it != combines_.end(); ++it) {
    if (isGone((*it)->Source()) || isGone((*it)->Destination()))
      dropped.push_back(std::move(*it));
    else
      *keep++ = std::move(*it);
  }
  combines_.erase(keep, combines_.end());
  while (!dropped.empty()) dropped.pop_back();
  for (const auto& l : layers_)
    if (isGone(l.get())) AddDirty(l->Placement().Union(l->Dirty()));
  std::erase_if(layers_, [&](const std::unique_ptr<CLayer>& l) { return isGone(l.get()); });
  return static_cast<int>(gone.size());
}

void CScreen::DeleteAllLayers() {
  for (auto& l : layers_) RemoveCombinesWhere(TouchesLayer, l.get());
  layers_.clear();
}

int CScreen::IndexOf(int id) const {
  for (int i = 0; i < LayerCount(); ++i)
    if (layers_[i]->Id() == id) return i;
  return -1;
}

CLayer* CScreen::FindLayer(int id) const { return LayerAt(IndexOf(id)); }

CLayer* CScreen::LayerAt(int index) const {
  return index >= 0 && index < LayerCount() ? layers_[index].get() : nullptr;
}

int CScreen::ShowLayer(int id, int flag) {
  CLayer* l = FindLayer(id);
  if (!l) return -1;
  return l->SetVisible(flag) ? 1 : 0;
}

int CScreen::NextFreeId() const {
  for (int i = LayerCount() - 1; i >= 0; --i)
    if (layers_[i]->Id() < kSystemLayerId) return layers_[i]->Id() + 1;
  return 0;
}

CLayerCombine* CScreen::SetCombine(CLayer* destination, CLayer* source, const int* params, int duration, int mode,
                                   bool reverse) {
  RemoveCombines(source);
  auto c = CreateCombine(platform_, destination, source, params, duration, mode, reverse);
  if (!c) return nullptr;
  combines_.push_back(std::move(c));
  return combines_.back().get();
}

void CScreen::RemoveCombinesWhere(bool (*match)(const CLayerCombine&, const CLayer*), const CLayer* layer) {
  for (int i = CombineCount() - 1; i >= 0; --i) {
    if (i >= CombineCount() || !match(*combines_[i], layer)) continue;
    // Taken out of the list before it is destroyed: a destructor that touches
    // its layer must not find itself half-removed.
    std::unique_ptr<CLayerCombine> gone = std::move(combines_[i]);
    combines_.erase(combines_.begin() + i);
  }
}

void CScreen::RemoveCombines(const CLayer* source) { RemoveCombinesWhere(SourceIs, source); }

CLayerCombine* CScreen::CombineOf(const CLayer* source, int n) const {
  for (const auto& c : combines_)
    if (c->Source() == source && n-- == 0) return c.get();
  return nullptr;
}

CLayerCombine* CScreen::LastCombineOf(const CLayer* source) const {
  for (int i = CombineCount() - 1; i >= 0; --i)
    if (combines_[i]->Source() == source) return combines_[i].get();
  return nullptr;
}

void CScreen::Snapshot() {
  SyncBackBuffer();
  if (snapshot_) {
    snapshot_->Assign(*backBuffer_);
    return;
  }
  snapshot_ = backBuffer_->Clone();
  auto restore = std::make_unique<CLayerCombine>(platform_);
  restore->SetLayers(backBuffer_.get(), snapshot_.get());
  combines_.push_back(std::move(restore));
}

void CScreen::ResetPacing() {
  lastFrameTime_ = platform_.TimeGetTime();
  frameBudget_ = 0;
}

bool CScreen::SkipFrame() {
  uint32_t now = platform_.TimeGetTime();
  int64_t budget = frameBudget_;
  if (budget > 0)
    budget -= kFrameMs;
  else
    budget += int64_t(int32_t(now - lastFrameTime_)) - kFrameMs;
  // Not bounded below by design (fast iterations bank time), but kept inside
  // the field's range.
  frameBudget_ = static_cast<int32_t>(std::clamp<int64_t>(budget, INT32_MIN, INT32_MAX));
  if (frameBudget_ > 0) return true;
  lastFrameTime_ = now;
  return false;
}

void CScreen::Frame() {
  ++stats_.frames;
  if (SkipFrame()) {
    ++stats_.skipped;
    return;
  }
  for (auto& c : combines_) c->Update();
  Compose();
  Present();
}

void CScreen::Compose() {
  const int first = std::max(startIndex_, 0);
  for (int i = first; i < LayerCount(); ++i) {
    // Taken into the screen's region here, so a layer that no combine draws
    // (hidden, without a combine, or off screen) does not stay dirty and force
    // a recomposition on every later frame.
    dirty_ = dirty_.Union(layers_[i]->Dirty());
    layers_[i]->ClearDirty();
  }
  dirty_ = dirty_.Intersect(composition_->Placement());
  if (dirty_.IsEmpty()) return;
  ++stats_.composed;
  // Below the topmost layer that copies an opaque picture over the whole
  // region, plain kernels into the composition would only be overwritten
  // (a scene's background over the black one beneath it): they are left
  // out. Combines with other destinations or effects of their own still run.
  int covered = first;
  for (int i = LayerCount() - 1; i > first; --i)
    if (CoversDirty(*layers_[i])) {
      covered = i;
      break;
    }
  for (int i = first; i < LayerCount(); ++i) {
    const CLayer* l = layers_[i].get();
    for (const auto& c : combines_) {
      if (c->Source() != l) continue;
      if (i < covered && c->Destination() == composition_.get() && DrawsPixelByPixel(*c)) continue;
      c->Draw(dirty_);
    }
  }
  presentDirty_ = presentDirty_.Union(dirty_);
  dirty_ = Rect{};
}

bool CScreen::CoversDirty(const CLayer& layer) const {
  if (!layer.IsVisible() || !layer.Image() || layer.Image()->IsEmpty()) return false;
  const Rect& P = layer.Placement();
  // The copy reads the picture with the placement's width as row length; a
  // layer whose placement disagrees with its picture draws nothing.
  if (P.Width() != layer.Image()->Width() || P.Height() != layer.Image()->Height()) return false;
  if (!(P.Intersect(dirty_) == dirty_)) return false;
  for (const auto& c : combines_)
    if (c->Source() == &layer && c->Kind() == combine::kNormal && c->Destination() == composition_.get()) return true;
  return false;
}

void CScreen::Show(const Rect& invalid) {
  if (invalid.IsEmpty()) return;
  ++stats_.presented;
  const CBmp* img = ShownImage();
  FrameView view;
  if (img) view = FrameView{img->Bits(), img->Width(), img->Height()};
  platform_.Present(view, backBuffer_->Placement(), invalid);
}

const CBmp* CScreen::ShownImage() const {
  // Without a transition and without a transition's last picture left over,
  // the back buffer would only be a copy of the composition.
  if (TransitionRunning() || !backDiffers_.IsEmpty()) return backBuffer_->Image();
  return composition_->Image();
}

void CScreen::SyncBackBuffer() {
  if (backStale_.IsEmpty()) return;
  if (backBuffer_->Image() && composition_->Image()) {
    CBlit copy;
    copy.Copy(backBuffer_->Image()->Bits(), composition_->Image()->Bits(), backBuffer_->Image()->Bounds(),
              composition_->Placement(), backStale_);
  }
  backStale_ = Rect{};
}

void CScreen::DrawTransition(CLayerCombine& transition) {
  CLayerCombine* restore = nullptr;
  if (snapshot_)
    for (const auto& c : combines_)
      if (c->Source() == snapshot_.get()) restore = c.get();
  // The old picture is needed only by a transition that blends over it, and
  // a plain blend takes it straight from the snapshot.
  if (restore && OverwritesClip(transition)) restore = nullptr;
  if (restore && transition.DrawOverBase(presentDirty_, *snapshot_)) return;
  if (!DrawsPixelByPixel(transition) || (restore && !DrawsPixelByPixel(*restore))) {
    if (restore) restore->Draw(presentDirty_);
    transition.Draw(presentDirty_);
    return;
  }
  for (int top = presentDirty_.top; top < presentDirty_.bottom; top += kBandRows) {
    const Rect band{presentDirty_.left, top, presentDirty_.right, std::min(top + kBandRows, presentDirty_.bottom)};
    if (restore) restore->Draw(band);
    transition.Draw(band);
  }
}

void CScreen::EndTransition() {
  if (snapshot_) RemoveCombines(snapshot_.get());
  snapshot_.reset();
  RemoveCombines(composition_.get());
}

void CScreen::Present() {
  if (presentDirty_.IsEmpty()) {
    // A transition over a picture that did not change has nothing to draw,
    // but it still ends when its time is up: its blocking timer holds the
    // script until the combine is gone.
    if (CLayerCombine* transition = CombineOf(composition_.get(), 0); transition && transition->IsFinished())
      EndTransition();
    // Nothing recomposed; the back buffer itself may have moved (shake, nod).
    for (const auto& c : combines_) {
      if (c->Source() != backBuffer_.get()) continue;
      Show(backBuffer_->Dirty());
      backBuffer_->ClearDirty();
      break;
    }
    return;
  }
  if (CLayerCombine* transition = CombineOf(composition_.get(), 0)) {
    // The transition draws into the back buffer over the picture shown.
    SyncBackBuffer();
    DrawTransition(*transition);
    Show(presentDirty_);
    // While it runs the same region is redrawn every frame.
    if (!transition->IsFinished()) return;
    EndTransition();
    // Its last picture stays where it differs from the composition (a rule
    // transition ends one step short), until the composition is copied over
    // it again.
    if (backBuffer_->Image() && composition_->Image() &&
        !SameIn(*backBuffer_->Image(), *composition_->Image(), presentDirty_))
      backDiffers_ = backDiffers_.Union(presentDirty_);
  } else if (!backDiffers_.IsEmpty()) {
    if (backBuffer_->Image() && composition_->Image()) {
      CBlit copy;
      copy.Copy(backBuffer_->Image()->Bits(), composition_->Image()->Bits(), backBuffer_->Image()->Bounds(),
                composition_->Placement(), presentDirty_);
    }
    if (presentDirty_.Union(backDiffers_) == presentDirty_) backDiffers_ = Rect{};
    Show(presentDirty_);
  } else {
    // The window is painted from the composition itself; the back buffer
    // catches up only when a transition needs it.
    backStale_ = backStale_.Union(presentDirty_);
    Show(presentDirty_);
  }
  presentDirty_ = Rect{};
}

void CScreen::Paint() { Show(kScreenRect); }

bool CScreen::HasWork() const {
  if (!dirty_.IsEmpty() || !presentDirty_.IsEmpty() || TransitionRunning()) return true;
  for (int i = std::max(startIndex_, 0); i < LayerCount(); ++i)
    if (!layers_[i]->Dirty().IsEmpty()) return true;
  for (const auto& c : combines_) {
    if (c->IsAnimating()) return true;
    if (c->Source() == backBuffer_.get() && !backBuffer_->Dirty().IsEmpty()) return true;
  }
  return false;
}

}  // namespace sce
