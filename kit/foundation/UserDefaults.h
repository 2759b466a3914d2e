#pragma once

#include <string>
#include <string_view>

#include "kit/foundation/PropertyList.h"

namespace kit {

// The user's persistent settings: a dictionary of property-list values kept in memory and saved, after every
// change, as an XML property list at <config folder>/Ruverezu/<bundle identifier>.plist. Used from the main
// thread only. A file that cannot be read is moved aside as "<file>.damaged-<n>" and the defaults start empty;
// saving writes through a symbolic link and keeps the file's permissions.
class UserDefaults {
public:
    static UserDefaults& standardUserDefaults();
    // Drops the shared instance, so that the next standardUserDefaults() reads the file again, as a new
    // launch of the app would. For tests.
    static void resetStandardUserDefaults();

    // Stores a value and saves the file at once. When saving fails, the value stays in memory.
    void setObject(PlistValue value, const std::string& key);
    // The value under a key; null when absent. Valid until that key is set or removed again.
    const PlistValue* objectForKey(std::string_view key) const;
    void removeObjectForKey(const std::string& key);
    // Saves what is in memory if an earlier save failed; answers whether the file holds the current values.
    bool synchronize();

    std::string filePath() const { return m_path; }

    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;
    ~UserDefaults();

private:
    explicit UserDefaults(std::string path);
    void load();
    void keepAside(const std::string& problem);
    bool save();

    std::string m_path;
    PlistValue::Dictionary m_values;
    bool m_unsaved = false;
    bool m_failureLogged = false;
    bool m_keepFile = false; // the file could not be read nor moved aside: never write over it
};

} // namespace kit
