/*
 * Shows a top item's title and buttons, plus a back button for the item behind it. show() stores
 * both items and hooks their change handlers; a change leads to rebuild(), which makes new item
 * buttons and then calls applyStyle() and layoutSubviews() to colour and place them. Parts holds
 * the state that these steps share. A click may replace the buttons or destroy the bar, so button
 * deletion is deferred and the click code checks whether the bar still exists.
 */
#include "kit/ui/NavigationBar.h"

#include "kit/foundation/Bundle.h"
#include "kit/qt/Convert.h"
#include "kit/qt/TitleLabel.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/Font.h"
#include "kit/ui/NavigationItem.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QIcon>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPointer>
#include <QSvgRenderer>
#include <QToolButton>
#include <QWidget>

#include <algorithm>

namespace kit {
namespace {

constexpr double sideMargin = 8;
constexpr double itemSpacing = 8;
// Used when neither the bar nor appearance() gives a bar tint.
const Color defaultBarTint = { 247.0 / 255, 247.0 / 255, 247.0 / 255, 1 };

// An icon of the bundle drawn in the bar's tint; empty when the bundle has no such icon.
QPixmap tintedIcon(const std::string& name, const QColor& tint)
{
    // The name is pasted into a path below the icons folder, so one with a slash or two dots in a
    // row gives no icon.
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos)
        return {};
    QString path = qt::toQString(Bundle::mainBundle().resourcePath() + "/icons/" + name + ".svg");
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return {};
    // 44 device pixels at ratio 2 make 22 logical units, which is why the drawing below and the
    // icon size in applyStyle() use 22.
    QPixmap pixmap(44, 44);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(0, 0, 22, 22));
    // SourceIn keeps the alpha of the icon just drawn and replaces its colour, so the fill tints
    // the shape and leaves the background clear.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRectF(0, 0, 22, 22), tint);
    return pixmap;
}

// The back button: a chevron drawn in the tint, pointing toward the leading edge (left in a left-to-right bar,
// right in a right-to-left one), and the back title beside it. The button draws both itself: a text glyph
// would be mirrored by the text's own direction, and Qt's styles may mirror an icon in a right-to-left widget.
class BackButton final : public QToolButton {
public:
    explicit BackButton(QWidget* parent)
        : QToolButton(parent)
    {
    }

    void setPointsRight(bool pointsRight)
    {
        m_pointsRight = pointsRight;
        update();
    }
    bool pointsRight() const { return m_pointsRight; }

    QSize sizeHint() const override
    {
        // A 60-wide title gives 13 + (60 + 5) + 2 = 80; without a title the gap goes too and the
        // width is 15. The height is at least 22 + 4 = 26.
        QFontMetrics metrics(font());
        int textWidth = text().isEmpty() ? 0 : metrics.horizontalAdvance(text()) + chevronGap;
        return { chevronWidth + textWidth + 2, std::max(chevronHeight, metrics.height()) + 4 };
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor tint = palette().color(QPalette::ButtonText);
        // A pressed button fades to 40% of the tint's own alpha.
        if (isDown())
            tint.setAlphaF(tint.alphaF() * 0.4f);
        QPen pen(tint, 3);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        // The chevron sits at the leading side, where the button starts.
        double left = m_pointsRight ? width() - 1 - chevronWidth : 1;
        double top = (height() - chevronHeight) / 2.0;
        // In an 80-wide button pointing right, left is 80 - 1 - 13 = 66, the tip is at 76.5 and
        // the tails at 68.5. Pointing left, they are at 3.5 and 11.5. The 2.5 inset leaves room
        // for the round ends of the 3-wide pen.
        double tip = m_pointsRight ? left + chevronWidth - 2.5 : left + 2.5;
        double tail = m_pointsRight ? left + 2.5 : left + chevronWidth - 2.5;
        painter.drawPolyline(QPolygonF({ QPointF(tail, top + 2.5), QPointF(tip, top + chevronHeight / 2.0),
            QPointF(tail, top + chevronHeight - 2.5) }));
        QRect textArea = rect().adjusted(m_pointsRight ? 0 : chevronWidth + chevronGap + 1, 0,
            m_pointsRight ? -(chevronWidth + chevronGap + 1) : 0, 0);
        painter.setPen(tint);
        painter.setFont(font());
        // AlignAbsolute stops Qt from swapping left and right by layout direction; m_pointsRight
        // has already chosen the side.
        painter.drawText(textArea,
            Qt::AlignVCenter | (m_pointsRight ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute, text());
    }

private:
    static constexpr int chevronWidth = 13;
    static constexpr int chevronHeight = 22;
    static constexpr int chevronGap = 5;
    bool m_pointsRight = false;
};

} // namespace

