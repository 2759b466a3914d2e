#include "kit/qt/Background.h"

#include "kit/dispatch/MainQueue.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

namespace kit::qt {

namespace {

// Two threads: a picture that is slow to draw holds up one of them, never every decode. Each decode holds
// one picture's pixels, so few at a time also bound the memory.
QThreadPool& workers()
{
    // It belongs to the application object, which waits for its work when it goes.
    static QPointer<QThreadPool> pool;
    if (!pool) {
        pool = new QThreadPool(QCoreApplication::instance());
        pool->setMaxThreadCount(2);
    }
    return *pool;
}

} // namespace

void runInBackground(std::function<std::function<void()>()> work)
{
    workers().start([work = std::move(work)] {
        std::function<void()> then = work();
        QCoreApplication* application = QCoreApplication::instance();
        if (!application || !then)
            return;
        // Back on the main thread, the step joins the main queue like any other work.
        QMetaObject::invokeMethod(
            application, [then = std::move(then)] { MainQueue::main().async(then); }, Qt::QueuedConnection);
    });
}

} // namespace kit::qt
