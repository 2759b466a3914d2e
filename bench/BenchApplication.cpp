/*
 * Reuses an existing QApplication or creates one that is never deleted.
 */
#include "bench/BenchApplication.h"

#include <QApplication>

namespace bench {

QApplication& application()
{
    // QApplication keeps references to argc and argv, so they must outlive it.
    static int argc = 1;
    static char name[] = "ruverezu_bench";
    static char* argv[] = { name, nullptr };
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app)
        app = new QApplication(argc, argv);
    return *app;
}

} // namespace bench
