/*
 * Checks how fonts are loaded from a folder, which face is chosen for a character, and how loading
 * fails. Tests of normal behaviour use the shipped fonts, while failure tests build small folders
 * with absent, empty or broken files. Only the regular primary face is required: without it the
 * load fails with an error, while a missing bold or CJK face gives a warning. Two tests go on to
 * shape text, to show what an incomplete or empty library does further on.
 */
#include "engine/ui/text/FontLibrary.h"

#include "engine/ui/text/TextShaper.h"
#include "engine/ui/text/TextTestFonts.h"

#include <gtest/gtest.h>

#include <fstream>

namespace engine {
namespace {

using texttest::FontsFolder;
using texttest::FreshTempFolder;
using texttest::ShippedFonts;

TEST(FontLibraryTest, LoadsTheShippedFallbackChain) {
  const FontLibrary& fonts = ShippedFonts();
  // Three faces in two families: a regular and a bold DejaVu Sans, and a single CJK face.
  ASSERT_EQ(fonts.fontCount(), 3u);
  ASSERT_EQ(fonts.families().size(), 2u);

  const Font* regular = fonts.FaceFor(FontRole::Primary, false);
  const Font* bold = fonts.FaceFor(FontRole::Primary, true);
  const Font* cjk = fonts.FaceFor(FontRole::Cjk, false);
  // Stops the test here if a face is missing, as the checks below dereference all three.
  ASSERT_TRUE(regular && bold && cjk);
  EXPECT_EQ(regular->familyName(), "DejaVu Sans");
  EXPECT_FALSE(regular->isBold());
  EXPECT_EQ(bold->familyName(), "DejaVu Sans");
  EXPECT_TRUE(bold->isBold());
  EXPECT_EQ(cjk->familyName(), "WenQuanYi Micro Hei");
  // No bold design for the CJK family: bold CJK text is the regular face, emboldened.
  EXPECT_EQ(fonts.FaceFor(FontRole::Cjk, true), cjk);
  EXPECT_TRUE(cjk->NeedsSyntheticBold(true));
  EXPECT_FALSE(bold->NeedsSyntheticBold(true));

  const FontMetrics m = regular->Metrics(20.0f);
  EXPECT_GT(m.ascender, 10.0f);
  // The descender is negative because it is measured upwards from the baseline.
  EXPECT_LT(m.descender, 0.0f);
  // Metrics scale linearly with the pixel size, so 40 px gives twice the ascender of 20 px.
  EXPECT_NEAR(regular->Metrics(40.0f).ascender, 2.0f * m.ascender, 1e-3f);
}

TEST(FontLibraryTest, PicksTheFaceByScriptThenByCoverage) {
  // The expected faces come from the same library that answers the queries, so comparing pointers
  // compares identity.
  const FontLibrary& fonts = ShippedFonts();
  const Font* regular = fonts.FaceFor(FontRole::Primary, false);
  const Font* bold = fonts.FaceFor(FontRole::Primary, true);
  const Font* cjk = fonts.FaceFor(FontRole::Cjk, false);
  struct Case {
    char32_t c;
    bool bold;
    const Font* expected;
  };
  // U+730E is listed as regular and as bold with the same expected face, because the CJK family
  // has no bold design to switch to.
  const Case cases[] = {
      {U'A', false, regular},  {U'A', true, bold},      {0x0645, false, regular},  // Arabic meem
      {0x0416, false, regular},                                                      // Cyrillic Zhe
      {0x03A9, false, regular},                                                      // Greek Omega
      {0x05D0, false, regular},                                                      // Hebrew alef
      {0x730E, false, cjk},    {0x730E, true, cjk},     {0x3042, false, cjk},      // Han, hiragana
      {0x30AB, false, cjk},    {0xD55C, false, cjk},                                 // katakana, Hangul
      {0x3002, false, cjk},    {0xFF01, false, cjk},                                 // CJK full stop, full-width !
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fonts.FaceForChar(c.c, c.bold), c.expected) << std::hex << static_cast<unsigned>(c.c);
  }
}

TEST(FontLibraryTest, ReportsMissingAndBrokenFiles) {
  {
    FontLibrary fonts;
    // The temporary folder is fresh, so its "absent" child cannot exist.
    const FontLoadResult r = fonts.LoadFolder(FreshTempFolder("none") / "absent");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("does not exist"), std::string::npos) << r.error;
    EXPECT_TRUE(fonts.empty());
  }
  {
    const auto dir = FreshTempFolder("empty");
    FontLibrary fonts;
    const FontLoadResult r = fonts.LoadFolder(dir);
    EXPECT_FALSE(r.ok);
    // The message has to name the required file, so that a user can tell what to supply.
    EXPECT_NE(r.error.find("DejaVuSans.ttf"), std::string::npos) << r.error;
  }
  {
    const auto dir = FreshTempFolder("garbage");
    // The temporary stream is closed at the end of this statement, so the bytes are on disk before
    // LoadFolder reads them.
    std::ofstream(dir / "DejaVuSans.ttf", std::ios::binary) << "this is not a font at all, just some bytes";
    FontLibrary fonts;
    const FontLoadResult r = fonts.LoadFolder(dir);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("cannot load font"), std::string::npos) << r.error;
    // A failed load must not leave a half-loaded face behind.
    EXPECT_TRUE(fonts.empty());
  }
}

