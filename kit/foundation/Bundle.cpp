#include "kit/foundation/Bundle.h"

#include "kit/foundation/PropertyList.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace kit {
namespace {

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
    mainInstance().reset(new Bundle(std::move(path)));
}

std::optional<std::string> Bundle::pathForResource(const std::string& name, const std::string& type) const
{
    // A resource name never reaches outside the bundle.
    if (name.empty() || name.find('/') != std::string::npos || type.find('/') != std::string::npos)
        return std::nullopt;
    std::string path = m_path + "/" + name + (type.empty() ? "" : "." + type);
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    return path;
}

std::optional<std::string> Bundle::objectForInfoDictionaryKey(const std::string& key) const
{
    auto path = pathForResource("Info", "plist");
    if (!path)
        return std::nullopt;
    auto info = readPropertyListFile(*path);
    if (!info.value)
        return std::nullopt;
    const PlistValue* value = info.value->objectForKey(key);
    if (!value || !value->string())
        return std::nullopt;
    return *value->string();
}

} // namespace kit
