#include "kit/qt/TextEditing.h"

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextOption>

namespace kit::qt {
namespace {

bool hasStrongCharacter(const QString& text)
{
    for (QChar c : text) {
        auto direction = c.direction();
        if (direction == QChar::DirL || direction == QChar::DirR || direction == QChar::DirAL)
            return true;
    }
    return false;
}

} // namespace

void followTextDirection(QWidget* editor, const QString& text)
{
    Qt::LayoutDirection direction = !hasStrongCharacter(text) ? QGuiApplication::layoutDirection()
        : text.isRightToLeft()                                ? Qt::RightToLeft
                                                              : Qt::LeftToRight;
    editor->setLayoutDirection(direction);
    auto* plain = qobject_cast<QPlainTextEdit*>(editor);
    if (!plain)
        return;
    // A plain-text document keeps one option for all its paragraphs; its alignment is given with absolute
    // sides, since a left alignment is not turned round by the paragraphs' direction here.
    QTextDocument* document = plain->document();
    QTextOption option = document->defaultTextOption();
    Qt::Alignment alignment = (direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
    if (option.textDirection() == direction && option.alignment() == alignment)
        return;
    option.setTextDirection(direction);
    option.setAlignment(alignment);
    document->setDefaultTextOption(option);
}

} // namespace kit::qt
