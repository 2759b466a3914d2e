/*
 * Restyles the caller's QPushButton in place, through its font and a style sheet.
 */
#include "kit/qt/BarButtonStyle.h"

#include "kit/qt/Convert.h"
#include "kit/ui/Color.h"
#include "kit/ui/Font.h"

#include <QPushButton>

namespace kit::qt {

void styleBarButton(QPushButton* button, bool bold)
{
    button->setFlat(true);
    button->setFont(toQFont(bold ? *Font::boldSystemFontOfSize(17) : *Font::systemFontOfSize(17)));
    // name() gives the form #rrggbb, so any alpha in the tint is dropped here.
    button->setStyleSheet(
        QStringLiteral("QPushButton { border: none; color: %1; }").arg(toQColor(Color::systemBlueColor()).name()));
}

} // namespace kit::qt