struct NavigationBar::Parts {
    qt::TitleLabel* title = nullptr;
    BackButton* back = nullptr;
    std::function<void()> backAction;
    // The button whose click is being handled: the click may close the screen and with it this bar.
    QPointer<QAbstractButton> clicking;
    // Expires with Parts, which tells whileClicking() that the bar has gone.
    std::shared_ptr<char> alive = std::make_shared<char>();
    // Neither item is owned: the destroy handlers set in show() clear these pointers.
    NavigationItem* item = nullptr;
    NavigationItem* backItem = nullptr;
    std::shared_ptr<BarButtonItem> watchedBackButton; // the back item's own item, whose title the bar shows
    // Empty means no back button; rebuild() sets it when there is a back item.
    std::optional<std::string> backTitle;
    // Each entry shares ownership of its item, while the button is a child of the bar's widget.
    // rebuild() skips null items, so `first` can be dereferenced.
    std::vector<std::pair<std::shared_ptr<BarButtonItem>, QToolButton*>> left;
    std::vector<std::pair<std::shared_ptr<BarButtonItem>, QToolButton*>> right;
};

namespace {

// Runs a button's action, noting the button while it runs; the bar may be gone once it returns.
template<typename Parts>
void whileClicking(Parts& parts, QAbstractButton* button, const std::function<void()>& action)
{
    // Taken before the action runs, because afterwards `parts` may be a dangling reference and
    // cannot be asked.
    std::weak_ptr<char> bar = parts.alive;
    parts.clicking = button;
    action();
    if (!bar.expired())
        parts.clicking = nullptr;
}

} // namespace

// One set of defaults shared by the bars. They are read whenever a bar styles itself, so a change
// here reaches an existing bar at its next applyStyle().
NavigationBar::Appearance& NavigationBar::appearance()
{
    static Appearance proxy;
    return proxy;
}

NavigationBar::NavigationBar()
    : m_parts(std::make_unique<Parts>())
{
    m_parts->title = new qt::TitleLabel(QString(), widget());
    m_parts->back = new BackButton(widget());
    m_parts->back->setAutoRaise(true);
    m_parts->back->hide();
    QObject::connect(m_parts->back, &QToolButton::clicked,
        [this] { whileClicking(*m_parts, m_parts->back, [this] { tapBackButton(); }); });
    widget()->setAutoFillBackground(true);
    // Has to follow the creation of the title and the back button, which it dereferences.
    applyStyle();
}

NavigationBar::~NavigationBar()
{
    // A bar closed by a click on one of its buttons leaves that button to finish the click; it is deleted after.
    if (QAbstractButton* clicked = m_parts->clicking) {
        clicked->hide();
        // Without a parent the button is no longer deleted together with the bar's widget in the
        // middle of its own click.
        clicked->setParent(nullptr);
        clicked->deleteLater();
    }
    // The items can outlive the bar and their handlers capture `this`, so the hooks on navigation
    // items and button items are all cleared here.
    for (NavigationItem* shown : { m_parts->item, m_parts->backItem }) {
        if (shown) {
            shown->setChangeHandler({});
            shown->setDestroyHandler({});
        }
    }
    if (m_parts->watchedBackButton)
        m_parts->watchedBackButton->setChangeHandler({});
    for (auto* side : { &m_parts->left, &m_parts->right }) {
        for (auto& entry : *side)
            entry.first->setChangeHandler({});
    }
}

Color NavigationBar::barTintColor() const
{
    return m_barTintColor.value_or(appearance().barTintColor.value_or(defaultBarTint));
}

void NavigationBar::setBarTintColor(std::optional<Color> color)
{
    m_barTintColor = color;
    applyStyle();
}

