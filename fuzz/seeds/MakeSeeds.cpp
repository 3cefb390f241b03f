// Writes the seed corpora of the fuzz targets from a built sample game (after
// one headless run, so that its data files exist) and a font with vertical
// alternates:   make_seeds GAME_DIR FONT_FILE OUT_DIR
// Each seed is a small file in OUT_DIR/<target>/: readers whose inputs have a
// header or a directory need real files to get past their first checks.
#include <cstdint>
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// After the standard headers, which declare what it uses.
#include <jpeglib.h>

#include "graphics/image/Gef.h"
#include "graphics/image/Gfb.h"
#include "platform/FileSystem.h"
#include "resource/Lzss.h"
#include "resource/PackArchive.h"
#include "save/SaveFormat.h"
#include "script/ReadTable.h"
#include "script/VarList.h"
#include "translation/TextScan.h"
#include "translation/TranslationTable.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

constexpr size_t kMaxSeed = 24 * 1024;  // seeds stay small; libFuzzer grows them itself

fs::path gOut;
int gWritten = 0;

Bytes Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Seed(const std::string& target, const std::string& name, const Bytes& data) {
  if (data.empty() || data.size() > kMaxSeed) {
    std::fprintf(stderr, "make_seeds: %s/%s skipped (%zu bytes)\n", target.c_str(), name.c_str(), data.size());
    return;
  }
  fs::create_directories(gOut / target);
  std::ofstream(gOut / target / name, std::ios::binary)
      .write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
  ++gWritten;
}

void Seed(const std::string& target, const std::string& name, const std::string& text) {
  Seed(target, name, Bytes(text.begin(), text.end()));
}

// A save file is mostly its fixed-size thumbnail, larger than other seeds: it
// is written whole, since a smaller picture stops the reader at its first check.
void SeedLarge(const std::string& target, const std::string& name, const Bytes& data) {
  fs::create_directories(gOut / target);
  std::ofstream(gOut / target / name, std::ios::binary)
      .write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
  ++gWritten;
}

Bytes Jpeg(const sce::CBmp& picture, bool grey, bool progressive) {
  jpeg_compress_struct c{};
  jpeg_error_mgr err{};
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = JDIMENSION(picture.Width());
  c.image_height = JDIMENSION(picture.Height());
  c.input_components = grey ? 1 : 3;
  c.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 80, TRUE);
  if (progressive) jpeg_simple_progression(&c);
  jpeg_start_compress(&c, TRUE);
  std::vector<uint8_t> row(size_t(picture.Width()) * 3);
  while (c.next_scanline < c.image_height) {
    for (int x = 0; x < picture.Width(); ++x) {
      uint32_t v = picture.PixelAt(x, int(c.next_scanline));
      if (grey) {
        row[size_t(x)] = uint8_t(v >> 8);
      } else {
        row[size_t(x) * 3] = uint8_t(v >> 16);
        row[size_t(x) * 3 + 1] = uint8_t(v >> 8);
        row[size_t(x) * 3 + 2] = uint8_t(v);
      }
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&c, rows, 1);
  }
  jpeg_finish_compress(&c);
  Bytes file(out, out + size);
  jpeg_destroy_compress(&c);
  std::free(out);
  return file;
}