// A face read through a mapping of its file answers as the same bytes read into memory; files that
// cannot be mapped as a font are errors, never a crash.
TEST(FontLibraryTest, AMappedFileIsTheSameFaceAsItsBytes) {
  FT_Library library = nullptr;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  {
    // The enclosing block destroys both fonts before FT_Done_FreeType at the end of the test,
    // which would destroy their faces along with the library.
    const auto path = FontsFolder() / "wqy-microhei.ttc";
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    auto inMemory = Font::Load(library, bytes, 0, 0, error);
    // The third argument is the largest file size accepted, here 64 MiB.
    auto mapped = Font::LoadMapped(library, path, 64u << 20, 0, 1, error);
    ASSERT_TRUE(inMemory && mapped) << error;
    EXPECT_EQ(mapped->familyName(), inMemory->familyName());
    EXPECT_EQ(mapped->unitsPerEm(), inMemory->unitsPerEm());
    EXPECT_FLOAT_EQ(mapped->Metrics(32).ascender, inMemory->Metrics(32).ascender);
    // The two faces only have to agree on each character, whether the font contains it or not.
    for (char32_t c : {U'A', U'猎', U'\u3042', U'\U0001F600'}) {
      EXPECT_EQ(mapped->HasGlyph(c), inMemory->HasGlyph(c)) << static_cast<unsigned>(c);
    }
  }
  const auto dir = FreshTempFolder("unmappable");
  std::ofstream(dir / "empty.ttf", std::ios::binary);
  // 2048 bytes that are not a font: too large under a limit of 1024, but small enough under 1 MiB
  // to get as far as FreeType.
  std::ofstream(dir / "big.ttf", std::ios::binary) << std::string(2048, 'x');
  struct Case {
    std::filesystem::path path;
    std::uint64_t limit;
    const char* error;
  };
  // Each case gets one stage further than the one before: opening, file type, emptiness, size
  // limit and finally parsing. The big file appears twice, and only the limit decides which error
  // it gives.
  const Case cases[] = {
      {dir / "absent.ttf", 1u << 20, "cannot open"},
      {dir, 1u << 20, "not a readable file"},
      {dir / "empty.ttf", 1u << 20, "empty font file"},
      {dir / "big.ttf", 1024, "too large"},
      {dir / "big.ttf", 1u << 20, "FreeType cannot open"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(Font::LoadMapped(library, c.path, c.limit, 0, 0, error), nullptr) << c.path;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.path << ": " << error;
  }
  // Must come last, since every load above uses this library.
  FT_Done_FreeType(library);
}

TEST(FontLibraryTest, MissingOptionalFacesAreWarningsAndTextFallsBack) {
  const auto dir = FreshTempFolder("primaryonly");
  std::filesystem::copy_file(FontsFolder() / "DejaVuSans.ttf", dir / "DejaVuSans.ttf");
  // The CJK file exists but cannot be parsed, while the bold file is absent altogether. Both count
  // as missing optional faces.
  std::ofstream(dir / "wqy-microhei.ttc", std::ios::binary) << "broken";
  FontLibrary fonts;
  const FontLoadResult r = fonts.LoadFolder(dir);
  ASSERT_TRUE(r.ok) << r.error;
  // The order matters to the checks below: the bold face is reported first, then the CJK file.
  ASSERT_EQ(r.warnings.size(), 2u);
  EXPECT_NE(r.warnings[0].find("bold"), std::string::npos) << r.warnings[0];
  EXPECT_NE(r.warnings[1].find("wqy-microhei.ttc"), std::string::npos) << r.warnings[1];

  // Without a CJK family Chinese comes out as missing glyphs of the primary face, and nothing breaks.
  TextShaper shaper(fonts);
  ShapeOptions options;
  options.pixelSize = 20.0f;
  // Asks for bold although no bold face was loaded, so the text has to fall back to the regular
  // one.
  options.bold = true;
  const ShapedText shaped = shaper.Shape("Hi 猎人", options);
  EXPECT_EQ(shaped.missingGlyphs, 2);
  // The Latin letters and the two missing glyphs share the one face that was loaded.
  EXPECT_EQ(shaped.FontsUsed().size(), 1u);
}

TEST(FontLibraryTest, AnEmptyLibraryShapesEverythingAsMissing) {
  FontLibrary fonts;
  EXPECT_EQ(fonts.FaceFor(FontRole::Primary, false), nullptr);
  EXPECT_EQ(fonts.FaceForChar(U'A', false), nullptr);
  EXPECT_EQ(fonts.GetFont(0), nullptr);
  TextShaper shaper(fonts);
  const ShapedText shaped = shaper.Shape("abc", {});
  // Each of the three letters counts as missing. Unlike in the test above, there is no primary
  // face to supply a replacement glyph, so the glyph list stays empty.
  EXPECT_EQ(shaped.missingGlyphs, 3);
  EXPECT_TRUE(shaped.glyphs.empty());
}

}  // namespace
}  // namespace engine
