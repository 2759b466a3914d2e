/*
 * Shortens a one-line title to its label's width. The label keeps the whole title in m_full and
 * gives QLabel only the part that fits; fit() derives that part again after a change of text,
 * width or font, so a label that grows gets its words back.
 */
#include "kit/qt/TitleLabel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QTextBoundaryFinder>

namespace kit::qt {

QString elidedAtEnd(const QString& text, const QFontMetrics& metrics, int room)
{
    if (metrics.horizontalAdvance(text) <= room)
        return text;
    const QString ellipsis(QChar(0x2026));
    // Whole characters (graphemes) are taken off the end until the rest and the ellipsis fit; spaces before
    // the ellipsis go too.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    graphemes.toEnd();
    // For "Title" the first candidate ends at 4, "Titl…", then 3, "Tit…". At 0 the loop stops and
    // the ellipsis is returned alone, even if it is wider than room.
    for (qsizetype end = graphemes.toPreviousBoundary(); end > 0; end = graphemes.toPreviousBoundary()) {
        QString kept = text.left(end);
        while (!kept.isEmpty() && kept.back().isSpace())
            kept.chop(1);
        QString candidate = kept + ellipsis;
        if (metrics.horizontalAdvance(candidate) <= room)
            return candidate;
    }
    return ellipsis;
}

TitleLabel::TitleLabel(const QString& text, QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
    setFullText(text);
}

void TitleLabel::setFullText(const QString& text)
{
    m_full = text;
    updateGeometry();
    fit();
}

QSize TitleLabel::sizeHint() const
{
    // Measured from m_full, not text(): otherwise a shortened title would ask for less room and
    // stay short.
    QFontMetrics metrics(font());
    return { metrics.horizontalAdvance(m_full) + 2, metrics.height() };
}

QSize TitleLabel::minimumSizeHint() const
{
    QFontMetrics metrics(font());
    return { metrics.horizontalAdvance(QString(QChar(0x2026))) + 2, metrics.height() };
}

void TitleLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    fit();
}

void TitleLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
        fit();
    }
}

// A label not yet given a place shows the whole title.
void TitleLabel::fit()
{
    QString shown = width() <= 0 ? m_full : elidedAtEnd(m_full, QFontMetrics(font()), width());
    if (shown != text())
        setText(shown);
}

} // namespace kit::qt
