// scetool image IN OUT: converts pictures between PNG, GFB, GEF and BMP, and
// reads JPEG. scetool image --info FILE describes a picture.
//
// Formats are chosen by extension, here without regard to letter case (the
// runtime itself only knows lower-case extensions). Pixels pass through
// unchanged, alpha included; JPEG and 24-bit BMP pictures load with alpha 0,
// as the runtime loads them, unless --opaque is given.
#include <png.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>

#include "Tool.h"
#include "graphics/image/Gef.h"
#include "graphics/image/Gfb.h"
#include "graphics/image/Jpg.h"
#include "graphics/surface/BitmapHeader.h"

namespace sce::tool {

namespace {

// Describe uses these values as indexes into its kNames table, so a change of order here must be
// made there too.
enum class Format { Png, Gfb, Gef, Bmp, Jpg };

// Picks the format from the extension alone and throws ToolError when there is none it knows. JPEG
// is accepted only for reading, so with forWriting set the result is never Jpg.
Format FormatOf(const std::string& path, bool forWriting) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  // A dot before the last "/" belongs to a directory and counts as no extension: "a.b/pic" ends in
  // the error below.
  std::string ext = dot == std::string::npos || (slash != std::string::npos && dot < slash) ? "" : path.substr(dot);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  if (ext == ".png") return Format::Png;
  if (ext == ".gfb") return Format::Gfb;
  if (ext == ".gef") return Format::Gef;
  if (ext == ".bmp") return Format::Bmp;
  if ((ext == ".jpg" || ext == ".jpeg") && !forWriting) return Format::Jpg;
  throw ToolError(path + ": " +
                  (forWriting ? "cannot write this format (use .png, .gfb, .gef or .bmp)"
                              : "unknown picture format (use .png, .gfb, .gef, .bmp or .jpg)"));
}

// Uses libpng's simplified interface in two steps: the first call reads the header, the second the
// pixels. The size is checked between them, before a pixel buffer is allocated.
std::unique_ptr<CBmp> ReadPng(const std::vector<uint8_t>& file, const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size()))
    throw ToolError(path + ": not a readable PNG (" + image.message + ")");
  if (image.width < 1 || image.height < 1 || image.width > kMaxSurfaceSide || image.height > kMaxSurfaceSide) {
    // After a successful begin, libpng holds memory of its own, so each exit before
    // png_image_finish_read has to free it.
    png_image_free(&image);
    throw ToolError(path + ": " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                    " is outside the picture sizes the runtime takes (1 to " + std::to_string(kMaxSurfaceSide) + ")");
  }
  // Set after begin, which fills in the file's own format. Whatever the PNG's colour type, libpng
  // then delivers four bytes a pixel in the order blue, green, red, alpha.
  image.format = PNG_FORMAT_BGRA;
  auto out = std::make_unique<CBmp>();
  if (!out->Create(static_cast<int>(image.width), static_cast<int>(image.height))) {
    png_image_free(&image);
    throw ToolError(path + ": out of memory");
  }
  // A negative stride starts at the last row of the buffer: the bottom-up layout.
  const png_int_32 stride = -static_cast<png_int_32>(image.width * 4);
  // Frees libpng's state itself whether it succeeds or fails, so no png_image_free is needed from
  // here on.
  if (!png_image_finish_read(&image, nullptr, out->Bits(), stride, nullptr))
    throw ToolError(path + ": damaged PNG (" + image.message + ")");
  return out;
}

std::vector<uint8_t> WritePng(const CBmp& picture, const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.Width());
  image.height = static_cast<png_uint_32>(picture.Height());
  image.format = PNG_FORMAT_BGRA;
  // Negative as in ReadPng: the buffer's last row is the top of the picture, and a positive stride
  // would write it upside down.
  const png_int_32 stride = -static_cast<png_int_32>(picture.Width() * 4);
  png_alloc_size_t size = 0;
  // With a null buffer libpng only reports the size needed; the second call then fills a buffer of
  // that size.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, picture.Bits(), stride, nullptr))
    throw ToolError(path + ": cannot encode PNG (" + image.message + ")");
  std::vector<uint8_t> out(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, picture.Bits(), stride, nullptr))
    throw ToolError(path + ": cannot encode PNG (" + image.message + ")");
  // The second call sets size to the bytes really written, so the vector is cut to that.
  out.resize(size);
  return out;
}

