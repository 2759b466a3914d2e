#pragma once

// A phone's scrolling for kit's scroll areas. Included only by kit's .cpp files.

class QAbstractScrollArea;
class QWidget;

namespace kit::qt {

// Makes a scroll area scroll as the platform's scroll views do: no desktop scroll bars (the content takes
// the whole width), a thin overlay indicator at the trailing edge that shows while the content moves and fades
// a moment after, and a mouse drag that moves the content with the platform's kinetic feel (Qt's QScroller).
// A press and release without a drag still reach the area as a click; the wheel scrolls as before.
void makeTouchScrolling(QAbstractScrollArea* area);

// The overlay indicator of a touch-scrolling area; null for any other widget. For tests.
QWidget* scrollIndicator(QAbstractScrollArea* area);

} // namespace kit::qt
