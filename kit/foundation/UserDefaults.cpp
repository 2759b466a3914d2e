/*
 * Keeps the defaults as a dictionary in memory, backed by one property-list file. The constructor
 * loads the file, and every change writes the whole dictionary back at once through save(). A
 * failed write does not undo the change: m_unsaved remembers it, and synchronize() or the next
 * change tries again. A file that exists but cannot be used is moved aside, or else m_keepFile
 * stops all further writing.
 */
#include "kit/foundation/UserDefaults.h"

#include "kit/foundation/Bundle.h"
#include "kit/foundation/FileDescriptor.h"
#include "kit/foundation/Localization.h"
#include "kit/foundation/Log.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace kit {
namespace {

constexpr const char* fallbackIdentifier = "org.ruverezu.Ruverezu";

// The user's config folder, as the XDG base-directory rules name it.
std::string configFolder()
{
    // A relative XDG_CONFIG_HOME is ignored, as the XDG rules require.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/')
        return xdg;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.config";
    if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir)
        return std::string(user->pw_dir) + "/.config";
    return "/tmp";
}

std::string defaultsPath()
{
    std::string identifier = Bundle::mainBundle().objectForInfoDictionaryKey("CFBundleIdentifier").value_or("");
    // The identifier becomes a file name: a slash would lead into another folder and a leading dot
    // would hide the file. The empty test comes first because front() needs at least one
    // character.
    if (identifier.empty() || identifier.find('/') != std::string::npos || identifier.front() == '.')
        identifier = fallbackIdentifier;
    return configFolder() + "/Ruverezu/" + identifier + ".plist";
}

// The one slot that standardUserDefaults() fills and resetStandardUserDefaults() empties. A reset
// destroys the object, so references obtained earlier must not be used after it.
std::unique_ptr<UserDefaults>& sharedInstance()
{
    static std::unique_ptr<UserDefaults> instance;
    return instance;
}

} // namespace

UserDefaults::UserDefaults(std::string path)
    : m_path(std::move(path))
{
    load();
}

UserDefaults::~UserDefaults() = default;

UserDefaults& UserDefaults::standardUserDefaults()
{
    auto& instance = sharedInstance();
    if (!instance)
        instance.reset(new UserDefaults(defaultsPath()));
    return *instance;
}

void UserDefaults::resetStandardUserDefaults()
{
    sharedInstance().reset();
}

void UserDefaults::load()
{
    std::error_code error;
    if (!std::filesystem::exists(m_path, error))
        return;
    PlistReadResult read = readPropertyListFile(m_path);
    PlistValue::Dictionary* values = read.value ? read.value->dictionary() : nullptr;
    if (values) {
        m_values = std::move(*values);
        return;
    }
    keepAside(read.value ? m_path + ": the root is not a dictionary" : read.error.message);
}

// A file that cannot be read is never overwritten: it goes to the first free "<name>.damaged-<n>" beside it,
// so that the user or a later version can recover it. When it cannot be moved, nothing is saved over it.
void UserDefaults::keepAside(const std::string& problem)
{
    std::error_code error;
    // Resolves symbolic links, so that the real file is moved and its new name lies beside it, not
    // beside the link.
    std::filesystem::path file = std::filesystem::canonical(m_path, error);
    if (error)
        file = m_path;
    for (int number = 1; number <= 1000; ++number) {
        std::string aside = file.string() + ".damaged-" + std::to_string(number);
        Placed placed = placeUnderName(file.string(), aside);
        if (placed == Placed::Done) {
            NSLog("UserDefaults: " + problem + "; moved aside to " + aside + "; starting with empty defaults");
            return;
        }
        // Any result other than Done or Failed goes on to the next number. When all 1000 are used
        // up, the file is kept just as after a failure.
        if (placed == Placed::Failed)
            break;
    }
    m_keepFile = true;
    NSLog("UserDefaults: " + problem + "; it cannot be moved aside, so it is kept and changes stay in memory only");
}

bool UserDefaults::save()
{
    if (m_keepFile) {
        m_unsaved = true;
        return false;
    }
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(m_path).parent_path(), ignored);
    PlistError error;
    if (writePropertyListFile(PlistValue(m_values), m_path, PlistFormat::Xml, &error)) {
        m_unsaved = false;
        m_failureLogged = false;
        return true;
    }
    m_unsaved = true;
    // Logs only the first of a run of failures; a successful save clears the flag, so a later
    // failure is logged again.
    if (!m_failureLogged) {
        m_failureLogged = true;
        NSLog("UserDefaults: cannot save " + m_path + " (" + error.message + "); changes are kept in memory only");
    }
    return false;
}

void UserDefaults::setObject(PlistValue value, const std::string& key)
{
    m_values.insert_or_assign(key, std::move(value));
    save();
    // kit's own texts follow the preferred languages as soon as they change.
    if (key == preferredLanguagesKey)
        applyPreferredLanguages();
}

// Returns a pointer to the stored value itself, or null for an unknown key. Setting that key again
// changes the value behind it, and removing the key leaves it dangling.
const PlistValue* UserDefaults::objectForKey(std::string_view key) const
{
    auto found = m_values.find(key);
    return found == m_values.end() ? nullptr : &found->second;
}

void UserDefaults::removeObjectForKey(const std::string& key)
{
    // Removing a key that is not there writes no file.
    if (m_values.erase(key) == 0)
        return;
    save();
    if (key == preferredLanguagesKey)
        applyPreferredLanguages();
}

bool UserDefaults::synchronize()
{
    // Writes only when an earlier save failed; otherwise the file already holds every change.
    return !m_unsaved || save();
}

} // namespace kit
