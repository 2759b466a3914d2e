#pragma once

// The app's one QNetworkAccessManager, for kit's .cpp files: URL loading and web views load through it, so
// they share its disk cache. Included only by kit's .cpp files.

class QNetworkAccessManager;

namespace kit::qt {

// Created on first use, on the main thread, as a child of the application object. It keeps an HTTP disk
// cache in the user's cache folder ($XDG_CACHE_HOME/Ruverezu/url-cache), follows redirects that are no less
// safe (at most maxRedirects), and stores no cookies.
QNetworkAccessManager& networkAccessManager();

inline constexpr int maxRedirects = 16;

} // namespace kit::qt