void Pictures(sce::FileSystem& files, const fs::path& game) {
  sce::CGfb star;
  if (star.LoadPath(files, (game / "gfb/anim/star01.gfb").string()) != 1) {
    std::fprintf(stderr, "make_seeds: cannot read the sample game's star picture\n");
    std::exit(1);
  }
  for (const char* name : {"star01.gfb", "star02.gfb"}) Seed("fuzz_image_gfb", name, Read(game / "gfb/anim" / name));
  Seed("fuzz_image_gfb", "button.gfb", Read(game / "gfb/system/tit_a0101.gfb"));
  const std::string scratch = (gOut / ".scratch").string();
  files.CreateDirectories(scratch);
  auto saved = [&](sce::CBmp& picture, const char* name) {
    std::string path = scratch + "/" + name;
    picture.Save(files, path);
    Bytes b = Read(path);
    fs::remove(path);
    return b;
  };
  for (auto [compress, scramble] : {std::pair{0u, 0u}, {1u, 1u}, {0u, 1u}}) {
    star.compressionFlag = compress;
    star.scrambleFlag = scramble;
    Seed("fuzz_image_gfb", "star_c" + std::to_string(compress) + "s" + std::to_string(scramble) + ".gfb",
         saved(star, "x.gfb"));
  }
  sce::CGef gef;
  gef.Create(star.Width(), star.Height());
  for (int y = 0; y < star.Height(); ++y)
    for (int x = 0; x < star.Width(); ++x) gef.SetPixel(x, y, star.PixelAt(x, y));
  Seed("fuzz_image_gef", "star.gef", saved(gef, "x.gef"));
  sce::CGef tiny;
  tiny.Create(3, 2);
  tiny.SetPixel(1, 1, 0x80FF0000u);
  Seed("fuzz_image_gef", "tiny.gef", saved(tiny, "x.gef"));
  sce::CBmp bmp;
  bmp.Create(star.Width(), star.Height());
  for (int y = 0; y < star.Height(); ++y)
    for (int x = 0; x < star.Width(); ++x) bmp.SetPixel(x, y, star.PixelAt(x, y));
  Seed("fuzz_image_bmp", "star.bmp", saved(bmp, "x.bmp"));
  sce::CBmp odd;
  odd.Create(5, 3);
  Seed("fuzz_image_bmp", "odd.bmp", saved(odd, "x.bmp"));
  Seed("fuzz_image_jpg", "star.jpg", Jpeg(star, false, false));
  Seed("fuzz_image_jpg", "star_grey.jpg", Jpeg(star, true, false));
  Seed("fuzz_image_jpg", "star_progressive.jpg", Jpeg(star, false, true));
  fs::remove_all(scratch);
}

void Packs(const fs::path& game) {
  sce::CPackWriter pack;
  pack.Add("star01.gfb", Read(game / "gfb/anim/star01.gfb"));
  pack.Add("\x95\x5c\x8e\xa6.gfb", Bytes{1, 2, 3});  // a Shift-JIS name whose second byte is '\'
  pack.Add("a.txt", Bytes{'a'});
  Seed("fuzz_pack", "three.gpk", pack.Build());
  Seed("fuzz_pack", "empty.gpk", sce::CPackWriter().Build());
}

void Scripts(const fs::path& game) {
  Bytes system = Read(game / "system.sce");
  Bytes title = Read(game / "sce/title.sce");
  Seed("fuzz_script_text", "system.sce", system);
  Seed("fuzz_script_text", "title.sce", title);
  auto lzss = std::make_unique<sce::CLzss>();
  // The story split at its functions, and the compiled routes, each small
  // enough for a seed.
  auto split = [](const Bytes& bytes, const std::string& stem) {
    std::string text(bytes.begin(), bytes.end());
    size_t start = 0;
    int n = 0;
    while (start < text.size() && n < 6) {
      size_t end = text.find("\r\n}\r\n", start + 2000);
      end = end == std::string::npos ? text.size() : end + 5;
      Seed("fuzz_script_text", stem + std::to_string(n++) + ".sce", text.substr(start, end - start));
      start = end;
    }
  };
  split(Read(game / "sce/story.sce"), "story");
  Bytes routes;
  if (lzss->ReadGlpk(Read(game / "sce/routes.scb"), routes) == 0) split(routes, "routes");
  Seed("fuzz_script_text", "loops.sce",
       "$i = 0;\r\nwhile($i < 5){\r\n  $i += 1;\r\n  if($i == 3){ $s = $s$s; }\r\n}\r\nswitch($i){ case 5: Wait(1); "
       "}\r\n"
       "F(){ return; }\r\ncall(F);\r\ngoto(L);\r\nL:\r\n");
  for (bool invert : {false, true}) {
    Bytes file;
    if (lzss->BuildGlpk(system, invert, file)) Seed("fuzz_glpk", invert ? "system_inverted.scb" : "system.scb", file);
  }
  Seed("fuzz_glpk", "routes.scb", Read(game / "sce/routes.scb"));
  auto stream = [&](const Bytes& data, const char* name) {
    Bytes s = {uint8_t(data.size() & 0xFF), uint8_t(data.size() >> 8 & 0xFF)};
    Bytes enc = lzss->EncodeStream(data);
    s.insert(s.end(), enc.begin(), enc.end());
    Seed("fuzz_lzss", name, s);
  };
  stream(system, "system.lzss");
  stream(Bytes(title.begin(), title.begin() + std::min<size_t>(title.size(), 4000)), "title.lzss");
  stream(Bytes(300, 0x41), "run.lzss");
  sce::CReadTable table;
  table.Build(std::string_view(reinterpret_cast<const char*>(title.data()), title.size()));
  if (table.entries.empty()) table.entries = {16, 40 | sce::CReadTable::kReadFlag, 90};
  Seed("fuzz_read_flags", "title.sf0", table.Serialize());
  for (auto& e : table.entries) e |= sce::CReadTable::kReadFlag;
  Seed("fuzz_read_flags", "title_read.sf0", table.Serialize());
}

