#pragma once

#include <memory>
#include <string>

#include "kit/ui/Color.h"
#include "kit/ui/Label.h"
#include "kit/ui/View.h"

namespace kit {

class Font;

// Scrollable multi-line text, editable and selectable unless told otherwise. Each paragraph reads in the
// direction of its first strong character, so Kurdish and English paragraphs can share one view.
class TextView : public View {
public:
    TextView();
    explicit TextView(const Rect& frame);

    // The text as set, byte for byte, or as the user edited it.
    std::string text() const;
    void setText(const std::string& text);
    // Never null: without a font of its own the view uses the system font of 12 points.
    std::shared_ptr<Font> font() const { return m_font; }
    void setFont(std::shared_ptr<Font> font);
    Color textColor() const { return m_textColor; }
    void setTextColor(Color color);
    TextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(TextAlignment alignment);
    // Not editable: read-only. Not selectable: no selection and no cursor, so no typing either.
    bool isEditable() const { return m_editable; }
    void setEditable(bool editable);
    bool isSelectable() const { return m_selectable; }
    void setSelectable(bool selectable);

    // The scroll position: the content's point at the view's top-left corner.
    Point contentOffset() const;
    // Moves at once also when animated; the flag is kept for lastContentOffsetAnimated().
    void setContentOffset(const Point& offset, bool animated);
    bool lastContentOffsetAnimated() const { return m_lastContentOffsetAnimated; }
    // The laid-out text's size at the view's width.
    Size contentSize() const;

    // User action: scrolls by the distance in points (positive goes down), within the content.
    void scrollBy(double dy);

    void layoutSubviews() override;

protected:
    void applyStyle() override;

private:
    void refreshFormat();
    void refreshInteraction();

    std::string m_text;
    std::shared_ptr<Font> m_font;
    Color m_textColor = Color::blackColor();
    TextAlignment m_alignment = TextAlignment::Natural;
    bool m_editable = true;
    bool m_selectable = true;
    bool m_lastContentOffsetAnimated = false;
};

} // namespace kit
