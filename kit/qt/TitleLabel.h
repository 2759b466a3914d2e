#pragma once

// The one-line titles of kit's bars and sheets. Included only by kit's .cpp files.

#include <QLabel>
#include <QString>

class QFontMetrics;

namespace kit::qt {

// The text as it fits in room pixels: the whole text, or its beginning and an ellipsis ("…", which the fonts'
// fallback draws whatever the text's own face has) when it does not fit. Whole characters are taken off the
// end, so the ellipsis stands at the end of the text in its direction: the left of a right-to-left title.
QString elidedAtEnd(const QString& text, const QFontMetrics& metrics, int room);

// A centred one-line title that keeps its beginning when it is wider than its place, where a centred QLabel
// would cut it at both sides. It asks a layout for no more room than an ellipsis, so a long title never
// widens its bar or pushes the bar's buttons off it; it shows as much as its place holds.
class TitleLabel final : public QLabel {
public:
    explicit TitleLabel(const QString& text, QWidget* parent);

    // The whole title; text() is what is drawn.
    void setFullText(const QString& text);
    const QString& fullText() const { return m_full; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void fit();
    QString m_full;
};

} // namespace kit::qt
