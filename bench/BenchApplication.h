#pragma once

class QApplication;

namespace bench {

// The one Qt application of the benchmark process, made on first use on the offscreen platform, before any
// widget is made.
QApplication& application();

} // namespace bench
