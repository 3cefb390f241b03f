#include "platform/FreeTypeFonts.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <tuple>
#include <unordered_map>

#include "common/ShiftJis.h"
#include "platform/Diagnostics.h"
#include "platform/Platform.h"
#include "platform/TextCodec.h"
#include "platform/VerticalSubst.h"

namespace sce {
namespace {

constexpr const char* kGothicFamily = "IPAGothic";
constexpr int kDefaultHeight = 16;
// Fonts kept alive by the service after their last user let go, so that a
// text drawn again with the same font (the clock, the message window after a
// reset) finds its glyphs already rasterised.
constexpr size_t kIdleInstancesKept = 16;

// ---- UTF-8 helpers for face-name comparison ----

std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    uint8_t c = static_cast<uint8_t>(s[i]);
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<uint8_t>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += len;
  }
  return out;
}

std::string EncodeUtf8(std::u32string_view s) {
  std::string out;
  for (char32_t cp : s) {
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

// Face names compared the way a person reads them: no spaces (ASCII or
// ideographic), full-width Latin as ASCII, letters in upper case.
std::string FoldFaceName(std::string_view utf8) {
  std::u32string folded;
  for (char32_t cp : DecodeUtf8(utf8)) {
    if (cp == U' ' || cp == 0x3000) continue;
    if (cp >= 0xFF01 && cp <= 0xFF5E) cp = cp - 0xFF01 + 0x21;
    if (cp >= U'a' && cp <= U'z') cp = cp - U'a' + U'A';
    folded.push_back(cp);
  }
  return EncodeUtf8(folded);
}

// Vertical presentation forms used by '@' faces for the punctuation whose
// shape changes in vertical writing.
char32_t VerticalForm(char32_t cp) {
  static const std::unordered_map<char32_t, char32_t> kForms = {
      {0x3001, 0xFE11}, {0x3002, 0xFE12}, {0xFF0C, 0xFE10}, {0xFF1A, 0xFE13}, {0xFF1B, 0xFE14}, {0x3016, 0xFE17},
      {0x3017, 0xFE18}, {0x2026, 0xFE19}, {0x2025, 0xFE30}, {0x2014, 0xFE31}, {0x2013, 0xFE32}, {0xFF3F, 0xFE33},
      {0xFF08, 0xFE35}, {0xFF09, 0xFE36}, {0xFF5B, 0xFE37}, {0xFF5D, 0xFE38}, {0x3014, 0xFE39}, {0x3015, 0xFE3A},
      {0x3010, 0xFE3B}, {0x3011, 0xFE3C}, {0x300A, 0xFE3D}, {0x300B, 0xFE3E}, {0x3008, 0xFE3F}, {0x3009, 0xFE40},
      {0x300C, 0xFE41}, {0x300D, 0xFE42}, {0x300E, 0xFE43}, {0x300F, 0xFE44}, {0xFF3B, 0xFE47}, {0xFF3D, 0xFE48},
  };
  auto it = kForms.find(cp);
  return it == kForms.end() ? cp : it->second;
}

// Marks that vertical writing moves to the upper right rather than turns.
bool IsRepositionedMark(char32_t cp) {
  return cp == 0x3001 || cp == 0x3002 || cp == 0xFF0C || cp == 0xFF1A || cp == 0xFF1B;
}

// Lines and dashes that vertical writing turns a quarter: in the sideways line
// of an '@' face they keep their horizontal shape.
bool KeepsHorizontalShape(char32_t cp) {
  switch (cp) {
    case 0x30FC:  // ー
    case 0xFF5E:  // ～
    case 0x301C:  // 〜
    case 0xFF0D:  // －
    case 0x2015:  // ―
    case 0x2500:  // ─
    case 0xFF1D:  // ＝
      return true;
    default:
      return false;
  }
}

struct FtLibrary {
  FT_Library lib = nullptr;
  FtLibrary() {
    if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
  }
  ~FtLibrary() {
    if (lib) FT_Done_FreeType(lib);
  }
};

// One face at one size and style, shared by every Font handle asking for the
// same thing; owns the glyph cache.
class FontInstance {
 public:
  FontInstance(std::shared_ptr<FtLibrary> lib, std::shared_ptr<const std::vector<uint8_t>> data)
      : lib_(std::move(lib)), data_(std::move(data)) {}
  ~FontInstance() {
    if (face_) FT_Done_Face(face_);
  }
  FontInstance(const FontInstance&) = delete;
  FontInstance& operator=(const FontInstance&) = delete;

  bool Open(const ResolvedFace& rf, const FontRequest& req, bool vertical) {
    if (FT_New_Memory_Face(lib_->lib, data_->data(), static_cast<FT_Long>(data_->size()), rf.index, &face_) != 0) {
      face_ = nullptr;
      return false;
    }
    if (!FT_IS_SCALABLE(face_)) return false;
    family_ = rf.family;
    vertical_ = vertical;
    if (vertical_) LoadVerticalAlternates();
    // fontconfig reports a regular face matched for bold as bold (it expects
    // the renderer to embolden), so the face's own style decides.
    synthBold_ = req.bold && !(face_->style_flags & FT_STYLE_FLAG_BOLD);
    synthItalic_ = req.italic && !(face_->style_flags & FT_STYLE_FLAG_ITALIC);

    // A positive height is the cell: ascent plus descent of the horizontal
    // header. For the IPA faces that is exactly the em, as the cell of the
    // Windows faces they stand in for is, so a height of 16 gives 16-pixel
    // kanji and 8-pixel Latin letters. The OS/2 Windows metrics are the
    // fallback when the header has none.
    double asc = face_->ascender, desc = -face_->descender;
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
        asc + desc <= 0 && os2 && os2->usWinAscent + os2->usWinDescent > 0) {
      asc = os2->usWinAscent;
      desc = os2->usWinDescent;
    }
    if (asc + desc <= 0) asc = face_->units_per_EM, desc = 0;
    int height = req.height == 0 ? kDefaultHeight : req.height;
    double unitsPerPixel;
    if (height > 0) {
      unitsPerPixel = (asc + desc) / height;
    } else {
      unitsPerPixel = static_cast<double>(face_->units_per_EM) / -height;
    }
    double emPx = face_->units_per_EM / unitsPerPixel;
    if (FT_Set_Char_Size(face_, 0, static_cast<FT_F26Dot6>(std::lround(emPx * 64)), 72, 72) != 0) return false;
    metrics_.ascent = static_cast<int>(std::lround(asc / unitsPerPixel));
    metrics_.height = height > 0 ? height : static_cast<int>(std::lround((asc + desc) / unitsPerPixel));
    metrics_.descent = metrics_.height - metrics_.ascent;
    return true;
  }

  const FontMetrics& Metrics() const { return metrics_; }
  const std::string& Family() const { return family_; }

  const GlyphCoverage* Glyph(uint32_t code) {
    auto it = glyphs_.find(code);
    if (it == glyphs_.end()) it = glyphs_.emplace(code, Rasterise(code)).first;
    return it->second.get();
  }

  TextExtent Extent(std::string_view sjis) {
    TextExtent e{0, metrics_.height};
    for (size_t i = 0; i < sjis.size();) {
      size_t len = CharLength(sjis, i);
      uint32_t code = static_cast<uint8_t>(sjis[i]);
      if (len == 2) code = code * 256 + static_cast<uint8_t>(sjis[i + 1]);
      if (const GlyphCoverage* g = Glyph(code)) e.width += g->cellIncX;
      i += len;
    }
    return e;
  }

 private:
  std::unique_ptr<GlyphCoverage> Rasterise(uint32_t code) {
    if (code < 0x20 || code == 0x7F) return nullptr;
    std::string bytes;
    if (code > 0xFF) bytes.push_back(static_cast<char>(code >> 8));
    bytes.push_back(static_cast<char>(code & 0xFF));
    char32_t cp = SjisCharToCodePoint(bytes);
    if (cp == 0xFFFD) return nullptr;

    bool rotate = vertical_ && code > 0xFF && !KeepsHorizontalShape(cp);
    FT_UInt index = 0;
    if (auto alt = vertical_ && code > 0xFF ? verticalAlternates_.find(FT_Get_Char_Index(face_, cp))
                                            : verticalAlternates_.end();
        alt != verticalAlternates_.end()) {
      // The font's own vertical shape, drawn upright for vertical writing: turned like every full-width glyph.
      index = alt->second;
      rotate = true;
    } else if (vertical_ && code > 0xFF) {
      char32_t form = VerticalForm(cp);
      if (form != cp) {
        index = FT_Get_Char_Index(face_, form);
        // Without its vertical form a bracket or dash is turned a quarter in
        // vertical writing, which in the sideways line is its own shape.
        if (index == 0 && !IsRepositionedMark(cp)) rotate = false;
      }
    }
    if (index == 0) index = FT_Get_Char_Index(face_, cp);
    // A character the face lacks draws its missing-glyph box, as it would on Windows.
    if (FT_Load_Glyph(face_, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0) return nullptr;
    FT_GlyphSlot slot = face_->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return nullptr;

    auto g = std::make_unique<GlyphCoverage>();
    FT_Pos advance = (slot->advance.x + 32) & ~63;
    FT_Outline* outline = &slot->outline;
    if (synthBold_) {
      // Windows widens a synthesised bold glyph and its advance by one pixel.
      FT_Outline_EmboldenXY(outline, 64, 0);
      FT_Outline_Translate(outline, 32, 0);
      advance += 64;
    }
    if (synthItalic_) {
      FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};
      FT_Outline_Transform(outline, &shear);
    }
    if (rotate) {
      // A quarter turn counter-clockwise about the middle of the character's cell.
      FT_Pos cx = advance / 2;
      FT_Pos cy = static_cast<FT_Pos>(metrics_.ascent - metrics_.descent) * 32;
      FT_Matrix turn{0, -0x10000, 0x10000, 0};
      FT_Outline_Transform(outline, &turn);
      FT_Outline_Translate(outline, cx + cy, cy - cx);
    }
    g->cellIncX = static_cast<int>(advance >> 6);
    g->cellIncY = 0;
    if (outline->n_points == 0) return g;  // a blank
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return nullptr;
    const FT_Bitmap& bm = slot->bitmap;
    if (bm.width == 0 || bm.rows == 0) return g;
    g->boxWidth = static_cast<int>(bm.width);
    g->boxHeight = static_cast<int>(bm.rows);
    g->originX = slot->bitmap_left;
    g->originY = slot->bitmap_top;
    g->pitch = (g->boxWidth + 3) & ~3;
    g->levels.assign(static_cast<size_t>(g->pitch) * g->boxHeight, 0);
    for (int y = 0; y < g->boxHeight; ++y) {
      const uint8_t* src = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
      uint8_t* dst = g->levels.data() + static_cast<size_t>(y) * g->pitch;
      for (int x = 0; x < g->boxWidth; ++x) dst[x] = static_cast<uint8_t>((src[x] * 64 + 127) / 255);
    }
    return g;
  }

  void LoadVerticalAlternates() {
    FT_ULong length = 0;
    const FT_ULong tag = FT_MAKE_TAG('G', 'S', 'U', 'B');
    if (FT_Load_Sfnt_Table(face_, tag, 0, nullptr, &length) != 0 || length == 0) return;
    std::vector<uint8_t> table(length);
    if (FT_Load_Sfnt_Table(face_, tag, 0, table.data(), &length) != 0) return;
    verticalAlternates_ = ReadVerticalSubstitutions(table.data(), table.size());
  }

  std::shared_ptr<FtLibrary> lib_;
  std::shared_ptr<const std::vector<uint8_t>> data_;  // must outlive face_
  FT_Face face_ = nullptr;
  FontMetrics metrics_;
  std::string family_;
  bool vertical_ = false, synthBold_ = false, synthItalic_ = false;
  std::unordered_map<uint32_t, std::unique_ptr<GlyphCoverage>> glyphs_;
  std::unordered_map<uint32_t, uint32_t> verticalAlternates_;  // glyph index -> vertical glyph index
};

class FontHandle final : public Font {
 public:
  explicit FontHandle(std::shared_ptr<FontInstance> inst) : inst_(std::move(inst)) {}
  FontMetrics Metrics() const override { return inst_->Metrics(); }
  TextExtent Extent(std::string_view sjis) override { return inst_->Extent(sjis); }
  const GlyphCoverage* Glyph(uint32_t code) override { return inst_->Glyph(code); }
  std::string FamilyName() const override { return inst_->Family(); }

 private:
  std::shared_ptr<FontInstance> inst_;
};

std::string GetString(FcPattern* p, const char* object, int n = 0) {
  FcChar8* s = nullptr;
  return FcPatternGetString(p, object, n, &s) == FcResultMatch && s ? reinterpret_cast<const char*>(s) : "";
}

int GetInt(FcPattern* p, const char* object, int fallback) {
  int v = 0;
  return FcPatternGetInteger(p, object, 0, &v) == FcResultMatch ? v : fallback;
}

}  // namespace

