#pragma once

// Conversions between kit::URL and QUrl for kit's .cpp files. They need only Qt Core, so kit_core (which has
// no Qt GUI) includes this header directly; kit/qt/Convert.h includes it for the others.

#include <QString>
#include <QUrl>

#include <optional>

#include "kit/foundation/URL.h"

namespace kit::qt {

// The text is kept byte for byte; a kit::URL is already valid, so QUrl takes it as it is.
inline QUrl toQUrl(const URL& url)
{
    const std::string& text = url.absoluteString();
    return QUrl(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), QUrl::StrictMode);
}

// QUrl's fully encoded form, which is ASCII and therefore a kit::URL unless Qt took something invalid.
inline std::optional<URL> fromQUrl(const QUrl& url)
{
    return URL::URLWithString(url.toEncoded(QUrl::FullyEncoded).toStdString());
}

} // namespace kit::qt