// PNG goes through libpng; the other formats each load through their own class, used as a CBmp.
// path serves only for error messages, as the bytes are already in memory.
std::unique_ptr<CBmp> Decode(const std::vector<uint8_t>& file, const std::string& path, Format format) {
  if (format == Format::Png) return ReadPng(file, path);
  std::unique_ptr<CBmp> image;
  switch (format) {
    case Format::Gfb:
      image = std::make_unique<CGfb>();
      break;
    case Format::Gef:
      image = std::make_unique<CGef>();
      break;
    case Format::Jpg:
      image = std::make_unique<CJpg>();
      break;
    default:
      // Only Bmp gets here, since Png returned above.
      image = std::make_unique<CBmp>();
  }
  MemorySource in(file.data(), file.size());
  if (!image->Load(in)) {
    std::string why =
        "not a readable picture of its format (wrong magic, sizes that do not match the data, or cut short)";
    // Only the JPEG class gives a reason of its own; it replaces the general text when it is not
    // empty.
    if (auto* jpg = dynamic_cast<CJpg*>(image.get()); jpg && !jpg->LastError().empty()) why = jpg->LastError();
    throw ToolError(path + ": " + why);
  }
  return image;
}

std::unique_ptr<CBmp> Read(ToolContext& context, const std::string& path, Format format) {
  return Decode(ReadFileOrFail(context, path), path, format);
}

// Holds either info alone or input and output; the callback in SetupImage enforces this.
struct ImageOptions {
  std::string input, output, info;
  bool compress = false, scramble = false, opaque = false;
};

void Convert(ToolContext& context, const ImageOptions& o) {
  // Both names and the flags are checked before the input is read, so a wrong extension fails
  // early.
  const Format from = FormatOf(o.input, false);
  const Format to = FormatOf(o.output, true);
  if ((o.compress || o.scramble) && to != Format::Gfb) throw ToolError("--compress and --scramble apply to GFB output");
  std::unique_ptr<CBmp> picture = Read(context, o.input, from);
  // Pixels take four bytes each, hence the division. This happens before encoding, so it affects
  // every output format.
  if (o.opaque) SetAlphaBytes(picture->Bits(), picture->ByteSize() / 4, 0xFF);

  std::vector<uint8_t> file;
  std::string note;
  switch (to) {
    case Format::Png:
      file = WritePng(*picture, o.output);
      break;
    case Format::Bmp:
      picture->WriteBmp(file);
      break;
    case Format::Gef: {
      CGef gef;
      // Encode works on the object's own pixels, so they are first copied into a picture of the
      // target class with the same size.
      gef.Create(picture->Width(), picture->Height());
      picture->CopyPixelsTo(gef);
      gef.Encode(file);
      break;
    }
    case Format::Gfb: {
      CGfb gfb;
      gfb.Create(picture->Width(), picture->Height());
      picture->CopyPixelsTo(gfb);
      gfb.compressionFlag = o.compress;
      gfb.scrambleFlag = o.scramble;
      gfb.Encode(file);
      // Offset 8 of the GFB header holds the compression flag. A 0 there although compression was
      // asked for means that Encode stored the pixels plain.
      if (o.compress && ReadLe32(file.data() + 8) == 0) note = " (compression saves nothing: stored uncompressed)";
      break;
    }
    // Not reached, because FormatOf refuses JPEG for writing; the case completes the switch.
    case Format::Jpg:
      break;
  }
  WriteFileOrFail(context, o.output, file);
  Info(context, "image: " + o.input + " -> " + o.output + ", " + std::to_string(picture->Width()) + " x " +
                    std::to_string(picture->Height()) + ", " + std::to_string(file.size()) + " bytes" + note);
}