void DataFiles(const fs::path& game) {
  Bytes system = Read(game / "dat_c/system.dat");
  if (system.size() > 8) {
    // The variable block after the 8-byte tag, and a slice of it with the count
    // rewritten, so that both a real table and a short one seed the reader.
    Bytes block(system.begin() + 8, system.end());
    if (block.size() <= kMaxSeed) Seed("fuzz_system_data", "system.block", block);
    sce::CVarList list;
    size_t pos = 0;
    if (list.Read(block, pos)) {
      sce::CVarList few;
      for (int i = 0; i < list.Count() && i < 24; ++i) few.Append(list.At(i));
      Bytes out;
      few.Write(out);
      Seed("fuzz_system_data", "system_head.block", out);
    }
  }
  Bytes game_dat = Read(game / "dat/game.dat");
  if (!game_dat.empty()) Seed("fuzz_system_data", "game.block", game_dat);
  sce::CVarList made;
  made.Add("$a", "5");
  made.Add("$ab", "0x1F");
  made.Add("$s", "$s$s");
  made.Add("$empty", nullptr);
  Bytes out;
  made.Write(out);
  Seed("fuzz_system_data", "small.block", out);
}

void PlatformText(const fs::path& game) {
  Seed("fuzz_platform_text", "input.txt",
       "# every kind of event\nat 0 move 10 20\nat 5 down 1 2\nat 6 up 1 2\nat 7 click 400 300\nat 8 rclick\n"
       "at 9 key RETURN\nat 10 key F12\nat 11 key 65\nat 12 wheel +1\nat 13 wheel -1\nat 14 ctrl down\n"
       "at 15 ctrl up\nat 16 screenshot a.png\nat 17 dumpvars v.txt\nat 18 quit\nanswer yes\nanswer no\n"
       "text \xe3\x81\x82\nface IPAGothic\n");
  Seed("fuzz_platform_text", "path.txt", ".\\gfb\\bg\\..\\\x95\x5c\x8e\xa6.gfb//x/./y");
  Bytes system = Read(game / "system.sce");
  Seed("fuzz_platform_text", "system.sce",
       Bytes(system.begin(), system.begin() + std::min<size_t>(system.size(), 2000)));
}

Bytes Wav(uint16_t channels, uint16_t bits, uint32_t rate, uint32_t frames) {
  Bytes w;
  auto put = [&](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) w.push_back(uint8_t(v >> (8 * i)));
  };
  uint32_t data = frames * channels * (bits / 8u);
  w.insert(w.end(), {'R', 'I', 'F', 'F'});
  put(36 + data, 4);
  w.insert(w.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put(16, 4), put(1, 2), put(channels, 2), put(rate, 4), put(rate * channels * bits / 8, 4);
  put(channels * bits / 8u, 2), put(bits, 2);
  w.insert(w.end(), {'d', 'a', 't', 'a'});
  put(data, 4);
  for (uint32_t i = 0; i < data; ++i) w.push_back(uint8_t(i * 37));
  return w;
}

