#pragma once

// The one place where kit converts between its own types and Qt's. Included only by kit's .cpp files.

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <string>
#include <string_view>

#include "kit/qt/URLConvert.h"
#include "kit/ui/Color.h"
#include "kit/ui/Font.h"
#include "kit/ui/Geometry.h"

namespace kit::qt {

inline QString toQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string toStdString(const QString& text)
{
    return text.toStdString();
}

inline QColor toQColor(const Color& color)
{
    return QColor::fromRgbF(static_cast<float>(color.red), static_cast<float>(color.green),
        static_cast<float>(color.blue), static_cast<float>(color.alpha));
}

inline Color fromQColor(const QColor& color)
{
    return { color.redF(), color.greenF(), color.blueF(), color.alphaF() };
}

// Points are logical pixels: one point is one device-independent Qt pixel.
inline QRect toQRect(const Rect& rect)
{
    return QRect(qRound(rect.origin.x), qRound(rect.origin.y), qRound(rect.size.width), qRound(rect.size.height));
}

// A kit font as a Qt font: its families in order (Qt falls back along the list per character) and its
// size in pixels, since one point is one logical pixel.
inline QFont toQFont(const Font& font)
{
    QFont result;
    QStringList families;
    for (const auto& family : font.families())
        families << toQString(family);
    if (!families.isEmpty())
        result.setFamilies(families);
    result.setPixelSize(std::max(1, qRound(font.pointSize())));
    result.setBold(font.isBold());
    return result;
}

} // namespace kit::qt
