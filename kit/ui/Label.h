#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/ui/Color.h"
#include "kit/ui/View.h"

namespace kit {

class Font;

// The platform's text alignment values.
enum class TextAlignment : int { Left = 0, Center = 1, Right = 2, Justified = 3, Natural = 4 };

// A line (or lines) of read-only text.
//
// A one-line label whose text is wider than the label is truncated at the text's end: the tail is cut and
// an ellipsis ends the line, at its end in the text's reading direction (its left end for right-to-left
// text). With adjustsFontSizeToFitWidth the text is first drawn smaller, at the largest size in half-point
// steps that fits, but never below the floor: the font's size times minimumScaleFactor, or times
// `zeroFactorScale` when that factor is 0 (its default, which on the platform also shrinks only to a
// minimum effective size, not to nothing), and never below `minimumFontSize` unless the font itself is
// smaller. Text that does not fit at the floor is drawn at the floor and truncated.
class Label : public View {
public:
    static constexpr double zeroFactorScale = 0.5;
    static constexpr double minimumFontSize = 9;

    Label();
    explicit Label(const Rect& frame);

    const std::optional<std::string>& text() const { return m_text; }
    void setText(std::optional<std::string> text);
    std::shared_ptr<Font> font() const { return m_font; }
    void setFont(std::shared_ptr<Font> font);
    Color textColor() const { return m_textColor; }
    void setTextColor(Color color);
    TextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(TextAlignment alignment);
    int numberOfLines() const { return m_numberOfLines; }
    void setNumberOfLines(int lines);
    // Shrinks the font so that the text fits the label's width, down to the floor above.
    bool adjustsFontSizeToFitWidth() const { return m_adjustsFontSizeToFitWidth; }
    void setAdjustsFontSizeToFitWidth(bool adjusts);
    double minimumScaleFactor() const { return m_minimumScaleFactor; }
    void setMinimumScaleFactor(double factor);
    // The point size the text is drawn at now (smaller than the font's when it was shrunk to fit).
    double displayedPointSize() const;
    // The smallest point size that shrinking to fit may reach for the current font and factor.
    double smallestPointSize() const;

    void layoutSubviews() override;

protected:
    void applyStyle() override;

private:
    void refresh();
    std::optional<std::string> m_text;
    std::shared_ptr<Font> m_font;
    Color m_textColor = Color::blackColor();
    TextAlignment m_alignment = TextAlignment::Natural;
    int m_numberOfLines = 1;
    bool m_adjustsFontSizeToFitWidth = false;
    double m_minimumScaleFactor = 0;
    double m_displayedPointSize = 17;
};

} // namespace kit
