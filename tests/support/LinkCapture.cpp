#include "tests/support/LinkCapture.h"

#include <QDesktopServices>

namespace testing_support {

LinkCapture::LinkCapture(QStringList schemes)
    : m_schemes(std::move(schemes))
{
    for (const QString& scheme : m_schemes)
        QDesktopServices::setUrlHandler(scheme, this, "open");
}

LinkCapture::~LinkCapture()
{
    for (const QString& scheme : m_schemes)
        QDesktopServices::unsetUrlHandler(scheme);
}

void LinkCapture::open(const QUrl& url)
{
    links.push_back(url.toString(QUrl::FullyEncoded).toStdString());
}

} // namespace testing_support