Color NavigationBar::effectiveTintColor() const
{
    // An item's own tint still overrides this colour in applyStyle().
    if (auto own = tintColor())
        return *own;
    return appearance().tintColor.value_or(Color::systemBlueColor());
}

TextAttributes NavigationBar::titleTextAttributes() const
{
    // The set is chosen whole, not merged: if the bar's own attributes lack a font, applyStyle()
    // uses the bold system font, even when the appearance names another.
    return m_titleTextAttributes.value_or(appearance().titleTextAttributes.value_or(TextAttributes {}));
}

void NavigationBar::setTitleTextAttributes(std::optional<TextAttributes> attributes)
{
    m_titleTextAttributes = std::move(attributes);
    applyStyle();
}

void NavigationBar::show(NavigationItem* topItem, NavigationItem* backItem, std::function<void()> backAction)
{
    // Only items leaving the bar are unhooked. One that moves from top to back, as when a screen
    // is pushed, gets its new handlers below.
    for (NavigationItem* shown : { m_parts->item, m_parts->backItem }) {
        if (shown && shown != topItem && shown != backItem) {
            shown->setChangeHandler({});
            shown->setDestroyHandler({});
        }
    }
    m_parts->item = topItem;
    m_parts->backItem = backItem;
    m_parts->backAction = std::move(backAction);
    // The screens own the items: the bar follows their changes and forgets an item that goes away.
    if (topItem) {
        topItem->setChangeHandler([this] { rebuild(); });
        // Clears the pointer without a rebuild, so later styling and layout find an empty title.
        // The back action is dropped too if there is no back item.
        topItem->setDestroyHandler([this] {
            m_parts->item = nullptr;
            if (m_parts->backItem == nullptr)
                m_parts->backAction = nullptr;
        });
    }
    if (backItem) {
        backItem->setChangeHandler([this] { rebuild(); });
        // The watched button item is shared and may survive its navigation item, so its hook to
        // this bar has to be cleared as well.
        backItem->setDestroyHandler([this] {
            m_parts->backItem = nullptr;
            if (m_parts->watchedBackButton) {
                m_parts->watchedBackButton->setChangeHandler({});
                m_parts->watchedBackButton.reset();
            }
        });
    }
    rebuild();
}

NavigationItem* NavigationBar::topItem() const
{
    return m_parts->item;
}

NavigationItem* NavigationBar::backItem() const
{
    return m_parts->backItem;
}

// The order matters: the back title and the left entries must be current before layout, because
// isBackButtonShown() reads both.
void NavigationBar::rebuild()
{
    auto makeButtons = [this](const NavigationItem::Items& items, auto& out) {
        // An item's action may rebuild the bar from inside the click on its own button (a tap that pushes a
        // screen): the old buttons are hidden now and deleted once the click has finished.
        for (auto& [item, button] : out) {
            // Cleared before the loop below, which gives an item that stays on this side a fresh
            // handler.
            item->setChangeHandler({});
            button->hide();
            button->deleteLater();
        }
        out.clear();
        for (const auto& item : items) {
            if (!item)
                continue;
            auto* button = new QToolButton(widget());
            button->setAutoRaise(true);
            // The button does not keep the item alive. The lock does so for the length of the tap,
            // even if the tap makes the bar drop the item.
            std::weak_ptr<BarButtonItem> weak = item;
            QObject::connect(button, &QToolButton::clicked, [this, weak, button] {
                if (auto strong = weak.lock())
                    whileClicking(*m_parts, button, [&strong] { strong->tap(); });
            });
            // A change to a button item restyles and places the existing buttons again; no new
            // ones are made.
            item->setChangeHandler([this] {
                applyStyle();
                layoutSubviews();
            });
            out.emplace_back(item, button);
        }
    };
    NavigationItem* item = m_parts->item;
    m_parts->backTitle.reset();
    if (!m_parts->backItem && m_parts->watchedBackButton) {
        m_parts->watchedBackButton->setChangeHandler({});
        m_parts->watchedBackButton.reset();
    }
    if (NavigationItem* back = m_parts->backItem) {
        auto backButton = back->backBarButtonItem();
        // A new title on the back item shows at once.
        if (m_parts->watchedBackButton && m_parts->watchedBackButton != backButton)
            m_parts->watchedBackButton->setChangeHandler({});
        m_parts->watchedBackButton = backButton;
        if (backButton)
            backButton->setChangeHandler([this] { rebuild(); });
        // The back item's button title wins, then the item's own title, then a translated "Back".
        // A button title that is set but empty still counts, and leaves the chevron alone.
        if (backButton && backButton->title())
            m_parts->backTitle = backButton->title();
        else if (back->title())
            m_parts->backTitle = back->title();
        else
            m_parts->backTitle = qt::toStdString(QCoreApplication::translate("kit", "Back"));
    }
    makeButtons(item ? item->leftBarButtonItems() : NavigationItem::Items {}, m_parts->left);
    makeButtons(item ? item->rightBarButtonItems() : NavigationItem::Items {}, m_parts->right);
    applyStyle();
    layoutSubviews();
}

