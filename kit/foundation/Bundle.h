#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace kit {

// The app bundle: the resources folder found beside the executable ("resources/") or under the install
// prefix ("../share/ruverezu/resources"). Tests point it at a folder of their own.
class Bundle {
public:
    static Bundle& mainBundle();
    static void setMainBundlePath(std::string path);

    const std::string& resourcePath() const { return m_path; }
    // The path of an existing resource file "name.type"; empty when there is none.
    std::optional<std::string> pathForResource(const std::string& name, const std::string& type) const;
    // The Info plist's text under a key, e.g. "UIMainStoryboardFile"; empty when absent. The plist is read
    // once, on the first call.
    std::optional<std::string> objectForInfoDictionaryKey(const std::string& key) const;

private:
    using InfoStrings = std::map<std::string, std::string, std::less<>>;

    explicit Bundle(std::string path);
    const InfoStrings& infoStrings() const;

    std::string m_path;
    mutable std::optional<InfoStrings> m_infoStrings; // the Info plist's text entries, once read
};

} // namespace kit
