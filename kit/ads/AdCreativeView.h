#pragma once

#include <string>

#include "kit/ui/View.h"

namespace kit {

// Draws one of the SDK's built-in test creatives, an SVG file in the bundle's "ads" folder, scaled to fit
// the view and centred. Without the file it draws a plain framed "Test Ad".
class AdCreativeView : public View {
public:
    // The creative's file name without its ".svg" type, e.g. "banner-test".
    AdCreativeView(const Rect& frame, std::string creativeName);

    const std::string& creativeName() const { return m_creativeName; }
    // Whether the creative file was found and read (false when the fallback text is drawn).
    bool drawsCreativeFile() const;

    // The path of a built-in creative in the main bundle; empty when the file is missing.
    static std::string creativePath(const std::string& creativeName);

private:
    std::string m_creativeName;
};

} // namespace kit
