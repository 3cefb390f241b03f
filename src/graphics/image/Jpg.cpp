#include "graphics/image/Jpg.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

#include <jpeglib.h>
// after jpeglib.h, which it needs
#include <jerror.h>

namespace sce {

namespace {

constexpr size_t kReadBlock = 4096;

// Everything one decode needs, on the heap and set up before the jump point,
// so a long jump out of the library skips no destructor.
struct Decoder {
  jpeg_decompress_struct cinfo{};
  jpeg_error_mgr err{};
  jpeg_source_mgr src{};
  std::jmp_buf jump{};
  ByteSource* in = nullptr;
  bool started = false;  // a first block was read
  char message[JMSG_LENGTH_MAX] = {};
  JOCTET buffer[kReadBlock] = {};
};

Decoder& Of(j_common_ptr cinfo) { return *static_cast<Decoder*>(cinfo->client_data); }
Decoder& Of(j_decompress_ptr cinfo) { return *static_cast<Decoder*>(cinfo->client_data); }

// A fatal error returns control to the loader, which yields no surface.
[[noreturn]] void ErrorExit(j_common_ptr cinfo) {
  Decoder& d = Of(cinfo);
  (*cinfo->err->format_message)(cinfo, d.message);
  std::longjmp(d.jump, 1);
}

// Warnings are ignored, except the end of the data before the end of the
// picture: a truncated file gives no surface rather than a half-grey picture.
void EmitMessage(j_common_ptr cinfo, int level) {
  if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) ErrorExit(cinfo);
}

void OutputMessage(j_common_ptr) {}

void InitSource(j_decompress_ptr) {}

// Reads the next block of up to 4096 bytes. At the end of the data it hands
// the library an end-of-image marker, as the standard file source does.
boolean FillInputBuffer(j_decompress_ptr cinfo) {
  Decoder& d = Of(cinfo);
  size_t n = d.in->Read(d.buffer, kReadBlock);
  if (n == 0) {
    if (!d.started) ERREXIT(cinfo, JERR_INPUT_EMPTY);
    WARNMS(cinfo, JWRN_JPEG_EOF);
    d.buffer[0] = 0xFF;
    d.buffer[1] = JPEG_EOI;
    n = 2;
  }
  d.started = true;
  d.src.next_input_byte = d.buffer;
  d.src.bytes_in_buffer = n;
  return TRUE;
}

void SkipInputData(j_decompress_ptr cinfo, long count) {
  Decoder& d = Of(cinfo);
  if (count <= 0) return;
  while (count > static_cast<long>(d.src.bytes_in_buffer)) {
    count -= static_cast<long>(d.src.bytes_in_buffer);
    FillInputBuffer(cinfo);
  }
  d.src.next_input_byte += count;
  d.src.bytes_in_buffer -= static_cast<size_t>(count);
}

void TermSource(j_decompress_ptr) {}

}  // namespace

int CJpg::Load(ByteSource& in) {
  Release();
  lastError_.clear();
  const uint64_t available = in.Remaining();
  auto d = std::make_unique<Decoder>();
  d->in = &in;
  d->cinfo.err = jpeg_std_error(&d->err);
  d->err.error_exit = ErrorExit;
  d->err.emit_message = EmitMessage;
  d->err.output_message = OutputMessage;
  d->cinfo.client_data = d.get();
  if (setjmp(d->jump)) {
    lastError_ = d->message;
    jpeg_destroy_decompress(&d->cinfo);
    Release();
    return 0;
  }
  jpeg_create_decompress(&d->cinfo);
  d->cinfo.client_data = d.get();
  d->src.init_source = InitSource;
  d->src.fill_input_buffer = FillInputBuffer;
  d->src.skip_input_data = SkipInputData;
  d->src.resync_to_restart = jpeg_resync_to_restart;
  d->src.term_source = TermSource;
  d->cinfo.src = &d->src;

  jpeg_read_header(&d->cinfo, TRUE);
  const uint64_t w = d->cinfo.image_width, h = d->cinfo.image_height;
  const bool colours = d->cinfo.jpeg_color_space == JCS_GRAYSCALE || d->cinfo.jpeg_color_space == JCS_YCbCr ||
                       d->cinfo.jpeg_color_space == JCS_RGB;
  const bool fits = w > 0 && h > 0 && w <= kMaxSurfaceSide && h <= kMaxSurfaceSide &&
                    (w * h <= kFreePixels || w * h / kMaxPixelsPerByte <= available);
  if (!colours || !fits) {
    std::snprintf(d->message, sizeof d->message, !colours ? "unsupported colour space" : "picture too large (%llux%llu)",
                  static_cast<unsigned long long>(w), static_cast<unsigned long long>(h));
    std::longjmp(d->jump, 1);
  }
  // Four bytes per pixel in blue, green, red order (greyscale expanded too);
  // the fourth byte is cleared below, since JPEG pictures carry alpha 0.
  d->cinfo.out_color_space = JCS_EXT_BGRX;
  d->cinfo.dct_method = JDCT_IFAST;
  jpeg_start_decompress(&d->cinfo);
  if (d->cinfo.output_components != 4 || !CreatePicture(static_cast<int>(d->cinfo.output_width),
                                                         static_cast<int>(d->cinfo.output_height))) {
    std::snprintf(d->message, sizeof d->message, "cannot make the surface");
    std::longjmp(d->jump, 1);
  }
  while (d->cinfo.output_scanline < d->cinfo.output_height) {
    // Scanline k (0 = top) is picture row k, memory row height - 1 - k.
    uint8_t* row = Row(static_cast<int>(d->cinfo.output_scanline));
    JSAMPROW rows[1] = {row};
    if (jpeg_read_scanlines(&d->cinfo, rows, 1) != 1) continue;
    SetAlphaBytes(row, static_cast<size_t>(Width()), 0);
  }
  jpeg_finish_decompress(&d->cinfo);
  jpeg_destroy_decompress(&d->cinfo);
  return 1;
}

}  // namespace sce
