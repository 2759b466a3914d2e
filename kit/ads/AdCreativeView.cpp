/*
 * Draws a named SVG creative through a private Qt widget, with a painted panel as the fallback.
 * The view turns the name into a path once, at construction, and the widget tries to load it
 * there. An empty path or an invalid file leaves the widget without a renderer, and that one
 * pointer decides both what paintEvent draws and what drawsCreativeFile reports.
 */
#include "kit/ads/AdCreativeView.h"

#include "kit/foundation/Bundle.h"
#include "kit/qt/Convert.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QWidget>

#include <filesystem>
#include <memory>

namespace kit {
namespace {

// Paints the SVG creative, or the fallback panel when there is none.
class CreativeWidget : public QWidget {
public:
    explicit CreativeWidget(const std::string& path)
    {
        if (!path.empty()) {
            auto renderer = std::make_unique<QSvgRenderer>(qt::toQString(path));
            if (renderer->isValid())
                m_renderer = std::move(renderer);
        }
    }

    bool hasRenderer() const { return m_renderer != nullptr; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QRectF area = rect();
        if (m_renderer) {
            QSizeF natural = m_renderer->defaultSize();
            // An SVG without a usable default size is stretched over the whole area.
            if (natural.isEmpty())
                natural = area.size();
            // A 320x50 creative in a 400x100 area becomes 400x62.5, and its top lands at 50 -
            // 31.25 = 18.75.
            QSizeF fitted = natural.scaled(area.size(), Qt::KeepAspectRatio);
            QRectF target(QPointF(area.center().x() - fitted.width() / 2, area.center().y() - fitted.height() / 2),
                fitted);
            m_renderer->render(&painter, target);
            return;
        }
        painter.fillRect(area, QColor(0xe9, 0xf1, 0xf7));
        QPen frame(QColor(0x1d, 0x4a, 0x6b));
        frame.setWidth(2);
        painter.setPen(frame);
        // The pen is 2 wide and centred on its line, so the inset of 1 keeps the whole frame
        // inside the widget.
        painter.drawRect(area.adjusted(1, 1, -1, -1));
        QFont font = painter.font();
        font.setBold(true);
        // A third of the height, held between 12 and 32: a height of 50 gives 16, a height of 480
        // gives 32.
        font.setPixelSize(std::max(12, std::min(32, height() / 3)));
        painter.setFont(font);
        painter.drawText(area, Qt::AlignCenter, QStringLiteral("Test Ad"));
    }

private:
    std::unique_ptr<QSvgRenderer> m_renderer;
};

} // namespace

// The base is built before the member, so creativePath reads the name before it is moved away.
AdCreativeView::AdCreativeView(const Rect& frame, std::string creativeName)
    : View(frame, new CreativeWidget(creativePath(creativeName)))
    , m_creativeName(std::move(creativeName))
{
    // A creative is a picture: taps go to the view beneath it.
    setUserInteractionEnabled(false);
}

bool AdCreativeView::drawsCreativeFile() const
{
    // The cast holds because the constructor always hands View a CreativeWidget.
    return static_cast<const CreativeWidget*>(widget())->hasRenderer();
}

std::string AdCreativeView::creativePath(const std::string& creativeName)
{
    // Bundle::pathForResource looks only at the bundle's top folder; the creatives live in "ads".
    std::string path = Bundle::mainBundle().resourcePath() + "/ads/" + creativeName + ".svg";
    std::error_code error;
    // A slash could lead out of the "ads" folder, so such names are refused. With the error code,
    // a failed file check counts as a missing file instead of throwing.
    if (creativeName.empty() || creativeName.find('/') != std::string::npos
        || !std::filesystem::is_regular_file(path, error))
        return {};
    return path;
}

} // namespace kit