struct FreeTypeFontService::Impl {
  Diagnostics* diag = nullptr;
  std::shared_ptr<FtLibrary> lib = std::make_shared<FtLibrary>();
  bool fontconfig = false;
  std::map<std::tuple<std::string, bool, bool>, ResolvedFace> resolved;
  std::map<std::string, std::shared_ptr<const std::vector<uint8_t>>> files;
  using Key = std::tuple<std::string, int, int, bool, bool, bool>;
  std::map<Key, std::shared_ptr<FontInstance>> instances;

  // fontconfig's best match for a family, accepted only when it really is
  // that family (fontconfig otherwise answers with some default font).
  // With family empty, any scalable font for Japanese text.
  bool Match(const std::string& family, bool bold, bool italic, ResolvedFace& out) {
    if (!fontconfig) return false;
    FcPattern* pat = FcPatternCreate();
    if (!family.empty()) {
      FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    } else {
      FcPatternAddString(pat, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    }
    FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result;
    FcPattern* m = FcFontMatch(nullptr, pat, &result);
    FcPatternDestroy(pat);
    if (!m) return false;
    bool ok = false;
    FcBool scalable = FcFalse;
    FcPatternGetBool(m, FC_SCALABLE, 0, &scalable);
    std::string file = GetString(m, FC_FILE);
    if (scalable && !file.empty()) {
      std::string want = FoldFaceName(family);
      std::string found;
      for (int n = 0;; ++n) {
        std::string f = GetString(m, FC_FAMILY, n);
        if (f.empty()) break;
        if (n == 0) found = f;
        if (!want.empty() && FoldFaceName(f) == want) found = f, ok = true;
      }
      if (family.empty()) ok = true;
      if (ok) {
        out.file = file;
        out.index = GetInt(m, FC_INDEX, 0);
        out.family = found;
      }
    }
    FcPatternDestroy(m);
    return ok;
  }

  std::shared_ptr<const std::vector<uint8_t>> FileData(const std::string& path) {
    auto it = files.find(path);
    if (it != files.end()) return it->second;
    // In one read of the whole size: a face file is megabytes, and a
    // character at a time through the stream buffer takes tens of
    // milliseconds, on the first text of a page.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return nullptr;
    const std::streamoff size = in.tellg();
    if (size <= 0) return nullptr;
    auto data = std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(data->data()), size)) return nullptr;
    files.emplace(path, data);
    return data;
  }

  void DropIdleInstances() {
    size_t idle = 0;
    for (auto& [key, inst] : instances) idle += inst.use_count() == 1;
    for (auto it = instances.begin(); it != instances.end() && idle > kIdleInstancesKept;) {
      if (it->second.use_count() == 1) {
        it = instances.erase(it);
        --idle;
      } else {
        ++it;
      }
    }
  }
};

