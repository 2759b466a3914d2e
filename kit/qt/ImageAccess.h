#pragma once

// The decoded picture behind a kit::Image, for kit's own .cpp files (an image view draws it). Included
// only by kit's .cpp files.

#include <QImage>

#include "kit/ui/Image.h"

namespace kit::qt {

struct ImageAccess {
    static const QImage& qImage(const Image& image);
};

inline const QImage& toQImage(const Image& image)
{
    return ImageAccess::qImage(image);
}

} // namespace kit::qt
