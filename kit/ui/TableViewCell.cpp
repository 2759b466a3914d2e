/*
 * Builds one table row from two kinds of parts: labels and an optional selection background that
 * are child views, and a separator and accessory mark that are bare Qt widgets. Setters store
 * their state and then rerun layoutSubviews for geometry or applyStyle for colours, so both must
 * stay safe to repeat. Label frames count x from the leading edge in either direction, while the
 * bare widgets work out their own mirrored x. Selection state feeds both the background view's
 * visibility and the grey fill.
 */
#include "kit/ui/TableViewCell.h"

#include "kit/qt/Convert.h"
#include "kit/qt/TextDirection.h"
#include "kit/ui/Font.h"
#include "kit/ui/Label.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace kit {
namespace {

// The platform's cell metrics: labels start 15 points from the leading edge; the subtitle style stacks a
// 17-point text line over a 12-point detail line.
constexpr double leadingInset = 15;
// The two line boxes total 36 points, so a 44-point subtitle row keeps 4 points free above and
// below them.
constexpr double textLineHeight = 21;
constexpr double subtitleLineHeight = 15;
constexpr double value2TextWidth = 91;
// Also separates the text from the detail in the Value1 style.
constexpr double value2Gap = 6;
// The accessory's box at the trailing edge.
constexpr double accessoryWidth = 30;

Color detailGrayColor()
{
    return { 142.0 / 255, 142.0 / 255, 147.0 / 255, 1 };
}

Color selectedGrayColor()
{
    return { 217.0 / 255, 217.0 / 255, 217.0 / 255, 1 };
}

// Measures with the label's current font, which must not be null. Missing text counts as empty,
// and rounding up keeps a fractional width from cutting off the last glyph.
double textWidth(const Label& label)
{
    QFontMetricsF metrics(qt::toQFont(*label.font()));
    return std::ceil(metrics.horizontalAdvance(qt::toQString(label.text().value_or(""))));
}

} // namespace

TableViewCell::TableViewCell(TableViewCellStyle style, std::optional<std::string> reuseIdentifier)
    : View(Rect::make(0, 0, 320, 44))
    , m_style(style)
    , m_reuseIdentifier(std::move(reuseIdentifier))
    , m_separatorColor { 200.0 / 255, 199.0 / 255, 204.0 / 255, 1 }
{
    m_separator = new QWidget(widget());
    m_separator->setAutoFillBackground(true);
    // Clicks on the line reach the cell beneath it.
    m_separator->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto text = std::make_unique<Label>();
    // Stays null in the default style, so the switch below must not touch it in that case.
    auto detail = style == TableViewCellStyle::Default ? nullptr : std::make_unique<Label>();
    switch (style) {
    case TableViewCellStyle::Default:
        break;
    case TableViewCellStyle::Value1:
        detail->setTextColor(detailGrayColor());
        break;
    case TableViewCellStyle::Value2:
        text->setFont(Font::boldSystemFontOfSize(15));
        text->setTextColor(Color::systemBlueColor());
        detail->setFont(Font::systemFontOfSize(15));
        break;
    case TableViewCellStyle::Subtitle:
        detail->setFont(Font::systemFontOfSize(12));
        break;
    }
    m_textLabel = addSubview(std::move(text));
    if (detail)
        m_detailTextLabel = addSubview(std::move(detail));
    setBackgroundColor(Color::whiteColor());
    // Runs last because layout dereferences the text label and, outside the default style, the
    // detail label.
    layoutSubviews();
}

// The separator and the accessory need no delete here: Qt destroys them as children of the cell's
// widget.
TableViewCell::~TableViewCell() = default;

void TableViewCell::setSelectedBackgroundView(std::unique_ptr<View> view)
{
    if (m_selectedBackgroundView)
        m_selectedBackgroundView->removeFromSuperview();
    m_selectedBackgroundView = nullptr;
    if (view) {
        m_selectedBackgroundView = addSubview(std::move(view));
        m_selectedBackgroundView->setFrame(bounds());
        m_selectedBackgroundView->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
        // Behind the labels and the separator, whenever it was added.
        m_selectedBackgroundView->widget()->lower();
    }
    // Reapplies the current selection, so a new view starts hidden or shown correctly and a
    // removed one gives way to the grey fill.
    setSelected(m_selected, false);
}

// The second argument is ignored, so the change is immediate. The flag is stored first because
// isHighlightedForSelection reads it.
void TableViewCell::setSelected(bool selected, bool)
{
    m_selected = selected;
    if (m_selectedBackgroundView)
        m_selectedBackgroundView->setHidden(!isHighlightedForSelection());
    applyStyle();
}

// Rerunning setSelected updates a row that is already selected. Every style except None gives the
// same highlight.
void TableViewCell::setSelectionStyle(TableViewCellSelectionStyle style)
{
    m_selectionStyle = style;
    setSelected(m_selected, false);
}

void TableViewCell::setAccessoryType(TableViewCellAccessoryType type)
{
    m_accessoryType = type;
    // The mark is created on the first call, even for None, and reused afterwards. It is always a
    // QLabel, which the casts here and in placeAccessory rely on.
    if (!m_accessory) {
        auto* mark = new QLabel(widget());
        mark->setAlignment(Qt::AlignCenter);
        mark->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_accessory = mark;
    }
    // The mark's font and colour follow its type only; its text and place follow the direction too.
    bool chevron = type == TableViewCellAccessoryType::DisclosureIndicator;
    auto* mark = static_cast<QLabel*>(m_accessory);
    mark->setFont(qt::toQFont(*Font::systemFontOfSize(chevron ? 26 : 18)));
    QColor colour
        = qt::toQColor(chevron ? Color { 199.0 / 255, 199.0 / 255, 204.0 / 255, 1 } : Color::systemBlueColor());
    mark->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colour.name()));
    // The labels' room depends on the mark: a 320-point row offers them 290 points without one and
    // 260 with one.
    layoutSubviews();
}

