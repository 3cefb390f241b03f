// The extras: CG gallery, scene recollection, music room and second title.
#include <cstdio>
#include <memory>
#include <string>

#include "Heroines.h"
#include "MenuPictures.h"
#include "Ui.h"

namespace sce::demo {

namespace {

// The path must carry its extension already, unlike the bare stems handed to PutButton.
void Put(GameOutput& out, const std::string& path, const CGfb& img) { out.Put(path, EncodeGfb(img)); }
// Gives a stem without extension, the number padded to two digits: ("cg_", 1) becomes
// gfb/system/cg_01.
std::string Numbered(const char* prefix, int n) {
  char s[64];
  std::snprintf(s, sizeof s, "gfb/system/%s%02d", prefix, n);
  return s;
}

// A locked slot: 150 x 110, a padlock-like ring and a question mark.
std::unique_ptr<CGfb> Locked(FontService* fonts, int position) {
  // The owner keeps the picture alive while the reference serves the drawing calls; returning the
  // owner hands the picture to the caller.
  auto imgOwner = Blank(150, 110);
  CGfb& img = *imgOwner;
  Panel(img, 0, 0, 150, 110, 10, 0x3A3A48, 0x24242E, 0.9);
  Centred(img, fonts, kMincho, 40, "？", 75, 50, 0x8A8AA0);
  // Positions count from 0 but the label from 1, so position 0 reads No.1.
  Centred(img, fonts, kGothic, 11, "No." + std::to_string(position + 1), 75, 96, 0x8A8AA0);
  return imgOwner;
}

// Numbers under cg_ are shared out by role: 1 and 2 lead to the other extras pages, 3 to 14 are
// the picture slots, 15 to 17 the paging and return buttons. Changing the slot count means moving
// the last group too.
void BuildGallery(GameOutput& out, FontService* fonts) {
  auto baseOwner = PageBase(fonts, "Gallery", "ＣＧモード", 0xE8C547);
  CGfb& base = *baseOwner;
  Text(base, fonts, kGothic, 13, "見た絵をもう一度", 60, 120, 0xD8D0F0);
  Put(out, "gfb/system/cg_base.gfb", base);
  PutButton(out, fonts, Numbered("cg_", 1), 120, 36, "回想");
  PutButton(out, fonts, Numbered("cg_", 2), 120, 36, "音楽");
  for (int k = 0; k < 12; ++k) {
    char name[64];
    // The slot number is followed by a literal 05: k = 0 gives cg_0305.gfb and k = 11 gives
    // cg_1405.gfb.
    std::snprintf(name, sizeof name, "gfb/system/cg_%02d05.gfb", k + 3);
    // The temporary owner lives until the end of this statement, so the picture is still there
    // while Put encodes it.
    Put(out, name, *Locked(fonts, k));
  }
  PutButton(out, fonts, Numbered("cg_", 15), 70, 36, "前へ");
  PutButton(out, fonts, Numbered("cg_", 16), 70, 36, "次へ");
  PutButton(out, fonts, Numbered("cg_", 17), 150, 36, "もどる");
}

void BuildRecollection(GameOutput& out, FontService* fonts) {
  auto baseOwner = PageBase(fonts, "Memories", "回想モード", 0x8E6BBF);
  CGfb& base = *baseOwner;
  Put(out, "gfb/system/kai_base.gfb", base);
  PutButton(out, fonts, Numbered("kai_", 1), 120, 36, "音楽");
  PutButton(out, fonts, Numbered("kai_", 2), 120, 36, "ＣＧ");
  const char* groups[6] = {"共通", "葵・陽菜", "澪・凛", "咲・結衣", "祭りの夜", "夜明け"};
  // The six groups follow the two page links, as kai_03 to kai_08 in the order of the array.
  for (int g = 0; g < 6; ++g)
    PutButton(out, fonts, Numbered("kai_", 3 + g), 100, 100, groups[g], MenuPalette(), false, 15);
}

// Needs at least one title, since the number of titles is the divisor that picks each label.
void BuildMusicRoom(GameOutput& out, FontService* fonts, const std::vector<std::string>& titles) {
  auto baseOwner = PageBase(fonts, "Music", "音楽鑑賞", 0x2FA38A);
  CGfb& base = *baseOwner;
  Put(out, "gfb/system/mus_base.gfb", base);
  PutButton(out, fonts, Numbered("mus_", 1), 120, 36, "回想");
  PutButton(out, fonts, Numbered("mus_", 2), 120, 36, "ＣＧ");
  for (int k = 0; k < 24; ++k) {
    char label[96];
    // Titles repeat when there are fewer than 24: with 10 of them, k = 10 is labelled 11 but shows
    // the first title again.
    std::snprintf(label, sizeof label, "%02d  %s", k + 1, titles[size_t(k) % titles.size()].c_str());
    PutButton(out, fonts, Numbered("mus_", 3 + k), 280, 34, label, MenuPalette(), false, 14);
  }
  // The song buttons end at 3 + 23 = 26 and the controls start at 30, so this function writes
  // nothing for 27 to 29.
  PutButton(out, fonts, Numbered("mus_", 30), 100, 60, "再生");
  PutButton(out, fonts, Numbered("mus_", 31), 100, 60, "■ 停止");
  PutButton(out, fonts, Numbered("mus_", 32), 100, 60, "次の曲");
  PutButton(out, fonts, Numbered("mus_", 33), 100, 60, "もどる");
}

void BuildSecondTitleFrame(GameOutput& out, FontService* fonts) {
  for (int v = 1; v <= 2; ++v) {
    auto backOwner = Blank(800, 600);
    CGfb& back = *backOwner;
    // The first backdrop runs from a dark top to a warm foot, the second is pale throughout.
    VerticalGradient(back, v == 1 ? Ramp{{{0, 0x2A1B3D}, {1, 0xE98074}}} : Ramp{{{0, 0xF7B267}, {1, 0xF9D29B}}});
    Put(out, Numbered("t2_back", v) + ".gfb", back);
  }
  auto areaOwner = Blank(800, 390);
  CGfb& area = *areaOwner;
  Panel(area, 20, 0, 540, 390, 20, 0xFFFFFF, 0xFFFFFF, 0.12);
  Put(out, "gfb/system/t2_chararea.gfb", area);
  // The heading over the heroine buttons; it is drawn above them (layer
  // 1600), so it stays a strip clear of them and of the extras row. The
  // portrait of a heroine under the pointer covers the whole area instead.
  auto emptyOwner = Blank(240, 44);
  CGfb& empty = *emptyOwner;
  Panel(empty, 0, 0, 240, 44, 12, 0x1A2250, 0x0C1030, 0.6);
  Centred(empty, fonts, kMincho, 20, "誰の物語を見ますか", 120, 22, 0xFFF4E0, true);
  Put(out, "gfb/system/t2_00.gfb", empty);
  auto logoOwner = Blank(240, 100);
  CGfb& logo = *logoOwner;
  Centred(logo, fonts, kMincho, 34, "あさやけの庭", 120, 40, 0xFFF4E0, true);
  Centred(logo, fonts, kGothic, 13, "second title", 120, 78, 0xFFFFFF);
  Put(out, "gfb/system/t2_logo.gfb", logo);
  const char* labels[6] = {"ＣＧ", "音楽", "回想", "ロード", "設定", "終了"};
  // A label's place in the array fixes its file, t2_bt01 to t2_bt06, so reordering the labels
  // swaps the buttons' pictures.
  for (int k = 0; k < 6; ++k) PutButton(out, fonts, Numbered("t2_bt", k + 1), 140, 40, labels[k]);
  PutButton(out, fonts, "gfb/system/t2_one", 180, 44, "共通ルートから");
  PutButton(out, fonts, "gfb/system/t2_modoru", 180, 44, "タイトルへ");
}

}  // namespace

// The four steps write under separate prefixes (cg_, kai_, mus_, t2_) and share no pictures, so
// their order is free.
void BuildExtrasPictures(GameOutput& out, FontService* fonts, const std::vector<std::string>& musicTitles) {
  BuildGallery(out, fonts);
  BuildRecollection(out, fonts);
  BuildMusicRoom(out, fonts, musicTitles);
  BuildSecondTitleFrame(out, fonts);
}

}  // namespace sce::demo