void Describe(ToolContext& context, const std::string& path) {
  const Format format = FormatOf(path, false);
  // Decoding comes first, so a file that does not load ends in an error before anything is
  // printed.
  std::unique_ptr<CBmp> picture = Read(context, path, format);
  static const char* const kNames[] = {"PNG", "GFB", "GEF", "BMP", "JPEG"};
  std::printf("%s: %s, %d x %d\n", path.c_str(), kNames[static_cast<int>(format)], picture->Width(), picture->Height());
  if (format == Format::Gfb) {
    // Read again as raw bytes, because the lines below print header fields as stored in the file.
    const std::vector<uint8_t> file = ReadFileOrFail(context, path);
    std::printf("  scramble flag %u, compression flag %u, packed size %u, raw size %u\n", ReadLe32(&file[4]),
                ReadLe32(&file[8]), ReadLe32(&file[12]), ReadLe32(&file[16]));
  } else if (format == Format::Bmp) {
    const std::vector<uint8_t> file = ReadFileOrFail(context, path);
    // A BMP has a 14-byte file header, and the bit count lies 14 bytes into the info header after
    // it: 14 + 14 = 28.
    std::printf("  %u bits per pixel\n", ReadLe16(&file[28]));
  }
  size_t transparent = 0, opaque = 0;
  // Alpha is the fourth byte of each pixel: for two pixels, 8 bytes, the loop visits 3 and 7. Each
  // comparison adds 0 or 1.
  for (size_t i = 3; i < picture->ByteSize(); i += 4) {
    transparent += picture->Bits()[i] == 0;
    opaque += picture->Bits()[i] == 0xFF;
  }
  // Partial is what remains: of 100 pixels with 60 transparent and 30 opaque, 10 are partial.
  const size_t pixels = picture->ByteSize() / 4;
  std::printf("  alpha: %zu transparent, %zu opaque, %zu partial\n", transparent, opaque,
              pixels - transparent - opaque);
}

}  // namespace

bool IsPictureName(const std::string& name) {
  try {
    // True for the readable formats other than PNG, ".jpeg" included. FormatOf throws on any other
    // extension, which here simply means no.
    return FormatOf(name, false) != Format::Png;
  } catch (const ToolError&) {
    return false;
  }
}

std::vector<uint8_t> PictureToPng(const std::vector<uint8_t>& file, const std::string& name) {
  // name selects the decoder and appears in errors; no file of that name is opened.
  return WritePng(*Decode(file, name, FormatOf(name, false)), name);
}

void SetupImage(CLI::App& command, ToolContext& context) {
  auto o = std::make_shared<ImageOptions>();
  // IN and OUT are not marked required, because --info is used without them; the callback checks
  // the combinations instead.
  command.add_option("IN", o->input, "Picture to read (.png, .gfb, .gef, .bmp, .jpg)");
  command.add_option("OUT", o->output, "Picture to write (.png, .gfb, .gef, .bmp)");
  command.add_option("--info", o->info, "Describe FILE instead of converting")->option_text("FILE");
  command.add_flag("--compress", o->compress,
                   "GFB output: LZSS-compress the pixels (stored plain if that saves nothing)");
  command.add_flag("--scramble", o->scramble, "GFB output: scramble the stored data with the header key");
  command.add_flag("--opaque", o->opaque, "Set every alpha byte to 255 (JPEG and 24-bit BMP pictures load with 0)");
  command.callback([&context, o] {
    if (!o->info.empty()) {
      if (!o->input.empty()) throw ToolError("image --info takes one FILE and no IN OUT");
      Describe(context, o->info);
      return;
    }
    if (o->input.empty() || o->output.empty()) throw ToolError("image needs IN and OUT (or --info FILE)");
    Convert(context, *o);
  });
}

}  // namespace sce::tool
