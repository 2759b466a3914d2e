#pragma once

#include <QString>

#include <optional>

namespace testing_support {

// The part of a line truncated at its end that is kept: the line as drawn without its ellipsis (one
// character, or three dots where the font has none) and without the joiner that keeps a cut Arabic letter
// in its joining form. Nullopt when no ellipsis ends the line.
inline std::optional<QString> keptPartOfTruncatedLine(QString shown)
{
    if (shown.endsWith(QChar(0x2026)))
        shown.chop(1);
    else if (shown.endsWith(QLatin1String("...")))
        shown.chop(3);
    else
        return std::nullopt;
    if (shown.endsWith(QChar(0x200D)))
        shown.chop(1);
    return shown;
}

} // namespace testing_support
