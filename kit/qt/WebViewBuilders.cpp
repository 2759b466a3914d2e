#include "kit/qt/StoryboardViews.h"

namespace kit::qt {

void addWebViewBuilders(StoryboardViewTable&) { }

} // namespace kit::qt
