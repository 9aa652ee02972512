#pragma once
#include <memory>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/text/TextLayout.h"

namespace engine {

enum class FontStyle { Normal = 0, Bold = 1 };

// Text laid out in the rectangle with the shared fonts (shaping, bidirectional text and font
// fallback come from the text module): size in canvas units, one of nine alignments, wrapping or
// overflowing horizontally, truncating or overflowing vertically, line spacing and best fit.
// Glyphs are rasterised at the canvas's pixel scale, so text stays sharp on any screen.
class Text final : public Graphic, public ILayoutElement {
 public:
  Text();
  void Reflect(Reflector& r) override;

  [[nodiscard]] const std::string& text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }

  FontStyle fontStyle = FontStyle::Normal;
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  float lineSpacing = 1.0f;
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;
  // BCP 47 tag for language-specific glyph forms; empty picks one from each run's script.
  std::string language;

  // Size of the text unwrapped / wrapped to the current width, in canvas units.
  [[nodiscard]] float minWidth() const override { return 0.0f; }
  [[nodiscard]] float minHeight() const override { return 0.0f; }
  [[nodiscard]] float preferredWidth() const override;
  [[nodiscard]] float preferredHeight() const override;

  // The layout for the current rectangle, in pixels at the canvas scale (null without fonts).
  [[nodiscard]] std::shared_ptr<const TextLayoutResult> GetLayout() const;
  // Where a caret before byte `offset` of the text stands, in local space: x, and the baseline's y.
  [[nodiscard]] Vector2 CaretLocalPosition(size_t offset) const;
  [[nodiscard]] float pixelScale() const;

  void OnPopulateMesh(UiMesh& mesh, const Rect& rect, float pixelsPerUnit) override;

 private:
  [[nodiscard]] TextSettings SettingsFor(const Rect& rect, float scale) const;
  [[nodiscard]] Rect currentRect() const;

  std::string text_;
};

}  // namespace engine
