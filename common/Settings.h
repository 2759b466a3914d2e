#pragma once

// The app's fixed settings, compiled in. The ad unit identifiers have the ad SDK's 38-character form.
namespace settings {

// Banners on the definition screen and the picture screens.
inline constexpr const char* bannerAdUnitID = "ca-app-pub-7283920146751093/5193846027";
// Interstitials on the term list and the phone picture screen.
inline constexpr const char* interstitialAdUnitID = "ca-app-pub-7283920146751093/8426159374";

} // namespace settings
