/*
 * Turns font names into families that can be drawn. A lookup tries the bundle's substitution table
 * first and the installed families second. When both fail, a lookup by name gives null, while the
 * two system fonts fall back to a font with an empty family list. The table is filled on first use
 * and then stays as it is for the life of the process.
 */
#include "kit/ui/Font.h"

#include "kit/foundation/Bundle.h"
#include "kit/foundation/PropertyList.h"
#include "kit/qt/Convert.h"

#include <QFontDatabase>

#include <map>
#include <mutex>

namespace kit {
namespace {

struct Substitute {
    std::vector<std::string> families;
    bool bold = false;
};

// The bundle's "Fonts.plist": { name: { "families": [..], "bold": bool } }, read once.
const std::map<std::string, Substitute, std::less<>>& substitutionTable()
{
    // A missing or unreadable file leaves the table empty for good, since the lambda runs once.
    // Initialization of a local static is thread-safe.
    static const auto table = [] {
        std::map<std::string, Substitute, std::less<>> result;
        auto path = Bundle::mainBundle().pathForResource("Fonts", "plist");
        if (!path)
            return result;
        auto read = readPropertyListFile(*path);
        if (!read.value || !read.value->dictionary())
            return result;
        for (const auto& [name, entry] : *read.value->dictionary()) {
            Substitute substitute;
            if (const PlistValue* families = entry.objectForKey("families"); families && families->array()) {
                for (const auto& family : *families->array()) {
                    if (family.string())
                        substitute.families.push_back(*family.string());
                }
            }
            if (const PlistValue* bold = entry.objectForKey("bold"); bold && bold->boolean())
                substitute.bold = *bold->boolean();
            // An entry without a usable family is dropped, so lookUp() goes on to the installed
            // families.
            if (!substitute.families.empty())
                result.emplace(name, std::move(substitute));
        }
        return result;
    }();
    return table;
}

std::shared_ptr<Font> lookUp(const std::string& name, double pointSize)
{
    const auto& table = substitutionTable();
    if (auto it = table.find(name); it != table.end())
        return std::make_shared<Font>(name, pointSize, it->second.families, it->second.bold);
    if (QFontDatabase::hasFamily(qt::toQString(name)))
        return std::make_shared<Font>(name, pointSize, std::vector<std::string> { name }, false);
    return nullptr;
}

} // namespace

Font::Font(std::string name, double pointSize, std::vector<std::string> families, bool bold)
    : m_name(std::move(name))
    , m_pointSize(pointSize)
    , m_families(std::move(families))
    , m_bold(bold)
{
}

std::shared_ptr<Font> Font::fontWithName(const std::string& name, double pointSize)
{
    return lookUp(name, pointSize);
}

std::shared_ptr<Font> Font::systemFontOfSize(double pointSize)
{
    if (auto font = lookUp(".SystemFont", pointSize))
        return font;
    // Not null even without a table entry, so callers such as Label can dereference the result
    // directly.
    return std::make_shared<Font>(".SystemFont", pointSize, std::vector<std::string> {}, false);
}

std::shared_ptr<Font> Font::boldSystemFontOfSize(double pointSize)
{
    if (auto font = lookUp(".SystemFont-Bold", pointSize))
        return font;
    return std::make_shared<Font>(".SystemFont-Bold", pointSize, std::vector<std::string> {}, true);
}

std::shared_ptr<Font> Font::fontWithSize(double pointSize) const
{
    // Reuses the families already resolved, so a new size needs no second lookup.
    return std::make_shared<Font>(m_name, pointSize, m_families, m_bold);
}

} // namespace kit
