#pragma once
// The FontService of both backends: faces found with fontconfig, glyphs
// rasterised by FreeType. The Windows face names the game uses are mapped to
// the IPA fonts (Debian's fonts-ipafont-gothic and fonts-ipafont-mincho).
#include <memory>
#include <string>

#include "platform/Font.h"

namespace sce {

class Diagnostics;

// What a face name resolves to.
struct ResolvedFace {
  std::string file;    // font file path
  int index = 0;       // face index inside the file
  std::string family;  // installed family name (UTF-8)
};

class FreeTypeFontService : public FontService {
 public:
  explicit FreeTypeFontService(Diagnostics* diag = nullptr);
  ~FreeTypeFontService() override;
  FreeTypeFontService(const FreeTypeFontService&) = delete;
  FreeTypeFontService& operator=(const FreeTypeFontService&) = delete;

  std::unique_ptr<Font> CreateFont(const FontRequest& request) override;
  std::vector<std::string> FixedPitchJapaneseFaces() override;

  // The face a name (UTF-8, without the '@' prefix) resolves to; unknown
  // names resolve to the Gothic face. Empty file when nothing is installed.
  ResolvedFace Resolve(const std::string& faceUtf8, bool bold, bool italic);

  // The installed family a Windows face name stands for ("IPAGothic" for
  // "ＭＳ ゴシック"), or the name itself when it is not one of those.
  static std::string MapWindowsFace(const std::string& faceUtf8);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace sce
