#include "kit/ui/Label.h"

#include "kit/qt/Convert.h"
#include "kit/qt/TextDirection.h"
#include "kit/ui/Font.h"

#include <QFontMetricsF>
#include <QLabel>

#include <algorithm>

namespace kit {

Label::Label()
    : Label(Rect {})
{
}

Label::Label(const Rect& frame)
    : View(frame, new QLabel)
    , m_font(Font::systemFontOfSize(17))
{
    auto* label = static_cast<QLabel*>(widget());
    label->setTextFormat(Qt::PlainText);
    refresh();
}

void Label::setText(std::optional<std::string> text)
{
    m_text = std::move(text);
    refresh();
}

void Label::setFont(std::shared_ptr<Font> font)
{
    m_font = font ? std::move(font) : Font::systemFontOfSize(17);
    refresh();
}

void Label::setTextColor(Color color)
{
    m_textColor = color;
    refresh();
}

void Label::setTextAlignment(TextAlignment alignment)
{
    m_alignment = alignment;
    refresh();
}

void Label::setNumberOfLines(int lines)
{
    m_numberOfLines = std::max(0, lines);
    refresh();
}

void Label::setAdjustsFontSizeToFitWidth(bool adjusts)
{
    m_adjustsFontSizeToFitWidth = adjusts;
    refresh();
}

void Label::setMinimumScaleFactor(double factor)
{
    m_minimumScaleFactor = std::clamp(factor, 0.0, 1.0);
    refresh();
}

double Label::displayedPointSize() const
{
    return m_displayedPointSize;
}

void Label::layoutSubviews()
{
    refresh();
}

void Label::applyStyle()
{
    View::applyStyle();
    refresh();
}

void Label::refresh()
{
    auto* label = static_cast<QLabel*>(widget());
    QString text = qt::toQString(m_text.value_or(""));
    label->setText(text);
    label->setWordWrap(m_numberOfLines != 1);

    double size = m_font->pointSize();
    if (m_adjustsFontSizeToFitWidth && m_numberOfLines == 1 && frame().width() > 0) {
        // Shrink in half-point steps until the line fits, not below the minimum scale (or 1 point).
        double smallest = std::max(1.0, m_font->pointSize() * m_minimumScaleFactor);
        while (size > smallest) {
            QFontMetricsF metrics(qt::toQFont(*m_font->fontWithSize(size)));
            if (metrics.horizontalAdvance(text) <= frame().width())
                break;
            size = std::max(smallest, size - 0.5);
        }
    }
    m_displayedPointSize = size;
    label->setFont(qt::toQFont(*m_font->fontWithSize(size)));

    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, qt::toQColor(m_textColor));
    label->setPalette(palette);

    bool viewRightToLeft = effectiveUserInterfaceLayoutDirection() == UserInterfaceLayoutDirection::RightToLeft;
    label->setAlignment(qt::horizontalAlignment(static_cast<int>(m_alignment), viewRightToLeft) | Qt::AlignVCenter);
}

} // namespace kit
