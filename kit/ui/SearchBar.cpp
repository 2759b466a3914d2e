/*
 * Joins a Qt line edit and a cancel button into a search bar and reports the user's editing to two
 * delegates, the controller's first. Real typing arrives through Qt's textEdited signal and
 * simulated typing through userChangedText; both end in textChangedByUser, so the delegates see no
 * difference. Text set by code skips that path. The bar keeps its own editing flag beside Qt's
 * focus, because focus also moves when windows change. Style changes go through applyStyle, which
 * ends with a layout.
 */
#include "kit/ui/SearchBar.h"

#include "kit/foundation/Log.h"
#include "kit/qt/Convert.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPalette>
#include <QToolButton>

#include <algorithm>
#include <functional>

namespace kit {
namespace {

// The platform's bar metrics: a 28-point field inset by 8 points, the cancel button beside it.
constexpr double margin = 8;
constexpr double fieldHeight = 28;
constexpr int cancelPadding = 8;

Color defaultBarColor()
{
    return { 201.0 / 255, 201.0 / 255, 206.0 / 255, 1 };
}

QToolButton* cancelButtonOf(QWidget* widget)
{
    // The cast is unchecked; it holds because the constructor stores a QToolButton in
    // m_cancelButton.
    return static_cast<QToolButton*>(widget);
}

} // namespace

// The text field: tells the bar when the user gives it focus or takes it away.
class SearchBar::Field : public QLineEdit {
public:
    explicit Field(QWidget* parent)
        : QLineEdit(parent)
    {
    }
    std::function<void()> focused;
    // The flag is true when the focus went to another window or a popup rather than to another
    // widget.
    std::function<void(bool windowChange)> lostFocus;

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        // Qt's own handling comes first, so the field is already in its focused state when the
        // bar's callback runs.
        QLineEdit::focusInEvent(event);
        // Qt hands a newly active window's focus to its first field: that is not the user starting to edit.
        bool userChoice = event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
        if (focused && userChoice)
            focused();
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        QLineEdit::focusOutEvent(event);
        if (lostFocus)
            lostFocus(event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason);
    }
};

SearchBar::Appearance& SearchBar::appearance()
{
    static Appearance proxy;
    return proxy;
}

SearchBar::SearchBar()
    : SearchBar(Rect::make(0, 0, 320, 44))
{
}

SearchBar::SearchBar(const Rect& frame)
    : View(frame)
{
    m_field = new Field(widget());
    m_field->setClearButtonEnabled(true);
    m_field->focused = [this] { fieldFocused(); };
    m_field->lostFocus = [this](bool windowChange) { fieldLostFocus(windowChange); };
    // textEdited comes from the user's own typing only, not from setText.
    QObject::connect(m_field, &QLineEdit::textEdited, m_field, [this] { textChangedByUser(); });

    auto* cancel = new QToolButton(widget());
    cancel->setToolButtonStyle(Qt::ToolButtonTextOnly);
    cancel->setAutoRaise(true);
    cancel->hide();
    QObject::connect(cancel, &QToolButton::clicked, cancel, [this] { tapCancelButton(); });
    m_cancelButton = cancel;
    applyStyle(); // lays the parts out too
}

SearchBar::~SearchBar()
{
    // The widgets' callbacks must not reach a bar that is going.
    m_field->focused = nullptr;
    m_field->lostFocus = nullptr;
    // The connections were made with the widget itself as context, so naming it as both sender and
    // receiver removes them. The widgets can still emit signals until the base class takes them
    // down, after this body.
    QObject::disconnect(m_field, nullptr, m_field, nullptr);
    QObject::disconnect(m_cancelButton, nullptr, m_cancelButton, nullptr);
}

std::string SearchBar::fieldText() const
{
    return qt::toStdString(m_field->text());
}

std::optional<std::string> SearchBar::text() const
{
    // The line edit cannot tell no text from empty text, so the difference lives in this flag.
    if (m_textAbsent)
        return std::nullopt;
    return fieldText();
}