void Sounds(sce::FileSystem& files, const fs::path& game) {
  sce::CPackArchive pack(files);
  if (pack.Open((game / "ogg/se").string())) {
    for (size_t i = 0; i < pack.entries().size(); ++i) {
      Bytes member;
      if (pack.ReadMember(int(i), member)) Seed("fuzz_sound_decoders", pack.entries()[i].name, member);
    }
  }
  Seed("fuzz_sound_decoders", "stereo16.wav", Wav(2, 16, 44100, 200));
  Seed("fuzz_sound_decoders", "mono8.wav", Wav(1, 8, 22050, 300));
}

// The GSUB table of an OpenType or TrueType font, found through its table directory.
void Font(const fs::path& font) {
  Bytes f = Read(font);
  auto u16 = [&](size_t at) { return at + 2 <= f.size() ? uint32_t(f[at]) << 8 | f[at + 1] : 0u; };
  auto u32 = [&](size_t at) { return u16(at) << 16 | u16(at + 2); };
  uint32_t tables = u16(4);
  for (uint32_t i = 0; i < tables; ++i) {
    size_t entry = 12 + size_t(i) * 16;
    if (std::memcmp(f.data() + entry, "GSUB", 4) != 0) continue;
    size_t offset = u32(entry + 8), length = u32(entry + 12);
    if (offset + length > f.size()) break;
    Bytes gsub(f.begin() + long(offset), f.begin() + long(offset + length));
    if (gsub.size() > kMaxSeed) gsub.resize(kMaxSeed);  // a cut table is read as far as it goes
    Seed("fuzz_vertical_subst", "gsub.bin", gsub);
    return;
  }
  std::fprintf(stderr, "make_seeds: no GSUB table in %s\n", font.c_str());
}

// The texts of the sample game's Print statements, as the backlog gets them
// (markup included), each behind the byte that splits text from voice.
void BacklogTexts(const fs::path& game) {
  std::string story;
  {
    Bytes raw = Read(game / "sce/story.sce");
    story.assign(raw.begin(), raw.end());
  }
  int n = 0;
  for (size_t at = story.find("Print("); at != std::string::npos && n < 8; at = story.find("Print(", at + 6)) {
    // Print's text is not quoted: it runs to the closing ");" of its line.
    size_t open = at + 6;
    size_t close = story.find(");", open);
    if (close == std::string::npos || story.find('\n', open) < close) continue;
    std::string text = story.substr(open, close - open);
    Seed("fuzz_backlog", "print" + std::to_string(n++) + ".txt", std::string(1, '\0') + text);
  }
  Seed("fuzz_backlog", "markup.txt", std::string("\x0c") + "/c255,0,0/first/nsecond/w/a/b\x81\x40/r" + "vo/a01.ogg");
}

// The scanner of the data doctor reads script text: the game's own scripts
// and a small one with the faults it looks for.
void DoctorScripts(const fs::path& game) {
  Seed("fuzz_doctor_scan", "system.sce", Read(game / "system.sce"));
  Seed("fuzz_doctor_scan", "title.sce", Read(game / "sce/title.sce"));
  Seed("fuzz_doctor_scan", "story.sce", Read(game / "sce/story.sce"));
  Seed("fuzz_doctor_scan", "faults.sce",
       "function a(){\r\n  Wait(1)\r\n  AddLayer(1, \"gfb\\\\bg\\\\none\", 0, 0, DRAW_NOPE);\r\n  call b;\r\n"
       "  goto nowhere;\r\n}\r\nfunction a(){\r\n#label\r\n#label\r\n  Unknown();\r\n  if($x){\r\n}\r\n");
}

