// demo-build: writes the sample game into a directory.
//
//   demo-build OUTDIR [--source DIR]
//
// DIR is the demo/ folder of the sources (scripts/ and sce.toml), by default
// the one this program was built from.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "GameOutput.h"
#include "Pictures.h"
#include "Scripts.h"
#include "Sounds.h"
#include "platform/FreeTypeFonts.h"

namespace {

using sce::demo::Bytes;
using sce::demo::GameOutput;

constexpr const char* kScriptFolder = "sce";  // $sys_scriptfolder of system.sce

// Script sources and where they go in the game; ".scb" targets are compiled.
struct ScriptFile {
  const char* source;
  const char* target;
};
constexpr ScriptFile kScripts[] = {
    {"scripts/system.sce", "system.sce"},
    {"scripts/title.sce", "sce/title.sce"},
    {"scripts/scenes.sce", "sce/scenes.scb"},
};

bool ReadFile(const std::filesystem::path& p, std::string& text) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  std::stringstream s;
  s << in.rdbuf();
  text = s.str();
  return true;
}

int Fail(const std::string& what) {
  std::fprintf(stderr, "demo-build: %s\n", what.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string outDir, sourceDir = SCE_DEMO_SOURCE_DIR;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--source" && i + 1 < argc)
      sourceDir = argv[++i];
    else if (!a.empty() && a[0] != '-' && outDir.empty())
      outDir = a;
    else
      return Fail("usage: demo-build OUTDIR [--source DIR]");
  }
  if (outDir.empty()) return Fail("usage: demo-build OUTDIR [--source DIR]");

  GameOutput game;
  for (const ScriptFile& s : kScripts) {
    std::string utf8, sjis, error;
    std::filesystem::path src = std::filesystem::path(sourceDir) / s.source;
    if (!ReadFile(src, utf8)) return Fail("cannot read " + src.string());
    if (!sce::demo::ConvertScript(utf8, sjis, error)) return Fail(src.string() + ": " + error);
    if (std::filesystem::path(s.target).extension() == ".scb") {
      Bytes compiled;
      if (!sce::demo::CompileScript(sjis, compiled)) return Fail("cannot compile " + src.string());
      game.Put(s.target, std::move(compiled));
    } else {
      game.PutText(s.target, sjis);
    }
  }
  std::string toml;
  if (!ReadFile(std::filesystem::path(sourceDir) / "sce.toml", toml)) return Fail("cannot read sce.toml");
  game.PutText("sce.toml", toml);

  sce::FreeTypeFontService fonts;
  sce::FontRequest probe;
  bool haveFonts = fonts.CreateFont(probe) != nullptr;
  if (!haveFonts) std::fprintf(stderr, "demo-build: no fonts installed; pictures are made without lettering\n");
  sce::demo::BuildPictures(game, haveFonts ? &fonts : nullptr);

  std::string error;
  if (!sce::demo::BuildSounds(game, error)) return Fail(error);

  // Characters and sound effects ship as packs standing in for their folders.
  game.DeclarePack("gfb/chara");
  game.DeclarePack("ogg/se");
  if (!game.Write(outDir, kScriptFolder, error)) return Fail(error);
  std::printf("demo-build: wrote the sample game to %s\n", outDir.c_str());
  return 0;
}
