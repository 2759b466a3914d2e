#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>

#include <string>
#include <vector>

namespace testing_support {

// Takes the links that the app hands to the desktop for the given schemes, in place of a browser; under the
// offscreen platform nothing would open them otherwise. Registered while it lives.
class LinkCapture : public QObject {
    Q_OBJECT
public:
    explicit LinkCapture(QStringList schemes = { QStringLiteral("https") });
    ~LinkCapture() override;

    std::vector<std::string> links; // fully encoded, in the order they were opened

public slots:
    void open(const QUrl& url);

private:
    QStringList m_schemes;
};

} // namespace testing_support
