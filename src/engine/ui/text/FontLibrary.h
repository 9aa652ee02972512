#pragma once

#include "engine/ui/text/Font.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Which characters a family is preferred for. HarfBuzz does no fallback of its own, so the shaper
// picks a family per character: CJK characters go to the Cjk family, everything else to Primary,
// and a family that lacks a character hands it to the next family in load order that has it.
enum class FontRole { Primary, Cjk };

struct FontLoadResult final {
  bool ok = false;
  std::string error;                  // why loading failed (ok == false)
  std::vector<std::string> warnings;  // optional faces that were missing or unreadable (ok may be true)
  explicit operator bool() const { return ok; }
};

// Owns the FreeType library and every loaded face. Single-threaded: the UI thread shapes,
// lays out and rasterises.
class FontLibrary final {
 public:
  // The files of the shipped fallback chain inside the fonts folder.
  static constexpr const char* kPrimaryRegularFile = "DejaVuSans.ttf";
  static constexpr const char* kPrimaryBoldFile = "DejaVuSans-Bold.ttf";
  static constexpr const char* kCjkFile = "wqy-microhei.ttc";

  struct Family final {
    FontRole role = FontRole::Primary;
    FontId regular = 0;
    std::optional<FontId> bold;  // none: bold text emboldens the regular face
  };

  FontLibrary();
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // Loads the shipped chain from a folder such as assets/Fonts. Only the primary regular face is
  // required; a missing bold or CJK face is reported in warnings and text falls back around it.
  [[nodiscard]] FontLoadResult LoadFolder(const std::filesystem::path& folder);
  // Adds one family from font files (faceIndex selects the face of a collection). An empty bold
  // path means no bold design. A bold file that fails to load is a warning, not a failure.
  [[nodiscard]] FontLoadResult AddFamily(FontRole role, const std::filesystem::path& regular,
                                         const std::filesystem::path& bold = {}, int faceIndex = 0);

  [[nodiscard]] bool empty() const { return fonts_.empty(); }
  [[nodiscard]] std::size_t fontCount() const { return fonts_.size(); }
  // Null for an id this library never handed out.
  [[nodiscard]] const Font* GetFont(FontId id) const;
  [[nodiscard]] const std::vector<Family>& families() const { return families_; }
  // The face that draws text of this role (the bold face when asked and present); null when no family
  // of the role, or no font at all, is loaded. Without a Cjk family the primary family serves.
  [[nodiscard]] const Font* FaceFor(FontRole role, bool bold) const;
  // The face for one character: its role's family first, then the other families in load order; the
  // role's face when none has the character (it will shape to the missing glyph). Null if empty().
  [[nodiscard]] const Font* FaceForChar(char32_t codePoint, bool bold) const;
  // Changes whenever a face is added, so caches of shaped text know to drop their entries.
  [[nodiscard]] std::uint64_t generation() const { return generation_; }

  [[nodiscard]] FT_Library ftLibrary() const { return library_; }

 private:
  [[nodiscard]] std::unique_ptr<Font> LoadFile(const std::filesystem::path& path, int faceIndex, std::string& error);
  [[nodiscard]] const Family* FamilyFor(FontRole role) const;
  [[nodiscard]] const Font* FaceOf(const Family& family, bool bold) const;

  FT_Library library_ = nullptr;
  std::vector<std::unique_ptr<Font>> fonts_;
  std::vector<Family> families_;
  std::uint64_t generation_ = 0;
};

}  // namespace engine
