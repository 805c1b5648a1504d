#include "platform/linux/text/SizedFace.h"

#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/linux/files/ReadableFile.h"

namespace fw {

// The font file as FreeType reads it.
class FontStream {
 public:
  explicit FontStream(int fd) : fd_(fd) {}
  ~FontStream() { Close(); }
  FontStream(const FontStream&) = delete;
  FontStream& operator=(const FontStream&) = delete;

  FT_StreamRec& Record() { return record_; }

  // Up to `count` bytes at `offset` into `into`; returns how many there were.
  unsigned long Read(unsigned long offset, unsigned char* into, unsigned long count) {
    const unsigned long start = offset / kBlock * kBlock;
    if (count > kBlock / 2 || offset + count > start + kBlock) return ReadFile(offset, into, count);
    Block* block = std::find_if(blocks_.begin(), blocks_.end(),
                                [&](const Block& b) { return b.size && b.start == start; });
    if (block == blocks_.end()) {
      block = &blocks_[next_];
      next_ = (next_ + 1) % blocks_.size();
      block->start = start;
      block->size = ReadFile(start, block->bytes.data(), kBlock);
    }
    if (offset >= start + block->size) return 0;
    const unsigned long n = std::min(count, start + block->size - offset);
    std::copy_n(block->bytes.data() + (offset - start), n, into);
    return n;
  }

  void Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  static constexpr unsigned long kBlock = 4096;
  struct Block {
    unsigned long start = 0;
    unsigned long size = 0;  // 0: holds nothing
    std::array<unsigned char, kBlock> bytes;
  };

  unsigned long ReadFile(unsigned long offset, unsigned char* into, unsigned long count) const {
    const ssize_t n = pread(fd_, into, count, static_cast<off_t>(offset));
    return n < 0 ? 0 : static_cast<unsigned long>(n);
  }

