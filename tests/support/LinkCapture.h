#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>

#include <string>
#include <vector>

namespace testing_support {

// Takes the links that the app hands to the desktop for the given schemes, in place of a browser; under the
// offscreen platform nothing would open them otherwise. Registered while it lives. While it refuses, it stands
// for a desktop without such a program: no handler is registered, so every hand-over fails.
class LinkCapture : public QObject {
    Q_OBJECT
public:
    explicit LinkCapture(QStringList schemes = { QStringLiteral("https") });
    ~LinkCapture() override;

    std::vector<std::string> links; // fully encoded, in the order they were opened

    void refuse(bool refusing);

public slots:
    void open(const QUrl& url);

private:
    void registerHandlers();
    void unregisterHandlers();

    QStringList m_schemes;
    bool m_refusing = false;
};

} // namespace testing_support
