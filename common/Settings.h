#pragma once

// The app's fixed settings, compiled in. The ad unit identifiers have the ad SDK's 38-character form.
namespace settings {

// Banners on the definition screen and the picture screens.
inline constexpr const char* bannerAdUnitID = "ca-app-pub-7283920146751093/5193846027";
// Interstitials on the term list and the phone picture screen.
inline constexpr const char* interstitialAdUnitID = "ca-app-pub-7283920146751093/8426159374";

// The web address attached to the Twitter and Facebook posts of the home screen's share menu.
inline constexpr const char* shareLink = "https://apps.apple.com/app/id1487213650";
// The store's item identifier (9 digits) of the companion keyboard app, Dizuvar.
inline constexpr const char* dizuvarStoreItemIdentifier = "148721583";
// The developer's profile in the Facebook app's URL scheme (28 characters, a 15-digit profile identifier).
inline constexpr const char* contactProfileLink = "fb://profile/100004852613079";

// The only recipient of the definition screen's mistake reports, by e-mail and by text message (11 digits).
inline constexpr const char* reportMailRecipient = "reports@ruverezu.org";
inline constexpr const char* reportMessageRecipient = "07501234567";

} // namespace settings
