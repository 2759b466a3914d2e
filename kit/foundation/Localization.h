#pragma once

#include <string>

#include "kit/foundation/PropertyList.h"

namespace kit {

// kit's own texts (sheet buttons, field labels, the back title, the store page) follow the user's preferred
// languages, the "AppleLanguages" list of the user defaults, as the platform's own texts do: the first entry
// whose language kit has ("ar", or "en", with or without a region) decides; anything else is English.

// The user defaults' key of the preferred-language list.
inline constexpr const char* preferredLanguagesKey = "AppleLanguages";

// The language kit draws its texts in for a preferred-language list: "ar" or "en".
std::string localizationForPreferredLanguages(const PlistValue* preferredLanguages);

// Loads kit's translations and Qt's own for the language that the standard user defaults ask for, or removes
// them for English. Runs again by itself whenever "AppleLanguages" is set or removed.
void applyPreferredLanguages();

// The language whose translations are loaded now: "ar" or "en".
std::string currentLocalization();

} // namespace kit
