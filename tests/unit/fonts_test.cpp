// The console fonts as psf2cpp converts them: glyphs in code page 437 order,
// rows from the top, bit 7 the leftmost dot.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "machine/state/fonts.h"

namespace {

struct FontCase {
  const char* name;
  std::vector<std::vector<uint8_t>> glyphs;
};

// The height is deduced from the array's bound, so fonts of different heights become the same
// parameter type.
template <size_t kHeight>
FontCase Font(const char* name, const uint8_t (&font)[256][kHeight]) {
  FontCase c{name, {}};
  for (const auto& glyph : font) c.glyphs.emplace_back(std::begin(glyph), std::end(glyph));
  return c;
}

// GoogleTest finds this by argument lookup and prints the name instead of the whole glyph table
// when a case fails.
void PrintTo(const FontCase& c, std::ostream* out) { *out << c.name; }

class ConvertedFont : public testing::TestWithParam<FontCase> {
 protected:
  const std::vector<uint8_t>& Glyph(unsigned code) { return GetParam().glyphs[code]; }
  static bool Blank(const std::vector<uint8_t>& glyph) {
    return std::all_of(glyph.begin(), glyph.end(), [](uint8_t row) { return row == 0; });
  }
};

TEST_P(ConvertedFont, FullBlockIsSolid) {
  for (uint8_t row : Glyph(0xDB)) EXPECT_EQ(row, 0xFF);
}

// The two counts together rule out a partly filled row: with 16 rows, one must be FF and the other
// 15 zero.
TEST_P(ConvertedFont, HorizontalLineIsOneFullRow) {
  const std::vector<uint8_t>& line = Glyph(0xC4);
  EXPECT_EQ(std::count(line.begin(), line.end(), 0xFF), 1);
  EXPECT_EQ(std::count(line.begin(), line.end(), 0x00), std::ptrdiff_t(line.size()) - 1);
}

// The first row must be neither empty nor solid, or a blank glyph or a full block would pass the
// comparison of rows.
TEST_P(ConvertedFont, VerticalLineIsTheSameDotsInEveryRow) {
  const std::vector<uint8_t>& line = Glyph(0xB3);
  EXPECT_NE(line[0], 0);
  EXPECT_NE(line[0], 0xFF);
  for (uint8_t row : line) EXPECT_EQ(row, line[0]);
}

TEST_P(ConvertedFont, PrintableAsciiIsDrawnAndSpaceIsBlank) {
  EXPECT_TRUE(Blank(Glyph(' ')));
  for (unsigned code = '!'; code <= '~'; ++code) EXPECT_FALSE(Blank(Glyph(code))) << "character " << char(code);
  // Catches a table that repeats one drawn glyph for every character.
  EXPECT_NE(Glyph('A'), Glyph('B'));
}

INSTANTIATE_TEST_SUITE_P(Fonts, ConvertedFont, testing::Values(Font("Font8x8", kFont8x8), Font("Font8x16", kFont8x16)),
                         [](const testing::TestParamInfo<FontCase>& info) { return std::string(info.param.name); });

}  // namespace
