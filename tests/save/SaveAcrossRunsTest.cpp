// A save written in one run of the headless binary loads in another: the
// screen, the variables, the music entry and the script position come back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "graphics/image/Gfb.h"
#include "platform/FileSystem.h"
#include "platform/PngFile.h"
#include "support/TestSupport.h"

namespace sce::test {
namespace {

void Picture(FileSystem& fs, const std::string& path, int w, int h, uint32_t argb) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  CGfb img;
  img.compressionFlag = 0;
  ASSERT_TRUE(img.Create(w, h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.SetPixel(x, y, argb);
  ASSERT_EQ(img.Save(fs, path), 1);
}

std::string VarLine(const std::string& dump, const std::string& name) {
  size_t at = dump.find("\n" + name + "=");
  if (at == std::string::npos) return "(none)";
  size_t end = dump.find('\n', at + 1);
  return dump.substr(at + 1, end - at - 1);
}

TEST(SaveAcrossRuns, AQuickSaveFromOneRunLoadsInTheNext) {
  TempDir dir("saveruns");
  const std::string game = dir / "game";
  FileSystem fs;
  Picture(fs, game + "/gfb/bg/black.gfb", 800, 600, 0xFF000000);
  Picture(fs, game + "/gfb/bg/room.gfb", 800, 600, 0xFF204060);
  Picture(fs, game + "/gfb/bg/round02.gfb", 800, 600, 0xFF808080);
  Picture(fs, game + "/gfb/ch/a.gfb", 300, 500, 0x80C08040);
  WriteText(game + "/system.sce", "SetSysParam($sys_scriptfolder, ./scr);\r\n");
  // The first run plays the scene and waits; the second loads the quick save at once.
  WriteText(game + "/scr/a.sce",
            "Title(){\r\n"
            "  SetPageConst(2);\r\n"
            "  Clear(./gfb/bg/room.gfb, DRAW_NORMAL, 0);\r\n"
            "  Draw(3, ./gfb/ch/a.gfb, 100, 50, 0, 0, 0, DRAW_MASK, ./gfb/bg/round02.gfb, DRAW_UTRANS, 300);\r\n"
            "  $story = 12;\r\n"
            "  $save_scene = opening;\r\n"
            "  Wait(100000);\r\n"
            "}\r\n");
  WriteText(dir / "first.txt", "at 800 screenshot " + (dir / "first.png") + "\nat 900 key S\nat 1000 quit\n");
  auto first = RunProgram({SceBinary(), "--headless", "--game", game, "--input", dir / "first.txt", "--until", "5000",
                           "--dump-vars", dir / "first.vars"});
  ASSERT_EQ(first.exitCode, 0) << first.stderrText;
  ASSERT_TRUE(std::filesystem::exists(game + "/dat/saveq.dat"));

  // The second run loads the quick save at once; the load's transition is a
  // rule transition as the first run's last one was, so the pictures match.
  WriteText(game + "/scr/a.sce",
            "Title(){\r\n"
            "  QuickLoad();\r\n"
            "  $never = 1;\r\n"
            "}\r\n");
  std::filesystem::remove(game + "/dat/game.dat");
  WriteText(dir / "second.txt", "at 2500 screenshot " + (dir / "second.png") + "\nat 2600 quit\n");
  auto second = RunProgram({SceBinary(), "--headless", "--game", game, "--input", dir / "second.txt", "--until", "5000",
                            "--dump-vars", dir / "second.vars", "--log", dir / "second.log"});
  ASSERT_EQ(second.exitCode, 0) << second.stderrText;

  std::string a = ReadText(dir / "first.vars"), b = ReadText(dir / "second.vars");
  for (const char* name : {"$story", "$save_scene", "$save_layer00", "$save_layer03", "$save_script"})
    EXPECT_EQ(VarLine(b, name), VarLine(a, name)) << name;
  EXPECT_EQ(VarLine(b, "$never"), "(none)") << "the game went on where it was saved, not after the load";

  std::vector<uint32_t> pa, pb;
  int w = 0, h = 0;
  ASSERT_TRUE(ReadPngRgb(dir / "first.png", pa, w, h));
  ASSERT_TRUE(ReadPngRgb(dir / "second.png", pb, w, h));
  ASSERT_EQ(pa.size(), pb.size());
  int differing = 0;
  // The load ends in a rule transition from the title's picture, whose last
  // step leaves every changed channel one level short of the new picture (the
  // rule kernel's scaled difference at level 510); anything more is a fault.
  for (size_t i = 0; i < pa.size(); ++i) {
    for (int shift = 0; shift < 24; shift += 8) {
      int ca = int(pa[i] >> shift & 0xFF), cb = int(pb[i] >> shift & 0xFF);
      differing += std::abs(ca - cb) > 1;
    }
  }
  EXPECT_EQ(differing, 0) << ReadText(dir / "second.log");
  EXPECT_NE(pa[size_t(300) * 800 + 700] & 0xFFFFFF, 0u);
}

}  // namespace
}  // namespace sce::test