  int fd_;
  FT_StreamRec record_{};
  std::array<Block, 4> blocks_;
  std::size_t next_ = 0;
};

namespace {

// Hinted outlines only: an embedded bitmap strike would draw at its own metrics.
constexpr FT_Int32 kLoadFlags = FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP;

// FreeType's own texts for its error codes (its library is built without them).
// clang-format off
const char* ErrorText(FT_Error error) {
  switch (error) {
#undef FTERRORS_H_
#define FT_ERRORDEF(e, v, s) case e: return s;
#define FT_ERROR_START_LIST
#define FT_ERROR_END_LIST
#include FT_ERRORS_H
  }
  return nullptr;
}
// clang-format on

std::string Describe(FT_Error error) {
  std::string text = ErrorText(error) ? ErrorText(error) : "FreeType error";
  // Reads past the end of what the file holds now.
  if (error >= FT_Err_Cannot_Open_Stream && error <= FT_Err_Invalid_Frame_Read)
    text += ": the file has changed or been cut short";
  return text + " (FreeType error " + std::to_string(error) + ")";
}

std::uint32_t Big(const unsigned char* p, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = v << 8 | p[i];
  return v;
}

// FreeType reads the font through these rather than mapping the file: a mapped font becomes
// resident in 64 KiB runs around every glyph touched, while reading keeps only the tables and
// glyphs FreeType asks for. It asks for a glyph's metrics and outline a few bytes at a time, so
// small reads are served from a few blocks kept of the file.
unsigned long ReadFont(FT_Stream stream, unsigned long offset, unsigned char* buffer,
                       unsigned long count) {
  auto& font = *static_cast<FontStream*>(stream->descriptor.pointer);
  if (count == 0) return offset > stream->size ? 1 : 0;  // a seek: 0 is success
  return font.Read(offset, buffer, count);
}

void CloseFont(FT_Stream stream) { static_cast<FontStream*>(stream->descriptor.pointer)->Close(); }

}  // namespace

OpenFont::OpenFont(FT_Library library, const FontFile& file) : path_(file.path) {
  // Never blocks: fontconfig's caches may name a FIFO where a font was.
  CheckedFile checked = OpenChecked(file.path, std::numeric_limits<std::uintmax_t>::max());
  if (const std::optional<FileFault>& fault = checked.fault) {
    const bool failed =
        fault->kind == FileFault::Kind::kMissing || fault->kind == FileFault::Kind::kError;
    throw std::runtime_error("Cannot open font file " + file.path + ": " +
                             (failed ? std::strerror(fault->error) : "it is not a regular file"));
  }
  stream_ = std::make_unique<FontStream>(checked.file.Release());
  FT_StreamRec& record = stream_->Record();
  record.descriptor.pointer = stream_.get();
  record.size = static_cast<unsigned long>(checked.size);
  record.read = ReadFont;
  record.close = CloseFont;
  FT_Open_Args args{};
  args.flags = FT_OPEN_STREAM;
  args.stream = &record;
  FT_Face face = nullptr;
  // On failure FreeType has closed the stream already.
  if (FT_Error error = FT_Open_Face(library, &args, file.index, &face)) {
    throw std::runtime_error("Cannot open font file " + file.path + ": " + Describe(error));
  }
  face_.reset(face);
  if (!FT_IS_SCALABLE(face))
    throw std::runtime_error("Font file " + file.path + " is not scalable");
  if (FT_IS_SFNT(face)) CheckTables(file.index);
  CheckLetters();
}

// A file cut short still opens, and its glyphs then come out empty: every table it lists must be
// there whole.
void OpenFont::CheckTables(int index) {
  FT_StreamRec& stream = stream_->Record();
  auto read = [&](unsigned long offset, unsigned char* into, unsigned long count) {
    return stream_->Read(offset, into, count) == count;
  };
  const std::runtime_error damaged("Font file " + path_ +
                                   " is damaged or cut short: its tables end past its end");
  unsigned char header[12];
  if (!read(0, header, sizeof header)) throw damaged;
  unsigned long start = 0;
  if (Big(header, 4) == 0x74746366) {  // "ttcf": a collection, and where each font starts
    unsigned char offset[4];
    if (!read(12 + 4 * static_cast<unsigned long>(index), offset, 4)) throw damaged;
    start = Big(offset, 4);
    if (!read(start, header, sizeof header)) throw damaged;
  }
  const unsigned long tables = Big(header + 4, 2);
  for (unsigned long i = 0; i < tables; ++i) {
    unsigned char record[16];
    if (!read(start + 12 + 16 * i, record, sizeof record)) throw damaged;
    const std::uint64_t end = std::uint64_t{Big(record + 8, 4)} + Big(record + 12, 4);
    if (end > stream.size) throw damaged;
  }
}

// The windows' texts are Russian: a face without the Cyrillic letters, or whose letters have no
// outline, would draw boxes or nothing.
void OpenFont::CheckLetters() {
  FT_Face face = face_.get();
  const std::string name =
      std::string(face->family_name ? face->family_name : "?") + " (" + path_ + ")";
  for (char32_t c = U'А'; c <= U'я'; ++c) {
    if (FT_Get_Char_Index(face, c) == 0)
      throw std::runtime_error("Font " + name +
                               " has no Cyrillic letters: the windows' Russian text needs them");
  }
  for (char32_t c : {U'A', U'Ж'}) {
    const FT_Error error = FT_Load_Glyph(face, FT_Get_Char_Index(face, c), FT_LOAD_NO_SCALE);
    if (error)
      throw std::runtime_error("Cannot read the glyphs of font " + name + ": " + Describe(error));
    if (face->glyph->format == FT_GLYPH_FORMAT_OUTLINE && face->glyph->outline.n_points == 0)
      throw std::runtime_error("Font " + name + " is damaged: its letters have no outline");
  }
}

OpenFont::~OpenFont() = default;

SizedFace::SizedFace(const OpenFont& font, int pixelHeight) : face_(font.Face()) {
  FT_Face face = face_;
  if (FT_Error error = FT_New_Size(face, &size_)) {
    throw std::runtime_error("Cannot size font file " + font.Path() + ": " + Describe(error));
  }
  FT_Activate_Size(size_);
  if (FT_Error error = FT_Set_Pixel_Sizes(face, 0, pixelHeight)) {
    FT_Done_Size(size_);
    throw std::runtime_error("Cannot size font file " + font.Path() + " to " +
                             std::to_string(pixelHeight) + " px: " + Describe(error));
  }

  const long em = pixelHeight;
  const long units = face->units_per_EM;
  auto ceilScaled = [&](long v) { return static_cast<int>((v * em + units - 1) / units); };
  auto roundScaled = [&](long v) { return static_cast<int>(std::lround(double(v) * em / units)); };

  long winAscent = face->ascender;
  long winDescent = -face->descender;
  long strikeTop = face->ascender / 4;
  long strikeSize = face->underline_thickness;
  // Windows lays text cells out from the OS/2 table; fonts without one fall back to hhea.
  if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2))) {
    winAscent = os2->usWinAscent;
    winDescent = os2->usWinDescent;
    strikeTop = os2->yStrikeoutPosition;
    strikeSize = os2->yStrikeoutSize;
  }
  ascent_ = ceilScaled(winAscent);
  descent_ = ceilScaled(winDescent);

  // FreeType gives the underline's centre; keep it below the baseline and inside the cell.
  underline_.thickness = std::max(1, roundScaled(face->underline_thickness));
  underline_.offset = roundScaled(-face->underline_position) - underline_.thickness / 2;
  underline_.offset =
      std::clamp(underline_.offset, 0, std::max(0, descent_ - underline_.thickness));
  strikeout_.thickness = std::max(1, roundScaled(strikeSize));
  strikeout_.offset = -roundScaled(strikeTop);
}

SizedFace::~SizedFace() { FT_Done_Size(size_); }

// Measured and rendered in one load: nearly every glyph measured is drawn, and hinting it a second
// time would cost as much again.
const SizedFace::Glyph& SizedFace::GlyphOf(char32_t codepoint) {
  auto it = glyphs_.find(codepoint);
  if (it != glyphs_.end()) return it->second;
  FT_Activate_Size(size_);
  if (FT_Error error =
          FT_Load_Glyph(face_, FT_Get_Char_Index(face_, codepoint), kLoadFlags | FT_LOAD_RENDER)) {
    throw std::runtime_error(std::string("Cannot render a glyph of ") + face_->family_name + ": " +
                             Describe(error));
  }
  const FT_GlyphSlot slot = face_->glyph;
  const FT_Bitmap& source = slot->bitmap;
  // The hinted advance, already whole pixels: what the Windows rasterizer summed.
  Glyph glyph{static_cast<int>((slot->advance.x + 32) >> 6),
              {slot->bitmap_left,
               slot->bitmap_top,
               static_cast<int>(source.width),
               static_cast<int>(source.rows),
               {}}};
  GlyphBitmap& bitmap = glyph.bitmap;
  bitmap.coverage.resize(std::size_t(bitmap.width) * bitmap.rows);
  for (int row = 0; row < bitmap.rows; ++row) {
    const unsigned char* line = source.buffer + std::ptrdiff_t(row) * source.pitch;
    std::copy_n(line, bitmap.width, bitmap.coverage.begin() + std::ptrdiff_t(row) * bitmap.width);
  }
  return glyphs_.emplace(codepoint, std::move(glyph)).first->second;
}

}  // namespace fw
