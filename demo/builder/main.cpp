// demo-build: writes the sample game into a directory.
//
//   demo-build OUTDIR [--source DIR]
//
// DIR is the demo/ folder of the sources (scripts/ and sce.toml), by default
// the one this program was built from.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <vector>

#include "GameOutput.h"
#include "Heroines.h"
#include "MenuPictures.h"
#include "Movie.h"
#include "Pictures.h"
#include "Scripts.h"
#include "Sounds.h"
#include "Voices.h"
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
    {"scripts/story.sce", "sce/story.sce"},
    {"scripts/routes.sce", "sce/routes.scb"},
};

// The system voices: what each heroine says for each PlaySystemVoice event
// (the purposes of sce.toml's [system_voice], in event order).
constexpr const char* kSystemPurposes[12][2] = {
    {"title", "あさやけの庭"}, {"start", "はじめましょう"}, {"qload", "つづきからです"}, {"config", "せっていです"},
    {"end", "またね"},         {"cg", "おもいでのえです"},  {"kaisou", "かいそうです"},  {"music", "おんがくをどうぞ"},
    {"ng", "まだだめです"},    {"save", "セーブしました"},  {"omake", "おまけです"},     {"load", "ロードします"}};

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
  std::vector<sce::demo::VoiceLine> voices;
  for (const ScriptFile& s : kScripts) {
    std::string utf8, sjis, error;
    std::filesystem::path src = std::filesystem::path(sourceDir) / s.source;
    if (!ReadFile(src, utf8)) return Fail("cannot read " + src.string());
    if (!sce::demo::ConvertScript(utf8, sjis, error)) return Fail(src.string() + ": " + error);
    for (auto& line : sce::demo::VoiceLinesOf(utf8)) voices.push_back(std::move(line));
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

  // Pictures, sounds and voices are made on threads of their own, each
  // picture group with its own font service; the outputs are merged after.
  bool haveFonts = false;
  {
    sce::FreeTypeFontService fonts;
    sce::FontRequest probe;
    haveFonts = fonts.CreateFont(probe) != nullptr;
  }
  if (!haveFonts) std::fprintf(stderr, "demo-build: no fonts installed; pictures are made without lettering\n");
  using Painter = void (*)(GameOutput&, sce::FontService*);
  const Painter painters[] = {sce::demo::BuildPictures, sce::demo::BuildHeroinePictures, sce::demo::BuildWindowPictures,
                              sce::demo::BuildMenuPictures, [](GameOutput& out, sce::FontService* f) {
                                sce::demo::BuildExtrasPictures(out, f, sce::demo::MusicTitles());
                              }};
  std::vector<std::future<GameOutput>> pictures;
  for (Painter paint : painters)
    pictures.push_back(std::async(std::launch::async, [paint, haveFonts] {
      GameOutput part;
      sce::FreeTypeFontService fonts;
      paint(part, haveFonts ? &fonts : nullptr);
      return part;
    }));

  std::string error;
  for (const auto& h : sce::demo::Heroines())
    for (const auto& [purpose, text] : kSystemPurposes)
      voices.push_back({std::string("ogg/etc/") + h.key + "_" + purpose + ".ogg", text});
  bool spoken = false;
  if (!sce::demo::BuildSounds(game, error)) return Fail(error);
  if (!sce::demo::BuildVoices(game, voices, spoken, error)) return Fail(error);
  if (!spoken) std::fprintf(stderr, "demo-build: espeak-ng is not installed; the voices are tones\n");
  for (auto& part : pictures) game.Merge(part.get());
  {
    sce::FreeTypeFontService fonts;
    if (!sce::demo::BuildMovie(game, haveFonts ? &fonts : nullptr, error)) return Fail(error);
  }

  // Characters, sound effects and voices ship as packs standing in for their folders.
  game.DeclarePack("gfb/chara");
  game.DeclarePack("ogg/se");
  game.DeclarePack("ogg/voice");
  if (!game.Write(outDir, kScriptFolder, error)) return Fail(error);
  std::printf("demo-build: wrote the sample game to %s\n", outDir.c_str());
  return 0;
}
