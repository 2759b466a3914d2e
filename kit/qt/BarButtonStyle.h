#pragma once

// The look of the text buttons in the bars of kit's sheets. Included only by kit's .cpp files.

class QPushButton;

namespace kit::qt {

// A bar's text button as the platform draws it: no frame, the system font at 17 points (bold for the button
// that does the sheet's main thing) in the system blue tint.
void styleBarButton(QPushButton* button, bool bold);

} // namespace kit::qt
