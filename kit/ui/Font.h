#pragma once

#include <memory>
#include <string>
#include <vector>

namespace kit {

// A font by name and size in points. Lookup goes through the bundle's substitution table ("Fonts.plist"),
// which maps the app's font names to installed families that cover Arabic script and Latin.
class Font {
public:
    // None when the name is neither in the substitution table nor an installed family.
    static std::shared_ptr<Font> fontWithName(const std::string& name, double pointSize);
    static std::shared_ptr<Font> systemFontOfSize(double pointSize);
    static std::shared_ptr<Font> boldSystemFontOfSize(double pointSize);

    const std::string& fontName() const { return m_name; }
    double pointSize() const { return m_pointSize; }
    std::shared_ptr<Font> fontWithSize(double pointSize) const;

    // kit-internal: the installed families to draw with, first choice first, and the weight.
    const std::vector<std::string>& families() const { return m_families; }
    bool isBold() const { return m_bold; }

    Font(std::string name, double pointSize, std::vector<std::string> families, bool bold);

private:
    std::string m_name;
    double m_pointSize;
    std::vector<std::string> m_families;
    bool m_bold;
};

} // namespace kit