// Translation tables: the texts of the story as scetool writes them (some
// translated, with every escape of a field), one as an editor saves it (byte
// order mark, CR LF, empty lines), one refused for a bad escape; and a script
// for the scanner of Print and Select texts, which gets the same bytes.
void TranslationTables(const fs::path& game) {
  namespace tr = sce::translation;
  const Bytes story = Read(game / "sce/story.sce");
  const std::string text(story.begin(), story.end());
  std::vector<tr::Row> rows;
  for (const tr::FoundText& found : tr::ScanTexts(text)) {
    if (rows.size() == 12) break;
    tr::Row row;
    row.script = "sce/story.sce";
    row.offset = found.offset;
    row.line = found.line;
    row.item = found.item;
    row.hash = tr::TextHash(found.sjis);
    row.original = "original " + std::to_string(rows.size());  // the table's own field, not checked
    if (rows.size() % 2 == 0) row.translation = "Line\t" + std::to_string(rows.size()) + "/nnext";
    rows.push_back(std::move(row));
  }
  Seed("fuzz_translation_table", "story.tsv", tr::WriteTable(rows));
  const std::string header(tr::kHeader);
  Seed("fuzz_translation_table", "editor.tsv",
       "\xEF\xBB\xBF" + header + "\r\n\r\nsystem.sce\t5\t1\tprint\t00000000000000ff\t\xE3\x81\x82\tHi\r\n");
  Seed("fuzz_translation_table", "bad_escape.tsv",
       header + "\nsce/a.sce\t5\t1\tchoice2\t00000000000000ff\tx\ty\\q\n");
  Seed("fuzz_translation_table", "script.sce",
       "Title(){\r\n  Print(\x82\xa0/n\x82\xa2, v.ogg);\r\n  $c = Select(a, \"b c\");\r\n}\r\n");
}

// Save files: one the runtime would write (a real thumbnail, globals in
// scope 0, a scene-start snapshot) and one whose snapshot half is cut short.
void SaveFiles(const fs::path& game) {
  sce::CBmp thumb;
  if (!thumb.Create(sce::kThumbWidth, sce::kThumbHeight)) return;
  for (int y = 0; y < thumb.Height(); ++y)
    for (int x = 0; x < thumb.Width(); ++x) thumb.SetPixel(x, y, 0xff000000u | uint32_t(x * 257 + y * 65793));
  auto scopes = std::make_unique<sce::ScopeArray>();
  auto snapshot = std::make_unique<sce::ScopeArray>();
  Bytes game_dat = Read(game / "dat/game.dat");
  size_t pos = 0;
  if (game_dat.empty() || !(*scopes)[0].Read(game_dat, pos)) (*scopes)[0].Add("$a", "1");
  (*scopes)[0].Add("$save_gametime", "00:12:34");
  (*scopes)[0].Add("$save_time", "2026/12/18 23:30");
  (*scopes)[0].Add("$save_scene", "scenes");
  (*scopes)[0].Add("$local_simapan", "1");
  (*scopes)[3].Add("$local", "text");
  (*snapshot)[0].Add("$a", "0");
  Bytes file = sce::BuildSaveFile(thumb, *scopes, *snapshot);
  if (file.empty()) return;
  SeedLarge("fuzz_save_files", "slot.dat", file);
  file.resize(file.size() - 5);
  SeedLarge("fuzz_save_files", "cut.dat", file);
}

// The movie target patches one of its own small movies when an input starts
// with 0xFF: one seed per movie kind, each with a few patched bytes.
void MoviePatches() {
  for (int kind = 0; kind < 6; ++kind)
    Seed("fuzz_movie_decoder", "patch" + std::to_string(kind) + ".bin",
         Bytes{0xFF, uint8_t(kind), 0x00, 0x10, 0x00, 0x01, 0x20, 0xFF, 0x02, 0x00, 0x7F});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: make_seeds GAME_DIR FONT_FILE OUT_DIR\n");
    return 2;
  }
  fs::path game = argv[1];
  gOut = argv[3];
  sce::FileSystem files;
  Pictures(files, game);
  Packs(game);
  Sounds(files, game);
  Scripts(game);
  DataFiles(game);
  PlatformText(game);
  BacklogTexts(game);
  DoctorScripts(game);
  TranslationTables(game);
  SaveFiles(game);
  MoviePatches();
  Font(argv[2]);
  std::printf("make_seeds: %d seeds in %s\n", gWritten, gOut.c_str());
  return 0;
}
