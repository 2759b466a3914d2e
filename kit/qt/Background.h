#pragma once

// Heavy work off the window's thread, for kit's .cpp files: decoding pictures and laying out pages.

#include <functional>

namespace kit::qt {

// Runs `work` on one of a few worker threads; the step it answers then runs on the main queue. The work must
// touch nothing that the main thread uses; the step runs only once it is the main queue's turn, so it may.
void runInBackground(std::function<std::function<void()>()> work);

} // namespace kit::qt
