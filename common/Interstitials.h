#pragma once

#include <memory>

namespace kit {
class Interstitial;
class InterstitialDelegate;
class ViewController;
} // namespace kit

// The interstitial ad steps that the term list and the phone picture screen share. Each screen keeps its own
// interstitial and passes it in; the screen is the interstitial's delegate and presents it.
namespace interstitialAds {

// The lines the readiness step writes to standard output.
inline constexpr const char* readyLine = "Interstitial ad is ready.";
inline constexpr const char* notReadyLine = "Interstitial ad is not ready yet.";

// Replaces the screen's interstitial with a new one for the interstitial ad unit identifier, makes the
// delegate its delegate and starts loading a new ad request whose test devices are the simulator and the
// empty text.
void createAndLoadInterstitial(std::shared_ptr<kit::Interstitial>& interstitial, kit::InterstitialDelegate& delegate);
// The readiness step: a ready interstitial is presented from the screen before the ready line is written;
// otherwise only the not-ready line is written.
void presentIfReady(kit::Interstitial& interstitial, kit::ViewController& screen);
// The did-receive-ad callback: logs the serving adapter's class name (nil when it gave none), then presents
// the interstitial that the screen holds now, which may be newer than the one that received its ad.
void interstitialDidReceiveAd(kit::Interstitial& received, kit::Interstitial* current, kit::ViewController& screen);

} // namespace interstitialAds
