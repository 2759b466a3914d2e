#pragma once

// The direction of kit's editable texts. Included only by kit's .cpp files.

class QString;
class QWidget;

namespace kit::qt {

// Lays an editor (a line field or a plain-text editor) out by its own text: the first strong character
// decides, and an editor without one follows the app. The editor also aligns its text to the side where that
// direction starts, so a right-to-left paragraph, or a phone number in a right-to-left app, starts at the right.
void followTextDirection(QWidget* editor, const QString& text);

} // namespace kit::qt