// Only the selection is reset. Texts, accessory and selection style carry over from the previous
// row until they are set again.
void TableViewCell::prepareForReuse()
{
    setSelected(false, false);
}

void TableViewCell::layoutSubviews()
{
    double width = frame().width();
    double height = frame().height();
    bool rightToLeft = effectiveUserInterfaceLayoutDirection() == UserInterfaceLayoutDirection::RightToLeft;
    bool hasAccessory = m_accessoryType != TableViewCellAccessoryType::None;
    double available = std::max(0.0, width - 2 * leadingInset - (hasAccessory ? accessoryWidth : 0));
    placeAccessory(rightToLeft);
    switch (m_style) {
    case TableViewCellStyle::Default:
        m_textLabel->setFrame(Rect::make(leadingInset, 0, available, height));
        break;
    case TableViewCellStyle::Value1: {
        // The detail sits at the trailing edge at its own width (at most half the row); the text takes the rest.
        double detailWidth = std::min(textWidth(*m_detailTextLabel), available / 2);
        m_detailTextLabel->setTextAlignment(rightToLeft ? TextAlignment::Left : TextAlignment::Right);
        m_detailTextLabel->setFrame(Rect::make(leadingInset + available - detailWidth, 0, detailWidth, height));
        m_textLabel->setFrame(Rect::make(leadingInset, 0, std::max(0.0, available - detailWidth - value2Gap), height));
        break;
    }
    case TableViewCellStyle::Value2: {
        double textBox = std::min(value2TextWidth, available);
        m_textLabel->setTextAlignment(rightToLeft ? TextAlignment::Left : TextAlignment::Right);
        m_textLabel->setFrame(Rect::make(leadingInset, 0, textBox, height));
        // With 290 points available, the detail starts at 15 + 91 + 6 = 112 and is 193 wide. In a
        // very narrow row the width stops at zero.
        double detailX = leadingInset + textBox + value2Gap;
        m_detailTextLabel->setFrame(Rect::make(detailX, 0, std::max(0.0, leadingInset + available - detailX), height));
        break;
    }
    case TableViewCellStyle::Subtitle: {
        // A row shorter than 36 points starts at the top and lets the detail line run past the
        // bottom.
        double top = std::max(0.0, (height - textLineHeight - subtitleLineHeight) / 2);
        m_textLabel->setFrame(Rect::make(leadingInset, top, available, textLineHeight));
        m_detailTextLabel->setFrame(Rect::make(leadingInset, top + textLineHeight, available, subtitleLineHeight));
        break;
    }
    }
    // Labels redraw their alignment for the cell's direction even when their frames stay.
    m_textLabel->setNeedsLayout();
    if (m_detailTextLabel)
        m_detailTextLabel->setNeedsLayout();
    placeSeparator();
}

// The chevron points away from the leading edge: right in a left-to-right cell, left in a right-to-left one.
void TableViewCell::placeAccessory(bool rightToLeft)
{
    // The constructor lays the cell out before any mark exists.
    if (!m_accessory)
        return;
    auto* mark = static_cast<QLabel*>(m_accessory);
    QString text;
    switch (m_accessoryType) {
    case TableViewCellAccessoryType::None:
        break;
    case TableViewCellAccessoryType::DisclosureIndicator:
        text = rightToLeft ? QStringLiteral("\u2039") : QStringLiteral("\u203a");
        break;
    case TableViewCellAccessoryType::DetailDisclosureButton:
        text = QStringLiteral("\u24d8");
        break;
    case TableViewCellAccessoryType::Checkmark:
        text = QStringLiteral("\u2713");
        break;
    }
    mark->setText(text);
    double width = frame().width();
    // At width 320 the mark starts at 282.5, just past the labels' end at 275. Right to left it
    // starts at 7.5.
    double x = rightToLeft ? leadingInset / 2 : width - leadingInset / 2 - accessoryWidth;
    mark->setGeometry(qRound(x), 0, qRound(accessoryWidth), qRound(frame().height()));
    mark->setVisible(m_accessoryType != TableViewCellAccessoryType::None);
    mark->raise();
}

void TableViewCell::applyStyle()
{
    // The base goes first so that the grey is laid over its result. Nothing below takes the grey
    // away again, so the unselected look is left to the base.
    View::applyStyle();
    if (isHighlightedForSelection() && !m_selectedBackgroundView) {
        QPalette palette = widget()->palette();
        palette.setColor(QPalette::Window, qt::toQColor(selectedGrayColor()));
        widget()->setPalette(palette);
        widget()->setAutoFillBackground(true);
    }
    if (m_separator) {
        QPalette palette = m_separator->palette();
        palette.setColor(QPalette::Window, qt::toQColor(m_separatorColor));
        m_separator->setPalette(palette);
        m_separator->setVisible(m_separatorColor.alpha > 0);
        placeSeparator();
    }
}

void TableViewCell::setSeparatorColor(const Color& color)
{
    // Setting the same colour again costs no restyling.
    if (m_separatorColor == color)
        return;
    m_separatorColor = color;
    applyStyle();
}

// A one-pixel line along the bottom, inset from the leading edge like the labels.
void TableViewCell::placeSeparator()
{
    if (!m_separator)
        return;
    int width = std::max(0, qRound(frame().width() - leadingInset));
    int x = effectiveUserInterfaceLayoutDirection() == UserInterfaceLayoutDirection::RightToLeft ? 0
                                                                                                 : qRound(leadingInset);
    m_separator->setGeometry(x, std::max(0, qRound(frame().height()) - 1), width, 1);
}

} // namespace kit
