#pragma once
// A fixture game with a message window: a frame picture at the bottom of the
// screen, the click-wait mark's four frames, the window's three buttons, a
// name plate, and the settings of the message window in its system script.
// Shared by the tests and the benchmarks; the caller gives the main script.
#include <cstdint>
#include <filesystem>
#include <string>

#include "graphics/image/Gfb.h"
#include "platform/FileSystem.h"
#include "platform/TextCodec.h"
#include "support/TestSupport.h"

namespace sce::test {

// The window: 800 x 150 at (0, 450), opaque dark blue; text from (40, 470).
constexpr int kFrameTop = 450, kTextX = 40, kTextY = 470;
constexpr uint32_t kFrameColour = 0x102040;
// What the window shows of it over the black background: DRAW_MASK stops one
// step short of an opaque colour.
constexpr uint32_t kFrameShown = 0x0F1F3F;

inline bool WriteOpaquePicture(FileSystem& fs, const std::string& path, int w, int h, uint32_t rgb) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  CGfb img;
  img.compressionFlag = 0;
  if (!img.Create(w, h)) return false;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.SetPixel(x, y, 0xFF000000u | rgb);
  return img.Save(fs, path) == 1;
}

inline std::string Crlf(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// Scripts in UTF-8, written in Shift-JIS with CR LF. Extra system-script lines
// come after the window's settings.
inline bool WriteMessageGame(const std::string& g, const std::string& mainUtf8, const std::string& systemExtra = "") {
  std::string sys =
      "SetSysParam($sys_scriptfolder, ./scr);\n"
      "SetSysParam($Print_id, 1000);\n"
      "SetSysParam($Print_bmpname, ./gfb/system/txt_base.gfb);\n"
      "SetSysParam($Print_bmpx, 0);\nSetSysParam($Print_bmpy, 450);\n"
      "SetSysParam($Print_x, 40);\nSetSysParam($Print_y, 470);\n"
      "SetSysParam($Print_fontsize, 24);\nSetSysParam($Print_fontname, ＭＳ ゴシック);\n"
      "SetSysParam($Print_sw, 0);\nSetSysParam($Print_lfsp, 4);\nSetSysParam($Print_wait, 40);\n"
      "SetSysParam($Print_color, 16777215);\nSetSysParam($Print_prevcolor, 8454143);\n"
      "SetSysParam($Print_namebmp, ./gfb/system/name.gfb);\nSetSysParam($Print_namebmpid, 1001);\n"
      "SetSysParam($Print_namebmpx, 20);\nSetSysParam($Print_namebmpy, 410);\n"
      "SetSysParam($sys_autospeed, 500);\nSetSysParam($sys_voice, 1);\nSetSysParam($sys_dispeff, 1);\n";
  for (int k = 1; k <= 7; ++k)
    sys += "SetSysParam($sys_vsw" + std::to_string(k) + ", 1);\nSetSysParam($sys_voice" + std::to_string(k) +
           ", 10000);\n";
  WriteText(g + "/system.sce", Utf8ToSjis(Crlf(sys + systemExtra)));
  WriteText(g + "/scr/main.sce", Utf8ToSjis(Crlf(mainUtf8)));
  WriteText(g + "/sce.toml",
            "[voice]\nkeys = [\"aoi\", \"ren\", \"\", \"\", \"\", \"\"]\n[system_voice]\n"
            "characters = [\"a\", \"b\", \"c\", \"d\", \"e\", \"f\"]\npurposes = [\"p\", \"q\"]\n");
  FileSystem fs;
  bool ok = WriteOpaquePicture(fs, g + "/gfb/bg/black.gfb", 800, 600, 0x000000) &&
            WriteOpaquePicture(fs, g + "/gfb/bg/white.gfb", 800, 600, 0xFFFFFF) &&
            WriteOpaquePicture(fs, g + "/gfb/system/txt_base.gfb", 800, 150, kFrameColour) &&
            WriteOpaquePicture(fs, g + "/gfb/system/name.gfb", 160, 30, 0x404040);
  for (int i = 1; i <= 4; ++i)
    ok = ok && WriteOpaquePicture(fs, g + "/gfb/system/txt_ani0" + std::to_string(i) + ".gfb", 20, 20,
                                  0x00FF00 + 0x300000 * uint32_t(i));
  for (int b = 1; b <= 3; ++b)
    for (int s = 1; s <= 3; ++s)
      ok =
          ok && WriteOpaquePicture(fs, g + "/gfb/system/txt_bt0" + std::to_string(b) + "0" + std::to_string(s) + ".gfb",
                                   40, 30, 0x808080 + 0x100000 * uint32_t(s));
  return ok;
}

}  // namespace sce::test
