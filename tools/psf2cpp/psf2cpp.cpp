// Converts a PC console font (PSF 1 or 2, optionally gzip-compressed) into a C++
// source that holds its 256 glyphs in code page 437 order. Glyphs are found
// through the font's Unicode table, so the generated font covers the PC
// character set whatever order the font file stores its glyphs in. The source
// includes the header that declares the array, so that a declared size other
// than the font's fails to compile.
#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// Unicode code points of code page 437, byte values 0..255.
constexpr std::array<uint16_t, 256> kCp437 = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A,
    0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190,
    0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029,
    0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F, 0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F, 0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045,
    0x0046, 0x0047, 0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053,
    0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F, 0x0060, 0x0061,
    0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077, 0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D,
    0x007E, 0x2302, 0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561,
    0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C,
    0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564,
    0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6,
    0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A,
    0x207F, 0x00B2, 0x25A0, 0x00A0};

// When glyphOf is empty, GlyphFor takes the glyphs by their number instead.
struct Font {
  unsigned height = 0;
  std::vector<std::vector<uint8_t>> glyphs;  // one byte per row, 8 pixels wide
  std::map<uint32_t, unsigned> glyphOf;      // Unicode code point -> glyph number
};

// Reads the whole file into out. gzread hands over a file that is not gzip unchanged, so plain and
// compressed fonts take the same path. The loop stops at 0 for the end of the file or at a
// negative number for an error, and only the first counts as success.
bool ReadGzip(const char* path, std::vector<uint8_t>& out) {
  gzFile file = gzopen(path, "rb");
  if (!file) return false;
  uint8_t chunk[4096];
  int n;
  while ((n = gzread(file, chunk, sizeof chunk)) > 0) out.insert(out.end(), chunk, chunk + n);
  bool ok = n == 0;
  gzclose(file);
  return ok;
}

// The top byte is made unsigned before its shift, as it could otherwise reach the sign bit of an
// int. The bytes 72 B5 4A 86 give 0x864AB572.
uint32_t Le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }

// Decodes one UTF-8 sequence of a PSF 2 Unicode table; returns its length, 0 if malformed.
unsigned DecodeUtf8(const uint8_t* p, const uint8_t* end, uint32_t& cp) {
  // The lead byte's high bits give the length: 0xE2 >> 4 is 14, so three bytes. A continuation
  // byte such as 0x98 fits no case and gives 0.
  unsigned len = p[0] < 0x80 ? 1 : (p[0] >> 5) == 6 ? 2 : (p[0] >> 4) == 14 ? 3 : (p[0] >> 3) == 30 ? 4 : 0;
  if (len == 0 || p + len > end) return 0;
  // The mask keeps the lead byte's data bits, and each further byte adds six. For E2 98 BA the
  // mask is 0x0F, and cp goes from 0x02 to 0x98 to 0x263A.
  cp = len == 1 ? p[0] : p[0] & (0x7F >> len);
  for (unsigned i = 1; i < len; ++i) cp = cp << 6 | (p[i] & 0x3F);
  return len;
}