void SearchBar::setText(std::optional<std::string> text)
{
    // Even none clears the flag: after setText with none, text() answers an empty string.
    m_textAbsent = false;
    m_field->setText(qt::toQString(text.value_or("")));
}

void SearchBar::setTextAbsentForTesting()
{
    m_field->clear();
    m_textAbsent = true;
}

void SearchBar::setPlaceholder(std::optional<std::string> placeholder)
{
    m_placeholder = std::move(placeholder);
    m_field->setPlaceholderText(qt::toQString(m_placeholder.value_or("")));
}

void SearchBar::setShowsCancelButton(bool shows)
{
    setShowsCancelButton(shows, false);
}

void SearchBar::setShowsCancelButton(bool shows, bool)
{
    m_showsCancelButton = shows;
    m_cancelButton->setVisible(shows);
    layoutSubviews();
}

void SearchBar::setValue(const std::string& value, const std::string& key)
{
    if (key == "_cancelButtonText") {
        m_cancelButtonTitle = value;
        applyStyle(); // lays the parts out too
        return;
    }
    NSLog("setValue:forKey: unknown key \"" + key + "\" on SearchBar; ignored");
}

Color SearchBar::barTintColor() const
{
    if (m_barTintColor)
        return *m_barTintColor;
    return appearance().barTintColor.value_or(defaultBarColor());
}

void SearchBar::setBarTintColor(std::optional<Color> color)
{
    m_barTintColor = color;
    applyStyle();
}

std::optional<Color> SearchBar::tintColor() const
{
    if (auto own = View::tintColor())
        return own;
    return appearance().tintColor;
}

void SearchBar::resignFirstResponder()
{
    // Cleared by hand, because a field that never got Qt's focus sends no focus-out event to do
    // it.
    m_editing = false;
    if (m_field->hasFocus())
        m_field->clearFocus();
}

void SearchBar::beginEditing()
{
    if (m_editing)
        return;
    // Must be set before setFocus, which can call back into this method through focusInEvent. The
    // check above then returns at once, and the delegates are told a single time.
    m_editing = true;
    m_field->setFocus(Qt::OtherFocusReason);
    if (m_controllerDelegate)
        m_controllerDelegate->searchBarTextDidBeginEditing(*this);
    // Read after the controller's call, so a delegate that the controller has just replaced or
    // removed is respected.
    if (m_delegate)
        m_delegate->searchBarTextDidBeginEditing(*this);
}

void SearchBar::typeText(const std::string& text)
{
    if (text.empty())
        return;
    userChangedText(fieldText() + text);
}

void SearchBar::replaceText(const std::string& text)
{
    userChangedText(text);
}

void SearchBar::clearText()
{
    // With nothing to clear, editing does not begin either.
    if (m_textAbsent || fieldText().empty())
        return;
    userChangedText({});
}

void SearchBar::tapCancelButton()
{
    if (!m_showsCancelButton)
        return;
    // The text and the editing flag stay as they are; ending the search is up to the delegates.
    if (m_controllerDelegate)
        m_controllerDelegate->searchBarCancelButtonClicked(*this);
    if (m_delegate)
        m_delegate->searchBarCancelButtonClicked(*this);
}

void SearchBar::userChangedText(const std::string& text)
{
    // Comes before the comparison, so replacing the text with the same text still begins editing
    // although it reports no change.
    if (!m_editing)
        beginEditing();
    // An absent text differs from an empty one: replacing it with an empty string is reported, and
    // text() then answers empty instead of none.
    if (!m_textAbsent && text == fieldText())
        return;
    m_field->setText(qt::toQString(text));
    // setText does not emit textEdited, so the change is reported here, once.
    textChangedByUser();
}

void SearchBar::textChangedByUser()
{
    m_textAbsent = false;
    // One copy serves both delegates, so the second gets the same text even if the first changes
    // the field.
    std::string current = fieldText();
    if (m_controllerDelegate)
        m_controllerDelegate->textDidChange(*this, current);
    if (m_delegate)
        m_delegate->textDidChange(*this, current);
}

