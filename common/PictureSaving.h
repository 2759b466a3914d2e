#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kit {
class AlertController;
class ViewController;
} // namespace kit

// The picture-saving road that the definition screen and both picture screens share: a yes/no question, the
// reachability check, the download of the picture address, the write to the photo album and an alert without
// buttons that closes itself 2.0 seconds after a main-queue hop. A picture that could not be saved (no entry,
// an address that forms no URL, a failed download, data that hold no picture, a refused write) gets its own
// alert instead, and nothing is written. The road downloads without blocking, so its result alert may be ready
// while another alert or sheet is up, or after the screen has left the window: it is then shown once that has
// been dismissed, or over what is on top of the window, never dropped.
namespace pictureSaving {

// The road's texts.
inline constexpr const char* saveQuestion
    = "\u062f\u0647\u200c\u062a\u0647\u200c\u0648\u06ce\u062a \u0626\u0647\u200c\u0645 \u0648\u06ce\u0646\u0647\u200c"
      "\u06cc\u0647\u200c \u062e\u0647\u200c\u0632\u0646 \u0628\u0643\u0647\u200c\u06cc\u062a\u0647\u200c \u0626\u0647"
      "\u200c\u0644\u0628\u0648\u0648\u0645\u06cc \u0626\u0627\u0645\u06ce\u0631\u0647\u200c\u0643\u0647\u200c\u062a"
      "\u0647\u200c\u0648\u0647\u200c\u061f";
inline constexpr const char* noTitle = "\u0646\u0647\u200c\u062e\u06ce\u0631";
inline constexpr const char* yesTitle = "\u0628\u0647\u200c\u06b5\u06ce\u200c";
inline constexpr const char* noInternetText
    = "\u0647\u06ce\u06b5\u06cc \u0626\u06cc\u0646\u062a\u0647\u200c\u0631\u0646\u06ce\u062a\u062a \u0646\u06cc\u0647"
      "\u200c \u062a\u0627 \u0648\u06ce\u0646\u0647\u200c\u0643\u0647\u200c \u062e\u0647\u200c\u0632\u0646 \u0628\u0643"
      "\u0631\u06ce\u062a!";
inline constexpr const char* closeTitle = "\u2715";
inline constexpr const char* savedText
    = "\u0648\u06ce\u0646\u0647\u200c\u0643\u0647\u200c \u062e\u0647\u200c\u0632\u0646\u0643\u0631\u0627\u06cc\u0647"
      "\u200c \u0646\u0627\u0648 \u0626\u0647\u200c\u0644\u0628\u0648\u0648\u0645\u0647\u200c\u0643\u0647\u200c\u062a"
      "\u0647\u200c\u0648\u0647\u200c!";
inline constexpr const char* notSavedText
    = "\u0648\u06ce\u0646\u0647\u200c\u0643\u0647\u200c \u062e\u0647\u200c\u0632\u0646 \u0646\u0647\u200c\u0643\u0631"
      "\u0627!";
inline constexpr double dismissDelay = 2.0;

// Where the road takes the picture address when the user answers yes; none when there is no entry.
using PictureAddress = std::function<std::optional<std::string>()>;

// The save control's action: asks the question; yes runs saveImageToAlbum on the screen.
void saveImage(const std::shared_ptr<kit::ViewController>& screen, PictureAddress pictureAddress);
// The road after a yes.
void saveImageToAlbum(const std::shared_ptr<kit::ViewController>& screen, const PictureAddress& pictureAddress);
// Closes the saved-picture alert 2.0 seconds from now.
void dismissAlertAfterDelay(const std::shared_ptr<kit::AlertController>& alert);
// The no-internet alert.
void noInternet(kit::ViewController& screen);
// The saved-picture alert and the hop to its dismissal.
void alertImageSaved(kit::ViewController& screen);
// The alert that the picture was not saved.
void alertImageNotSaved(kit::ViewController& screen);

} // namespace pictureSaving
