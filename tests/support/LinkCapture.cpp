/*
 * Records opened URLs as strings by making the object's open slot Qt's handler for each listed
 * scheme; refuse takes the handlers away and puts them back.
 */
#include "tests/support/LinkCapture.h"

#include <QDesktopServices>

namespace testing_support {

LinkCapture::LinkCapture(QStringList schemes)
    : m_schemes(std::move(schemes))
{
    registerHandlers();
}

LinkCapture::~LinkCapture()
{
    // After refuse(true) the handlers are already gone, so there is nothing to remove.
    if (!m_refusing)
        unregisterHandlers();
}

void LinkCapture::refuse(bool refusing)
{
    if (refusing == m_refusing)
        return;
    m_refusing = refusing;
    if (refusing)
        unregisterHandlers();
    else
        registerHandlers();
}

void LinkCapture::open(const QUrl& url)
{
    links.push_back(url.toString(QUrl::FullyEncoded).toStdString());
}

void LinkCapture::registerHandlers()
{
    for (const QString& scheme : m_schemes)
        QDesktopServices::setUrlHandler(scheme, this, "open");
}

void LinkCapture::unregisterHandlers()
{
    for (const QString& scheme : m_schemes)
        QDesktopServices::unsetUrlHandler(scheme);
}

} // namespace testing_support
