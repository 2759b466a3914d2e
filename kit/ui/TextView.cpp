#include "kit/ui/TextView.h"

#include "kit/qt/Convert.h"
#include "kit/qt/TextDirection.h"
#include "kit/qt/TouchScrolling.h"
#include "kit/ui/Font.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextOption>

#include <cmath>

namespace kit {
namespace {

QTextEdit* edit(QWidget* widget)
{
    return static_cast<QTextEdit*>(widget);
}

// The platform's text view draws in the system font of 12 points unless given one.
std::shared_ptr<Font> defaultFont()
{
    return Font::systemFontOfSize(12);
}

} // namespace

TextView::TextView()
    : TextView(Rect {})
{
}

TextView::TextView(const Rect& frame)
    : View(frame, new QTextEdit)
    , m_font(defaultFont())
{
    auto* textEdit = edit(widget());
    textEdit->setAcceptRichText(false);
    textEdit->setFrameShape(QFrame::NoFrame);
    qt::makeTouchScrolling(textEdit);
    textEdit->setLineWrapMode(QTextEdit::WidgetWidth);
    refreshFormat();
    refreshInteraction();
}

std::string TextView::text() const
{
    const QTextDocument* document = edit(widget())->document();
    if (!document->isModified())
        return m_text;
    // The user edited the text: the document separates its paragraphs with U+2029.
    QString raw = document->toRawText();
    raw.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return qt::toStdString(raw);
}

void TextView::setText(const std::string& text)
{
    m_text = text;
    auto* textEdit = edit(widget());
    textEdit->setPlainText(qt::toQString(text));
    textEdit->document()->setModified(false);
    refreshFormat();
}

void TextView::setFont(std::shared_ptr<Font> font)
{
    m_font = font ? std::move(font) : defaultFont();
    refreshFormat();
}

void TextView::setTextColor(Color color)
{
    m_textColor = color;
    refreshFormat();
}

void TextView::setTextAlignment(TextAlignment alignment)
{
    m_alignment = alignment;
    refreshFormat();
}

void TextView::setEditable(bool editable)
{
    m_editable = editable;
    refreshInteraction();
}

void TextView::setSelectable(bool selectable)
{
    m_selectable = selectable;
    refreshInteraction();
}

Point TextView::contentOffset() const
{
    auto* textEdit = edit(widget());
    return { static_cast<double>(textEdit->horizontalScrollBar()->value()),
        static_cast<double>(textEdit->verticalScrollBar()->value()) };
}

void TextView::setContentOffset(const Point& offset, bool animated)
{
    // The move is immediate either way; an animation would end at the same place.
    m_lastContentOffsetAnimated = animated;
    auto* textEdit = edit(widget());
    textEdit->horizontalScrollBar()->setValue(static_cast<int>(std::lround(offset.x)));
    textEdit->verticalScrollBar()->setValue(static_cast<int>(std::lround(offset.y)));
}

Size TextView::contentSize() const
{
    QSizeF size = edit(widget())->document()->documentLayout()->documentSize();
    return { size.width(), size.height() };
}

void TextView::scrollBy(double dy)
{
    if (!isUserInteractionEnabled() || isHidden())
        return;
    QScrollBar* bar = edit(widget())->verticalScrollBar();
    bar->setValue(bar->value() + static_cast<int>(std::lround(dy)));
}

void TextView::layoutSubviews()
{
    refreshFormat();
}

void TextView::applyStyle()
{
    View::applyStyle();
    // The text area draws with the Base colour: the view's background, white by default.
    auto* textEdit = edit(widget());
    QPalette palette = textEdit->palette();
    palette.setColor(QPalette::Base, qt::toQColor(backgroundColor().value_or(Color::whiteColor())));
    textEdit->setPalette(palette);
    refreshFormat();
}

void TextView::refreshFormat()
{
    auto* textEdit = edit(widget());
    QTextDocument* document = textEdit->document();
    QFont font = qt::toQFont(*m_font);
    textEdit->setFont(font);
    document->setDefaultFont(font);

    QPalette palette = textEdit->palette();
    palette.setColor(QPalette::Text, qt::toQColor(m_textColor));
    textEdit->setPalette(palette);

    // Each paragraph takes its direction from its own first strong character; the alignment comes from
    // the view, with absolute sides, so that a right-to-left paragraph does not swap left and right.
    bool viewRightToLeft = effectiveUserInterfaceLayoutDirection() == UserInterfaceLayoutDirection::RightToLeft;
    QTextOption option = document->defaultTextOption();
    option.setTextDirection(Qt::LayoutDirectionAuto);
    // The alignment does not depend on the text, so none is copied out of the document here.
    option.setAlignment(qt::horizontalAlignment(static_cast<int>(m_alignment), viewRightToLeft));
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document->setDefaultTextOption(option);
}

void TextView::refreshInteraction()
{
    auto* textEdit = edit(widget());
    textEdit->setReadOnly(!m_editable);
    Qt::TextInteractionFlags flags = Qt::NoTextInteraction;
    if (m_selectable)
        // A read-only text can be selected but shows no caret, as on the platform.
        flags = m_editable ? Qt::TextEditorInteraction : Qt::TextSelectableByMouse;
    textEdit->setTextInteractionFlags(flags);
    if (!m_selectable) {
        QTextCursor cursor = textEdit->textCursor();
        cursor.clearSelection();
        textEdit->setTextCursor(cursor);
    }
    textEdit->setFocusPolicy(m_selectable ? Qt::StrongFocus : Qt::NoFocus);
}

} // namespace kit
