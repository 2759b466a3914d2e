/*
 * Finds the application's resource folder and reads files and Info.plist strings from it. The main
 * bundle is created on first use from locateResources, unless setMainBundlePath has put one in
 * place earlier. Each bundle parses its Info.plist at most once, on the first key lookup, and
 * answers later lookups from that cached map.
 */
#include "kit/foundation/Bundle.h"

#include "kit/foundation/PropertyList.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace kit {
namespace {

// A non-empty environment override wins without any check. Otherwise the folders near the
// executable are tried in order, and the first that holds an Info.plist is taken: for
// /opt/app/bin/run that means /opt/app/bin/resources, then /opt/app/resources, then the share
// folder.
std::string locateResources()
{
    namespace fs = std::filesystem;
    if (const char* overridden = std::getenv("RUVEREZU_BUNDLE"); overridden && *overridden)
        return overridden;
    std::error_code error;
    fs::path exe = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        for (fs::path candidate : { exe.parent_path() / "resources", exe.parent_path() / "../resources",
                 exe.parent_path() / "../share/ruverezu/resources" }) {
            if (fs::is_regular_file(candidate / "Info.plist", error))
                return fs::weakly_canonical(candidate, error).string();
        }
    }
    // The last resort is a path under the working directory, returned whether or not it exists.
    return (fs::current_path(error) / "resources").string();
}

std::unique_ptr<Bundle>& mainInstance()
{
    static std::unique_ptr<Bundle> instance;
    return instance;
}

} // namespace

Bundle::Bundle(std::string path)
    : m_path(std::move(path))
{
}

Bundle& Bundle::mainBundle()
{
    auto& instance = mainInstance();
    if (!instance)
        instance.reset(new Bundle(locateResources()));
    return *instance;
}

void Bundle::setMainBundlePath(std::string path)
{
    // This destroys the previous bundle, so references obtained earlier from mainBundle(), and
    // from its infoStrings(), must not be used afterwards.
    mainInstance().reset(new Bundle(std::move(path)));
}

std::optional<std::string> Bundle::pathForResource(const std::string& name, const std::string& type) const
{
    // A resource name never reaches outside the bundle.
    if (name.empty() || name.find('/') != std::string::npos || type.find('/') != std::string::npos)
        return std::nullopt;
    // "Info" and "plist" give "/Info.plist" below the bundle path; an empty type adds no dot.
    std::string path = m_path + "/" + name + (type.empty() ? "" : "." + type);
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    return path;
}

const Bundle::InfoStrings& Bundle::infoStrings() const
{
    if (m_infoStrings)
        return *m_infoStrings;
    // The empty map is stored first, so a missing or unreadable Info.plist is remembered as having
    // no strings and is not read again.
    m_infoStrings.emplace();
    auto path = pathForResource("Info", "plist");
    if (!path)
        return *m_infoStrings;
    auto info = readPropertyListFile(*path);
    const PlistValue::Dictionary* entries = info.value ? info.value->dictionary() : nullptr;
    if (!entries)
        return *m_infoStrings;
    for (const auto& [key, value] : *entries) {
        // Only string values are kept; a key with a value of another type looks absent to
        // objectForInfoDictionaryKey.
        if (const std::string* text = value.string())
            m_infoStrings->emplace(key, *text);
    }
    return *m_infoStrings;
}

std::optional<std::string> Bundle::objectForInfoDictionaryKey(const std::string& key) const
{
    const InfoStrings& strings = infoStrings();
    auto found = strings.find(key);
    if (found == strings.end())
        return std::nullopt;
    return found->second;
}

} // namespace kit
