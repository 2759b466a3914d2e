#include "kit/qt/TextEditing.h"

#include <QGuiApplication>
#include <QLineEdit>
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
    // Alignments are given with absolute sides: the editors turn a leading alignment round by their text's own
    // direction, and text with no strong character (a phone number) would then start at the left.
    Qt::Alignment alignment = (direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->setAlignment(alignment | Qt::AlignVCenter);
        return;
    }
    auto* plain = qobject_cast<QPlainTextEdit*>(editor);
    if (!plain)
        return;
    // A plain-text document keeps one option for all its paragraphs.
    QTextDocument* document = plain->document();
    QTextOption option = document->defaultTextOption();
    if (option.textDirection() == direction && option.alignment() == alignment)
        return;
    option.setTextDirection(direction);
    option.setAlignment(alignment);
    document->setDefaultTextOption(option);
}

} // namespace kit::qt
