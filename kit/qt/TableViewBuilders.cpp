#include "kit/qt/StoryboardViews.h"

namespace kit::qt {

void addTableViewBuilders(StoryboardViewTable&) { }

} // namespace kit::qt