// Brings both header formats down to the same few values, so that the glyphs are then read in one
// way. The Unicode table follows the glyphs directly and has one entry per glyph in the same
// order, which is why g alone tells whose characters are being read. On false, font may be partly
// filled.
bool ParsePsf(const std::vector<uint8_t>& data, Font& font) {
  unsigned count, size, width;
  size_t offset;
  bool unicode, utf8;
  if (data.size() >= 4 && data[0] == 0x36 && data[1] == 0x04) {
    count = data[2] & 1 ? 512 : 256;
    size = data[3];
    width = 8;
    offset = 4;
    unicode = data[2] & 2;
    utf8 = false;
  } else if (data.size() >= 32 && Le32(&data[0]) == 0x864AB572u) {
    // The header states its own length, so the glyphs are found even behind a header longer than
    // 32 bytes.
    offset = Le32(&data[8]);
    unicode = Le32(&data[12]) & 1;
    count = Le32(&data[16]);
    size = Le32(&data[20]);
    width = Le32(&data[28]);
    utf8 = true;
  } else {
    return false;
  }
  // With rows of 8 pixels a glyph has one byte per row, so size is also its height.
  if (width != 8 || size == 0 || size > 32 || count == 0 || count > 4096) return false;
  if (data.size() < offset + size_t(count) * size) return false;
  font.height = size;
  for (unsigned g = 0; g < count; ++g) {
    auto first = data.begin() + offset + size_t(g) * size;
    font.glyphs.emplace_back(first, first + size);
  }
  if (!unicode) return true;
  const uint8_t* p = data.data() + offset + size_t(count) * size;
  const uint8_t* end = data.data() + data.size();
  // A table that ends early is no error: the glyphs left over just get no characters.
  for (unsigned g = 0; g < count && p < end; ++g) {
    bool inSequence = false;  // combining sequences name no single character
    while (p < end) {
      uint32_t cp;
      if (utf8) {
        // Neither 0xFF nor 0xFE can occur in UTF-8. Both must be caught before DecodeUtf8, which
        // would return 0 for them and fail the whole font.
        if (*p == 0xFF) {
          ++p;
          break;
        }
        if (*p == 0xFE) {
          inSequence = true;
          ++p;
          continue;
        }
        unsigned len = DecodeUtf8(p, end, cp);
        if (len == 0) return false;
        p += len;
      } else {
        if (p + 2 > end) return false;
        cp = p[0] | p[1] << 8;
        p += 2;
        if (cp == 0xFFFF) break;
        if (cp == 0xFFFE) {
          // This holds until the glyph's end mark, so everything after the first sequence mark is
          // skipped.
          inSequence = true;
          continue;
        }
      }
      // emplace leaves an existing entry alone, so the first glyph to claim a character keeps it.
      if (!inSequence) font.glyphOf.emplace(cp, g);
    }
  }
  return true;
}

// Returns a pointer into font.glyphs, or null if the font lacks the character. With a table, code
// 1 is looked up as U+263A; without one, it is simply glyph 1.
const std::vector<uint8_t>* GlyphFor(const Font& font, unsigned code) {
  if (font.glyphOf.empty()) return code < font.glyphs.size() ? &font.glyphs[code] : nullptr;
  auto it = font.glyphOf.find(kCp437[code]);
  // Code 0 stands for no visible character, so a font without an entry for it lends its space.
  if (it == font.glyphOf.end() && code == 0) it = font.glyphOf.find(0x20);
  return it == font.glyphOf.end() ? nullptr : &font.glyphs[it->second];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: psf2cpp FONT.psf[.gz] SYMBOL HEADER OUTPUT.cpp\n");
    return 64;
  }
  std::vector<uint8_t> data;
  Font font;
  if (!ReadGzip(argv[1], data) || !ParsePsf(data, font)) {
    std::fprintf(stderr, "psf2cpp: %s is not a readable PSF font of 8-pixel-wide glyphs\n", argv[1]);
    return 65;
  }
  const char* slash = std::strrchr(argv[1], '/');
  const std::string fontName = slash ? slash + 1 : argv[1];
  std::string table;
  std::string missing;  // the characters the font lacks, named in the source rather than on the build's output
  unsigned missingCount = 0;
  for (unsigned code = 0; code < 256; ++code) {
    const std::vector<uint8_t>* glyph = GlyphFor(font, code);
    // Serves both formats below; the longer, such as 0x1f and its comma, takes 6 bytes with the
    // closing zero.
    char byte[8];
    if (!glyph) {
      ++missingCount;
      std::snprintf(byte, sizeof byte, " %02X", code);
      missing += byte;
    }
    table += "  {";
    for (unsigned row = 0; row < font.height; ++row) {
      // A missing glyph becomes rows of zeros rather than being left out, so that the table can
      // still be indexed by character code.
      std::snprintf(byte, sizeof byte, "0x%02x,", glyph ? (*glyph)[row] : 0);
      table += byte;
    }
    table += "},\n";
  }
  std::string text = "// Generated from " + fontName + " by psf2cpp; code page 437 order.\n";
  if (missingCount)
    text += "// Blank, as the font has no glyph for them: " + std::to_string(missingCount) + " characters," + missing +
            ".\n";
  // A const array at namespace scope is local to its source file in C++ unless declared extern, so
  // the word is needed for other sources to link to it.
  text += "#include \"" + std::string(argv[3]) + "\"\n\nextern const uint8_t " + argv[2] + "[256][" +
          std::to_string(font.height) + "] = {\n" + table + "};\n";
  FILE* out = std::fopen(argv[4], "wb");
  // fclose is part of the test because buffered bytes may reach the disk only then, and a full
  // disk may show up no earlier.
  if (!out || std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fclose(out) != 0) {
    std::fprintf(stderr, "psf2cpp: cannot write %s\n", argv[4]);
    return 73;
  }
  return 0;
}
