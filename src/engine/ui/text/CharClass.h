#pragma once

namespace engine {

// Character classes the shaper and the line breaker need. Ranges, not a full Unicode database:
// HarfBuzz supplies scripts and FriBiDi the bidi classes; these cover font choice and line breaks.

// Characters the CJK font draws: Han, kana, Hangul, Bopomofo, CJK symbols and punctuation,
// enclosed and compatibility forms, full- and half-width forms.
[[nodiscard]] bool IsCjkFontChar(char32_t c);
// Characters a line may break before or after without a space (ideographs, kana, Hangul syllables).
[[nodiscard]] bool IsIdeographicBreakChar(char32_t c);
// Spaces a line may break after; they hang past the line's end instead of being measured.
[[nodiscard]] bool IsBreakSpace(char32_t c);
// Closing punctuation, small kana and marks that must not begin a line.
[[nodiscard]] bool IsProhibitedAtLineStart(char32_t c);
// Opening brackets and quotes that must not end a line.
[[nodiscard]] bool IsProhibitedAtLineEnd(char32_t c);
// Line feed, carriage return, line and paragraph separators.
[[nodiscard]] bool IsLineSeparator(char32_t c);

}  // namespace engine
