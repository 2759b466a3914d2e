#pragma once

// Text direction helpers for kit's widgets. Included only by kit's .cpp files.

#include <Qt>

namespace kit::qt {

// The platform's text alignment (left 0, center 1, right 2, justified 3, natural 4) as a Qt alignment.
// Qt mirrors Left and Right in a right-to-left widget, so absolute sides are given as AlignAbsolute.
// Natural follows the view's direction, as the platform does.
inline Qt::Alignment horizontalAlignment(int alignment, bool viewRightToLeft)
{
    switch (alignment) {
    case 0:
        return Qt::AlignLeft | Qt::AlignAbsolute;
    case 1:
        return Qt::AlignHCenter;
    case 2:
        return Qt::AlignRight | Qt::AlignAbsolute;
    case 3:
        return Qt::AlignJustify;
    default:
        return viewRightToLeft ? (Qt::AlignRight | Qt::AlignAbsolute) : (Qt::AlignLeft | Qt::AlignAbsolute);
    }
}

} // namespace kit::qt
