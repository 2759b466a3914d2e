#include "kit/ui/Label.h"

#include "kit/qt/Convert.h"
#include "kit/qt/TextDirection.h"
#include "kit/ui/Font.h"

#include <QFontMetricsF>
#include <QLabel>

#include <algorithm>

namespace kit {

namespace {

// The text cut at its logical end with an ellipsis so that it fits the width: Qt's right elision cuts the
// logical end in either direction. Its estimate can come out a little wide once the cut text is shaped again
// (a joiner keeps a cut Arabic letter in its joining form), so the room is narrowed by the excess, a few
// times at most.
QString truncatedAtTheEnd(const QString& text, const QFontMetricsF& metrics, double width)
{
    double room = width;
    QString truncated = metrics.elidedText(text, Qt::ElideRight, room);
    for (int attempt = 0; attempt < 4; ++attempt) {
        double excess = metrics.horizontalAdvance(truncated) - width;
        if (excess <= 0)
            break;
        room -= std::max(1.0, excess);
        truncated = metrics.elidedText(text, Qt::ElideRight, std::max(0.0, room));
    }
    return truncated;
}

} // namespace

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

double Label::smallestPointSize() const
{
    double size = m_font->pointSize();
    double scale = m_minimumScaleFactor > 0 ? m_minimumScaleFactor : zeroFactorScale;
    return std::min(size, std::max(size * scale, minimumFontSize));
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
    label->setWordWrap(m_numberOfLines != 1);

    double size = m_font->pointSize();
    double width = frame().width();
    if (m_numberOfLines == 1 && width > 0) {
        auto metrics = [&](double pointSize) { return QFontMetricsF(qt::toQFont(*m_font->fontWithSize(pointSize))); };
        if (m_adjustsFontSizeToFitWidth) {
            double smallest = smallestPointSize();
            while (size > smallest && metrics(size).horizontalAdvance(text) > width)
                size = std::max(smallest, size - 0.5);
        }
        if (QFontMetricsF shown = metrics(size); shown.horizontalAdvance(text) > width)
            text = truncatedAtTheEnd(text, shown, width);
    }
    m_displayedPointSize = size;
    label->setText(text);
    label->setFont(qt::toQFont(*m_font->fontWithSize(size)));

    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, qt::toQColor(m_textColor));
    label->setPalette(palette);

    bool viewRightToLeft = effectiveUserInterfaceLayoutDirection() == UserInterfaceLayoutDirection::RightToLeft;
    label->setAlignment(qt::horizontalAlignment(static_cast<int>(m_alignment), viewRightToLeft) | Qt::AlignVCenter);
}

} // namespace kit
