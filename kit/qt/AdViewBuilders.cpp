#include "kit/qt/StoryboardViews.h"

namespace kit::qt {

void addAdViewBuilders(StoryboardViewTable&) { }

} // namespace kit::qt