std::string NavigationBar::titleText() const
{
    return m_parts->item && m_parts->item->title() ? *m_parts->item->title() : std::string();
}

bool NavigationBar::isBackButtonShown() const
{
    NavigationItem* item = m_parts->item;
    if (!m_parts->backTitle || !item || item->hidesBackButton())
        return false;
    // Left items take the back button's place unless they supplement it.
    bool hasLeft = std::any_of(m_parts->left.begin(), m_parts->left.end(),
        [](const auto& entry) { return !entry.first->isHidden(); });
    return !hasLeft || item->leftItemsSupplementBackButton();
}

std::string NavigationBar::backButtonTitle() const
{
    return isBackButtonShown() ? *m_parts->backTitle : std::string();
}

void NavigationBar::tapBackButton()
{
    if (isBackButtonShown() && m_parts->backAction) {
        // Run from a copy, since the action may lead to show(), which replaces the stored
        // function, or to the end of the bar.
        auto action = m_parts->backAction;
        action();
    }
}

// A visible item without a title adds an empty string, so the count matches the visible buttons.
std::vector<std::string> NavigationBar::visibleLeftItemTitles() const
{
    std::vector<std::string> titles;
    for (const auto& [item, button] : m_parts->left) {
        if (!item->isHidden())
            titles.push_back(item->title().value_or(""));
    }
    return titles;
}

// In item order, which runs inward from the trailing edge: the first title belongs to the
// outermost button.
std::vector<std::string> NavigationBar::visibleRightItemTitles() const
{
    std::vector<std::string> titles;
    for (const auto& [item, button] : m_parts->right) {
        if (!item->isHidden())
            titles.push_back(item->title().value_or(""));
    }
    return titles;
}

void NavigationBar::applyStyle()
{
    View::applyStyle();
    QPalette palette = widget()->palette();
    palette.setColor(QPalette::Window, qt::toQColor(barTintColor()));
    widget()->setPalette(palette);
    widget()->setAutoFillBackground(true);

    TextAttributes attributes = titleTextAttributes();
    auto titleFont = attributes.font ? attributes.font : Font::boldSystemFontOfSize(17);
    m_parts->title->setFont(qt::toQFont(*titleFont));
    QPalette titlePalette = m_parts->title->palette();
    titlePalette.setColor(QPalette::WindowText, qt::toQColor(attributes.foregroundColor.value_or(Color::blackColor())));
    m_parts->title->setPalette(titlePalette);
    // A new font changes how much of the title fits, so the text is set again.
    showTitle();

    QFont itemFont = qt::toQFont(*Font::systemFontOfSize(17));
    // The back button passes a null item, so it takes the bar's tint and is always enabled.
    auto styleButton = [&](QToolButton* button, const BarButtonItem* item, const std::string& text) {
        button->setFont(itemFont);
        QColor tint = qt::toQColor(item && item->tintColor() ? *item->tintColor() : effectiveTintColor());
        bool enabled = !item || item->isEnabled();
        if (!enabled)
            tint.setAlphaF(0.35f);
        // An icon is used only for an item without text. The tint is painted into it, so the
        // disabled alpha has to be settled first. When the icon cannot be loaded, the button falls
        // back to its empty text.
        QPixmap icon = text.empty() && item && item->imageName() ? tintedIcon(*item->imageName(), tint) : QPixmap();
        button->setIcon(QIcon(icon));
        button->setIconSize(QSize(22, 22));
        button->setText(icon.isNull() ? qt::toQString(text) : QString());
        button->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
        QPalette buttonPalette = button->palette();
        buttonPalette.setColor(QPalette::ButtonText, tint);
        buttonPalette.setColor(QPalette::WindowText, tint);
        button->setPalette(buttonPalette);
        // HexArgb keeps the alpha that dims a disabled button; the default colour name would lose
        // it.
        button->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; color: %1; }")
                                  .arg(tint.name(QColor::HexArgb)));
        button->setEnabled(enabled);
    };
    bool rightToLeft = effectiveUserInterfaceLayoutDirection() == UserInterfaceLayoutDirection::RightToLeft;
    styleButton(m_parts->back, nullptr, m_parts->backTitle.value_or(""));
    m_parts->back->setPointsRight(rightToLeft);
    for (auto& [item, button] : m_parts->left)
        styleButton(button, item.get(), item->title().value_or(""));
    for (auto& [item, button] : m_parts->right)
        styleButton(button, item.get(), item->title().value_or(""));
}

