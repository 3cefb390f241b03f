#pragma once
// Frame animations (DRAW_ANIMENORMAL, DRAW_ANIME, DRAW_CLOCK): a picture
// sequence played by exchanging frame images with the source layer. Timer 0 is
// a CVariableTimer whose value is the frame index; the level is the index
// shown. Images move between layers, nothing is copied: the slot of the frame
// shown holds the source's own image meanwhile. A frame whose size differs
// from the source's image (or that failed to load) is not exchanged; while it
// is due the layer shows its own image (for an animated layer, frame 1). When
// the combine goes, the source gets back exactly the image it had before.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/combine/LayerCombineAlpha.h"

namespace sce {

class CLayerCombineAnime : public CLayerCombineAlpha {
 public:
  using CLayerCombineAlpha::CLayerCombineAlpha;
  ~CLayerCombineAnime() override;
  int Kind() const override { return combine::kAnime; }
  // Timer 0 is a variable timer.
  std::shared_ptr<CTimer> AddTimer(int id, int from, int to, int duration) override;
  void Update() override;
  bool Draw(const Rect& clip) override;  // copy

  // Sets timer 0 to step from 0 to count - 1 with the given step durations
  // and loads the frames prefix + "01.gfb" ... (two-digit numbers).
  void SetParam(int tag, const std::string& prefix, int count, const int* durations);

  int FrameCount() const { return static_cast<int>(frames_.size()); }
  int Tag() const { return tag_; }

 protected:
  // Puts the frame shown back into its slot and brings frame `next` in.
  void ShowFrame(int next);
  bool CanShow(int frame) const;
  void LoadFrames(const std::string& prefix, int count, const int* durations);

  int tag_ = 0;
  std::vector<std::unique_ptr<CLayer>> frames_;
  int out_ = -1;  // the frame whose image the source holds; -1: its own
};

class CLayerCombineAnimeARGB : public CLayerCombineAnime {
 public:
  using CLayerCombineAnime::CLayerCombineAnime;
  int Kind() const override { return combine::kAnimeARGB; }
  bool Draw(const Rect& clip) override;  // per-pixel alpha
};

// The animation with the date and time (or an elapsed time) written into the
// shown frame whenever the frame changes: "ＭＳ 明朝" 16 at (10, 3) over the
// background colour. With frames of 500 ms the colons blink once a second.
class CLayerCombineAnimeClock : public CLayerCombineAnime {
 public:
  using CLayerCombineAnime::CLayerCombineAnime;
  void Update() override;

  // Colours are platform colours 0x00BBGGRR; the tick base and offset are
  // used only in elapsed-time mode.
  void SetParam(int tag, const std::string& prefix, int count, const int* durations, bool elapsedMode,
                uint32_t background, uint32_t textColour, uint32_t tickBase, uint32_t tickOffset);
  // The text as it would be drawn now with the given frame shown before the change.
  std::string ClockText(int previousFrame) const;

 private:
  void RenderClock(int previousFrame);

  bool elapsed_ = false;
  uint32_t background_ = 0, text_ = 0;
  uint32_t tickBase_ = 0, tickOffset_ = 0;
};

}  // namespace sce