FreeTypeFontService::FreeTypeFontService(Diagnostics* diag) : impl_(std::make_unique<Impl>()) {
  impl_->diag = diag;
  impl_->fontconfig = FcInit() == FcTrue;
  if (!impl_->lib->lib && diag) diag->Note("fonts: FreeType could not be initialised; no text will be drawn");
}

FreeTypeFontService::~FreeTypeFontService() = default;

std::string FreeTypeFontService::MapWindowsFace(const std::string& faceUtf8) {
  static const std::map<std::string, std::string> kFaces = {
      {FoldFaceName("ＭＳ ゴシック"), "IPAGothic"},    {FoldFaceName("ＭＳ 明朝"), "IPAMincho"},
      {FoldFaceName("ＭＳ Ｐゴシック"), "IPAPGothic"}, {FoldFaceName("ＭＳ Ｐ明朝"), "IPAPMincho"},
      {FoldFaceName("MS Gothic"), "IPAGothic"},        {FoldFaceName("MS Mincho"), "IPAMincho"},
      {FoldFaceName("MS PGothic"), "IPAPGothic"},      {FoldFaceName("MS PMincho"), "IPAPMincho"},
      {FoldFaceName("MS UI Gothic"), "IPAPGothic"},    {FoldFaceName("ＭＳ ＵＩ Gothic"), "IPAPGothic"},
  };
  auto it = kFaces.find(FoldFaceName(faceUtf8));
  return it == kFaces.end() ? faceUtf8 : it->second;
}

