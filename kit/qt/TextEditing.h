#pragma once

// The direction of kit's editable texts. Included only by kit's .cpp files.

class QString;
class QWidget;

namespace kit::qt {

// Lays an editor (a line field or a plain-text editor) out by its own text: the first strong character
// decides, and an editor without one follows the app. A plain-text editor also aligns its paragraphs to the
// side where that direction starts, so a right-to-left paragraph reads from the right edge.
void followTextDirection(QWidget* editor, const QString& text);

} // namespace kit::qt
