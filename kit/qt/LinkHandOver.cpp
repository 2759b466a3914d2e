/*
 * Passes a link to the desktop through Qt and words a failure for the user. handOverLink checks
 * validity, then encoded length, and only then asks QDesktopServices; handOverFailureText turns
 * its result into a translated sentence.
 */
#include "kit/qt/LinkHandOver.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QUrl>

#include <unistd.h>

namespace kit::qt {

std::size_t longestHandedOverLink()
{
    constexpr long argumentPages = 32; // MAX_ARG_STRLEN is PAGE_SIZE * 32
    long page = ::sysconf(_SC_PAGESIZE);
    // sysconf answers -1 on failure, which would make the limit negative.
    if (page <= 0)
        page = 4096;
    // One byte is left for the closing NUL: 4096 * 32 - 1 = 131,071.
    return static_cast<std::size_t>(page * argumentPages) - 1;
}

HandOver handOverLink(const std::string& link)
{
    QUrl url(QString::fromUtf8(link.data(), static_cast<qsizetype>(link.size())), QUrl::StrictMode);
    if (!url.isValid())
        return HandOver::Refused;
    // Measured after encoding, which can lengthen a link: an é, two bytes in UTF-8, becomes the
    // six of %C3%A9.
    if (static_cast<std::size_t>(url.toEncoded().size()) > longestHandedOverLink())
        return HandOver::TooLong;
    return QDesktopServices::openUrl(url) ? HandOver::Done : HandOver::Refused;
}

std::string handOverFailureText(HandOver result, std::string_view what, std::string_view handler)
{
    // The sentence and its two words are each in the user's language; the words come marked for translation.
    auto word
        = [](std::string_view english) { return QCoreApplication::translate("kit", std::string(english).c_str()); };
    QString text;
    switch (result) {
    case HandOver::Done:
        // The text stays null, which converts to an empty string.
        break;
    case HandOver::TooLong:
        text = QCoreApplication::translate("kit", "The %1 is too long to hand to a %2.").arg(word(what), word(handler));
        break;
    case HandOver::Refused:
        text = QCoreApplication::translate("kit", "No %2 took the %1.").arg(word(what), word(handler));
        break;
    }
    return text.toStdString();
}

} // namespace kit::qt
