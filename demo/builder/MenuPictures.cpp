// The menu pages: configuration, system menu, backlog, save and load.
#include "MenuPictures.h"

#include <cstdio>
#include <string>

#include "Heroines.h"
#include "Ui.h"

namespace sce::demo {

namespace {

void Put(GameOutput& out, const std::string& path, const CGfb& img) { out.Put(path, EncodeGfb(img)); }
// Pads the number to two digits: "con_" and 5 give "gfb/system/con_05". There is no extension, as
// with the other names passed to PutButton.
std::string Numbered(const char* prefix, int n) {
  char s[64];
  std::snprintf(s, sizeof s, "gfb/system/%s%02d", prefix, n);
  return s;
}

// The bottom row every menu shares: back, title, quit at y 552.
void BuildBottomRow(GameOutput& out, FontService* fonts) {
  // Called from BuildConfig alone, so these shared buttons are written once and only under the
  // con_ prefix.
  PutButton(out, fonts, "gfb/system/con_74", 120, 36, "もどる");
  PutButton(out, fonts, "gfb/system/con_75", 120, 36, "タイトルへ");
  PutButton(out, fonts, "gfb/system/con_76", 120, 36, "ゲーム終了");
}

void BuildConfig(GameOutput& out, FontService* fonts) {
  auto baseOwner = PageBase(fonts, "Config", "設定", 0x3E8E6A);
  CGfb& base = *baseOwner;
  // Two panels: display and text on the left, sound on the right.
  Panel(base, 24, 150, 450, 440, 14, 0xFFFFFF, 0xFFFFFF, 0.06);
  Panel(base, 470, 150, 780, 450, 14, 0xFFFFFF, 0xFFFFFF, 0.06);
  // The labels become part of con_base.gfb, while the buttons beside them are pictures of their
  // own. Nothing here ties the two together, so a row that moves must be moved wherever its
  // buttons are placed as well.
  struct Row {
    const char* label;
    int y;
  };
  const Row left[] = {{"画面モード", 183},   {"文字の速さ", 215},   {"画面効果", 246},      {"オートモード", 286},
                      {"オートの速さ", 319}, {"既読スキップ", 351}, {"絵柄（別絵柄）", 415}};
  for (const Row& r : left) Text(base, fonts, kGothic, 16, r.label, 44, r.y + 4, 0xFFF4E0);
  Text(base, fonts, kGothic, 16, "BGM", 492, 166, 0xFFF4E0);
  Text(base, fonts, kGothic, 16, "効果音", 492, 198, 0xFFF4E0);
  Text(base, fonts, kGothic, 14, "ボイス", 492, 250, 0xD8D0F0);
  const int voiceY[] = {280, 304, 328, 352, 376, 400, 424};
  // Rows 0 to 5 follow the order of Heroines(); row 6 is the one for other voices, and the test
  // keeps its index out of the six-entry table.
  for (int k = 0; k < 7; ++k)
    Text(base, fonts, kGothic, 15, k < 6 ? Heroines()[size_t(k)].name : "その他", 512, voiceY[k] - 2, 0xFFF4E0);
  Text(base, fonts, kGothic, 12, "OFF", 600, 150, 0xB0A8D0);
  Text(base, fonts, kGothic, 12, "MAX", 664, 150, 0xB0A8D0);
  Put(out, "gfb/system/con_base.gfb", base);

  PutButton(out, fonts, "gfb/system/con_02", 110, 36, "セーブ");
  PutButton(out, fonts, "gfb/system/con_03", 110, 36, "ロード");
  // n is the number in the file name and w the width; the height is 26 for all. The numbers run
  // from 5 to 21 without a gap, and labels repeat because each setting has its own set of buttons.
  const struct {
    int n, w;
    const char* label;
  } options[] = {{5, 80, "ウィンドウ"}, {6, 80, "フル画面"}, {7, 48, "ゆっくり"}, {8, 48, "ふつう"}, {9, 48, "はやい"},
                 {10, 48, "瞬間"},      {11, 40, "ON"},      {12, 40, "OFF"},     {13, 40, "ON"},    {14, 40, "OFF"},
                 {15, 48, "ゆっくり"},  {16, 48, "ふつう"},  {17, 48, "はやい"},  {18, 40, "ON"},    {19, 40, "OFF"},
                 {20, 40, "ON"},        {21, 40, "OFF"}};
  for (const auto& o : options)
    PutButton(out, fonts, Numbered("con_", o.n), o.w, 26, o.label, MenuPalette(), false, 11);
  // Volume steps: off, then four bars of growing height.
  for (int n = 22; n <= 66; ++n) {
    // The 45 numbers form nine groups of five, as many as there are sound rows on the page. Within
    // a group, g 0 is the off mark and 1 to 4 are the bars: n 33 gives 11 % 5 = 1, the lowest bar.
    int g = (n - 22) % 5;
    for (int s = 0; s < 3; ++s) {
      auto imgOwner = Blank(14, 14);
      CGfb& img = *imgOwner;
      const uint32_t fill[] = {0x5A6A9A, 0xF08A7E, 0xFFD27A};
      // The outline is a filled panel with a dark one laid over it, inset by 1.5 pixels. State 2
      // is told apart by a white outline, state 0 by a fainter one.
      Panel(img, 0, 0, 14, 14, 3, s == 2 ? 0xFFFFFF : 0x9AA4D0, s == 2 ? 0xFFFFFF : 0x9AA4D0, s == 0 ? 0.5 : 0.9);
      Panel(img, 1.5, 1.5, 12.5, 12.5, 2, 0x141834, 0x141834, 0.9);
      if (g == 0) {
        // The off mark is a short diagonal stroke through the centre (7, 7), from upper left to
        // lower right, reaching 4 pixels to either side.
        FillShape(
            img, [](double x, double y) { return std::abs((x - 7) - (y - 7)) < 1.1 && std::abs(x - 7) < 4; },
            [=](double) { return Rgb::Of(fill[s]); });
      } else {
        // Bars stand on row 12 and grow upwards by 2.4 a step: g 1 starts at 9.6 and g 4 at 2.4,
        // still inside the outline.
        double top = 12 - 2.4 * g;
        Panel(img, 3, top, 11, 12, 1, fill[s], fill[s], 1.0);
      }
      char name[64];
      // The state's two digits follow the number directly, so n 22 in state 0 is con_2201.gfb.
      std::snprintf(name, sizeof name, "gfb/system/con_%d%02d.gfb", n, s + 1);
      Put(out, name, img);
    }
  }
  PutButton(out, fonts, "gfb/system/con_70", 120, 36, "バックログ");
  PutButton(out, fonts, "gfb/system/con_71", 120, 36, "窓を隠す");
  PutButton(out, fonts, "gfb/system/con_72", 120, 36, "フォント");
  PutButton(out, fonts, "gfb/system/con_73", 120, 36, "メニュー");
  BuildBottomRow(out, fonts);
}

void BuildSystemMenu(GameOutput& out, FontService* fonts) {
  auto baseOwner = PageBase(fonts, "Menu", "システムメニュー", 0xC25B7A);
  CGfb& base = *baseOwner;
  Centred(base, fonts, kMincho, 40, "あさやけの庭", 400, 300, 0xFFF4E0, true);
  Centred(base, fonts, kGothic, 16, "右クリックでゲームに戻ります", 400, 350, 0xD8D0F0);
  Put(out, "gfb/system/sho_base.gfb", base);
  PutButton(out, fonts, "gfb/system/sho_01", 110, 36, "設定");
  PutButton(out, fonts, "gfb/system/sho_02", 110, 36, "セーブ");
  PutButton(out, fonts, "gfb/system/sho_03", 110, 36, "ロード");
  // These three repeat the labels of con_70 to con_72 but are stored again under this page's own
  // prefix.
  PutButton(out, fonts, "gfb/system/sho_70", 120, 36, "バックログ");
  PutButton(out, fonts, "gfb/system/sho_71", 120, 36, "窓を隠す");
  PutButton(out, fonts, "gfb/system/sho_72", 120, 36, "フォント");
}

void BuildBacklog(GameOutput& out, FontService* fonts) {
  // Blended by its alpha over the game's screen: a dark veil with the text area.
  auto baseOwner = Blank(800, 600);
  CGfb& base = *baseOwner;
  // This veil replaces the PageBase the other pages start from. Its opacity has to stay below 1
  // for the game's screen to remain visible; the second panel darkens just the text area further.
  Panel(base, 0, 0, 800, 600, 0, 0x080A18, 0x141834, 0.82);
  Panel(base, 165, 12, 752, 480, 12, 0x000000, 0x000000, 0.35);
  Text(base, fonts, kMincho, 30, "Backlog", 24, 20, 0xFFF4E0);
  Text(base, fonts, kGothic, 14, "これまでの会話", 26, 58, 0xD8D0F0);
  Text(base, fonts, kGothic, 13, "声のある行をクリックすると", 20, 420, 0xB0A8D0);
  Text(base, fonts, kGothic, 13, "もう一度聞けます。", 20, 438, 0xB0A8D0);
  Text(base, fonts, kGothic, 13, "右クリックで戻ります。", 20, 456, 0xB0A8D0);
  Put(out, "gfb/system/bak_base.gfb", base);
  auto thumbOwner = Blank(20, 40);
  CGfb& thumb = *thumbOwner;
  // The bar is 16 pixels wide, leaving two untouched columns on each side of the 20-pixel picture.
  Panel(thumb, 2, 0, 18, 40, 6, 0xFFD27A, 0xF08A7E, 0.95);
  Put(out, "gfb/system/bak_bar01.gfb", thumb);
  // The position in this list decides the file: the outlined up arrow is bak_01 and the outlined
  // down arrow bak_04.
  const char* arrows[] = {"△", "▲", "▼", "▽"};
  for (int k = 0; k < 4; ++k)
    PutButton(out, fonts, Numbered("bak_", k + 1), 20, 20, arrows[k], MenuPalette(), false, 11);
}

void BuildSaveLoad(GameOutput& out, FontService* fonts) {
  // Both pages come from one layout and differ in title, colour and prefix. Button 2 names the
  // opposite page, so sav_02 reads "ロード" and loa_02 reads "セーブ".
  for (bool save : {true, false}) {
    auto baseOwner = PageBase(fonts, save ? "Save" : "Load", save ? "セーブ" : "ロード", save ? 0x3F6FB5 : 0x8E6BBF);
    CGfb& base = *baseOwner;
    Panel(base, 480, 150, 744, 480, 14, 0xFFFFFF, 0xFFFFFF, 0.07);
    Panel(base, 490, 158, 734, 342, 4, 0x000000, 0x000000, 0.5);
    Text(base, fonts, kGothic, 12, "プレイ時間", 500, 350, 0xB0A8D0);
    Text(base, fonts, kGothic, 12, "日時", 502, 392, 0xB0A8D0);
    Text(base, fonts, kGothic, 12, "場面", 500, 432, 0xB0A8D0);
    Put(out, save ? "gfb/system/sav_base.gfb" : "gfb/system/loa_base.gfb", base);
    const char* prefix = save ? "sav_" : "loa_";
    PutButton(out, fonts, Numbered(prefix, 1), 110, 36, "設定");
    PutButton(out, fonts, Numbered(prefix, 2), 110, 36, save ? "ロード" : "セーブ");
    // The page buttons take the numbers 14 to 23 and carry the labels 1 to 10.
    for (int k = 0; k < 10; ++k) PutButton(out, fonts, Numbered(prefix, 14 + k), 56, 30, std::to_string(k + 1));
  }
  // A slot: 206 x 60, the texts drawn into it by the engine.
  for (int s = 0; s < 3; ++s) {
    // The button label stays empty to leave room for the slot's own texts; s picks the state, and
    // the files are sav_0501 to sav_0503. No slot is made with the loa_ prefix.
    auto slotOwner = ButtonPicture(fonts, 206, 60, "",
                                   s == 0   ? ButtonState::Normal
                                   : s == 1 ? ButtonState::Hover
                                            : ButtonState::Pressed);
    CGfb& slot = *slotOwner;
    Text(slot, fonts, kGothic, 11, "NO DATA", 150, 6, s == 2 ? 0xC8506A : 0xB0A8D0, 0.6);
    char name[64];
    std::snprintf(name, sizeof name, "gfb/system/sav_05%02d.gfb", s + 1);
    Put(out, name, slot);
  }
  // The slot page title behind the slots, and the two clock frames.
  for (int p = 0; p < 10; ++p) {
    // File numbers start at 0 but the large numeral starts at 1: sav_page00.gfb shows "1" and
    // sav_page09.gfb shows "10".
    auto titleOwner = Blank(420, 330);
    CGfb& title = *titleOwner;
    Panel(title, 0, 0, 420, 330, 16, 0xFFFFFF, 0xFFFFFF, 0.05);
    Centred(title, fonts, kMincho, 120, std::to_string(p + 1), 210, 165, 0xFFFFFF);
    char name[64];
    std::snprintf(name, sizeof name, "gfb/system/sav_page%02d.gfb", p);
    Put(out, name, title);
  }
  for (int f = 1; f <= 2; ++f) {
    auto clockOwner = Blank(240, 28);
    CGfb& clock = *clockOwner;
    // The two frames differ only in the first colour, which is slightly lighter in the second, so
    // alternating them gives a soft pulse.
    Panel(clock, 0, 0, 240, 28, 8, f == 1 ? 0x2B3A67 : 0x34457A, 0x1A2342, 0.9);
    char name[64];
    std::snprintf(name, sizeof name, "gfb/system/sav_time%02d.gfb", f);
    Put(out, name, clock);
  }
  auto iconOwner = Blank(40, 40);
  CGfb& icon = *iconOwner;
  Panel(icon, 0, 0, 40, 40, 20, 0x8FE3CF, 0x2FA38A, 0.95);
  Centred(icon, fonts, kGothic, 18, "別", 20, 20, 0xFFFFFF);
  Put(out, "gfb/system/sav_icon.gfb", icon);
}

}  // namespace

// Each builder writes under its own prefixes, so none overwrites another's pictures and their
// order does not matter.
void BuildMenuPictures(GameOutput& out, FontService* fonts) {
  BuildConfig(out, fonts);
  BuildSystemMenu(out, fonts);
  BuildBacklog(out, fonts);
  BuildSaveLoad(out, fonts);
}

}  // namespace sce::demo