ResolvedFace FreeTypeFontService::Resolve(const std::string& faceUtf8, bool bold, bool italic) {
  auto key = std::make_tuple(faceUtf8, bold, italic);
  if (auto it = impl_->resolved.find(key); it != impl_->resolved.end()) return it->second;
  ResolvedFace rf;
  std::string family = MapWindowsFace(faceUtf8);
  bool found = !family.empty() && impl_->Match(family, bold, italic, rf);
  if (!found) {
    found = impl_->Match(kGothicFamily, bold, italic, rf) || impl_->Match("", bold, italic, rf);
    if (impl_->diag) {
      impl_->diag->Note(found ? "fonts: face \"" + faceUtf8 + "\" is not installed; using " + rf.family
                              : "fonts: no font is installed for \"" + faceUtf8 + "\"");
    }
  }
  impl_->resolved.emplace(key, rf);
  return rf;
}

std::unique_ptr<Font> FreeTypeFontService::CreateFont(const FontRequest& request) {
  if (!impl_->lib->lib) return nullptr;
  std::string face = SjisToUtf8(request.faceSjis);
  bool vertical = !face.empty() && face[0] == '@';
  if (vertical) face.erase(0, 1);
  ResolvedFace rf = Resolve(face, request.bold, request.italic);
  if (rf.file.empty()) return nullptr;
  int height = request.height == 0 ? kDefaultHeight : request.height;
  Impl::Key key{rf.file, rf.index, height, request.bold, request.italic, vertical};
  auto it = impl_->instances.find(key);
  if (it == impl_->instances.end()) {
    auto data = impl_->FileData(rf.file);
    if (!data) return nullptr;
    auto inst = std::make_shared<FontInstance>(impl_->lib, std::move(data));
    if (!inst->Open(rf, request, vertical)) return nullptr;
    impl_->DropIdleInstances();
    it = impl_->instances.emplace(key, std::move(inst)).first;
  }
  return std::make_unique<FontHandle>(it->second);
}

std::vector<std::string> FreeTypeFontService::FixedPitchJapaneseFaces() {
  std::vector<std::string> families;
  if (!impl_->fontconfig) return families;
  FcPattern* pat = FcPatternCreate();
  FcPatternAddString(pat, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
  FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_SPACING, nullptr);
  FcFontSet* set = FcFontList(nullptr, pat, objects);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pat);
  if (!set) return families;
  for (int i = 0; i < set->nfont; ++i) {
    // Japanese fixed-pitch faces are "dual": full-width characters twice as
    // wide as half-width ones.
    if (GetInt(set->fonts[i], FC_SPACING, FC_PROPORTIONAL) < FC_DUAL) continue;
    std::string family = GetString(set->fonts[i], FC_FAMILY);
    if (!family.empty()) families.push_back(family);
  }
  FcFontSetDestroy(set);
  std::sort(families.begin(), families.end());
  families.erase(std::unique(families.begin(), families.end()), families.end());
  return families;
}

// The platform's font service; the same for both backends.
FontService& Platform::Fonts() {
  if (!fonts_) fonts_ = std::make_unique<FreeTypeFontService>(&Diag());
  return *fonts_;
}

}  // namespace sce