void SearchBar::fieldFocused()
{
    beginEditing();
}

void SearchBar::fieldLostFocus(bool windowChange)
{
    // Another window taking the focus for a while does not end the editing.
    if (!windowChange)
        m_editing = false;
}

// The field from the leading edge, the cancel button at the trailing edge; Qt geometry is absolute, so a
// right-to-left bar is mirrored here.
void SearchBar::layoutSubviews()
{
    double width = frame().width();
    double height = frame().height();
    bool rightToLeft = effectiveUserInterfaceLayoutDirection() == UserInterfaceLayoutDirection::RightToLeft;
    auto place = [&](QWidget* part, double x, double y, double partWidth, double partHeight) {
        // Positions are given as for a left-to-right bar and flipped here: in a bar 320 wide, a
        // part 60 wide at x 256 moves to 320 - 256 - 60 = 4.
        double placedX = rightToLeft ? width - x - partWidth : x;
        part->setGeometry(qt::toQRect(Rect::make(placedX, y, std::max(0.0, partWidth), std::max(0.0, partHeight))));
    };
    double fieldWidth = width - 2 * margin;
    if (m_showsCancelButton) {
        QFontMetrics metrics(m_cancelButton->font());
        double buttonWidth = metrics.horizontalAdvance(qt::toQString(m_cancelButtonTitle)) + 2 * cancelPadding;
        // For a bar 320 wide and a title 44 wide, the button takes 44 + 16 = 60 points from x 256.
        // The field shrinks from 304 to 240 and ends at 248, which leaves a gap of 8.
        fieldWidth -= buttonWidth + margin / 2;
        place(m_cancelButton, width - margin / 2 - buttonWidth, (height - fieldHeight) / 2, buttonWidth, fieldHeight);
    }
    place(m_field, margin, (height - fieldHeight) / 2, fieldWidth, fieldHeight);
}

void SearchBar::applyStyle()
{
    View::applyStyle();
    Qt::LayoutDirection direction = effectiveUserInterfaceLayoutDirection() == UserInterfaceLayoutDirection::RightToLeft
        ? Qt::RightToLeft
        : Qt::LeftToRight;
    // The bar's fill: its bar tint when one is given (its own or the proxy's), else its background colour.
    bool tinted = m_barTintColor || appearance().barTintColor;
    Color fill = tinted ? barTintColor() : backgroundColor().value_or(defaultBarColor());
    QPalette palette = widget()->palette();
    palette.setColor(QPalette::Window, qt::toQColor(fill));
    widget()->setPalette(palette);
    // Without this Qt would not paint the palette's window colour on a child widget.
    widget()->setAutoFillBackground(true);

    Color tint = tintColor().value_or(Color::systemBlueColor());
    m_field->setLayoutDirection(direction);
    QPalette fieldPalette = m_field->palette();
    fieldPalette.setColor(QPalette::Base, Qt::white);
    fieldPalette.setColor(QPalette::Text, Qt::black);
    fieldPalette.setColor(QPalette::Highlight, qt::toQColor(tint));
    m_field->setPalette(fieldPalette);

    auto* cancel = cancelButtonOf(m_cancelButton);
    cancel->setLayoutDirection(direction);
    // Qt reads a single ampersand in a button's text as a shortcut mark, so "A & B" is passed as
    // "A && B" to be drawn as written. The layout measures the undoubled title, which matches what
    // is drawn.
    cancel->setText(qt::toQString(m_cancelButtonTitle).replace(QLatin1Char('&'), QLatin1String("&&")));
    QPalette buttonPalette = cancel->palette();
    // Both colour groups are set so that the title keeps its tint when the window is not active.
    buttonPalette.setColor(QPalette::Active, QPalette::ButtonText, qt::toQColor(tint));
    buttonPalette.setColor(QPalette::Inactive, QPalette::ButtonText, qt::toQColor(tint));
    cancel->setPalette(buttonPalette);
    // Last, because the title and the direction set above decide the button's width and the side
    // it sits on.
    layoutSubviews();
}

} // namespace kit