void NavigationBar::layoutSubviews()
{
    double width = frame().width();
    double barHeight = frame().height();
    bool rightToLeft = effectiveUserInterfaceLayoutDirection() == UserInterfaceLayoutDirection::RightToLeft;
    // Places a part measured from the leading edge.
    auto place = [&](QWidget* part, double leading, double partWidth) {
        // In a 320-wide bar, a 60-wide part at leading 8 has x = 8, or 320 - 8 - 60 = 252 when
        // right-to-left.
        double x = rightToLeft ? width - leading - partWidth : leading;
        part->setGeometry(qRound(x), 0, qRound(partWidth), qRound(barHeight));
    };
    double leading = sideMargin;
    bool showBack = isBackButtonShown();
    m_parts->back->setVisible(showBack);
    if (showBack) {
        // The hint depends on the text and font that applyStyle() sets, so styling has to come
        // before layout.
        double w = m_parts->back->sizeHint().width();
        place(m_parts->back, leading, w);
        leading += w + itemSpacing;
    }
    for (auto& [item, button] : m_parts->left) {
        button->setVisible(!item->isHidden());
        if (item->isHidden())
            continue;
        double w = button->sizeHint().width();
        place(button, leading, w);
        leading += w + itemSpacing;
    }
    double trailing = sideMargin;
    for (auto& [item, button] : m_parts->right) {
        button->setVisible(!item->isHidden());
        if (item->isHidden())
            continue;
        double w = button->sizeHint().width();
        // Converted to a leading distance so that place() can mirror it: a 40-wide button in a
        // 320-wide bar gets 320 - 8 - 40 = 272, which right-to-left becomes x = 8.
        place(button, width - trailing - w, w);
        trailing += w + itemSpacing;
    }
    // The title is centred on the bar when it fits between the items, else in the space between them.
    double side = std::max(leading, trailing);
    // With leading 76 and trailing 56 in a 320-wide bar, side is 76 and the centred width 168. A
    // 150-wide title is centred there; a 200-wide one gets the uneven space of 320 - 76 - 56 =
    // 188. Both widths stop at 0 when the buttons fill the bar.
    double titleWidth = std::max(0.0, width - 2 * side);
    // Measured on the full title, because the label's text may already be cut.
    double fullWidth = QFontMetricsF(m_parts->title->font()).horizontalAdvance(qt::toQString(titleText()));
    if (titleWidth < fullWidth)
        place(m_parts->title, leading, std::max(0.0, width - leading - trailing));
    else
        place(m_parts->title, side, titleWidth);
    showTitle();
}

// A title wider than its place keeps its beginning and ends in an ellipsis, as every kit title does.
void NavigationBar::showTitle()
{
    m_parts->title->setFullText(qt::toQString(titleText()));
}

std::string NavigationBar::shownTitleText() const
{
    // What the label displays, possibly cut, whereas titleText() gives the item's full title.
    return qt::toStdString(m_parts->title->text());
}

void NavigationBar::didMoveToWindow()
{
    // Styled first, as in rebuild(), because the button widths follow from the style.
    applyStyle();
    layoutSubviews();
}

} // namespace kit
