#include "glossary/GlossaryResource.h"

#include "kit/foundation/Bundle.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/PropertyList.h"

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace {

constexpr std::string_view resourceName = "Defs-Ku";
constexpr std::string_view resourceType = "plist";

const char* describe(kit::PlistValue::Type type)
{
    switch (type) {
    case kit::PlistValue::Type::String:
        return "a text";
    case kit::PlistValue::Type::Integer:
        return "an integer";
    case kit::PlistValue::Type::Real:
        return "a real number";
    case kit::PlistValue::Type::Boolean:
        return "a boolean";
    case kit::PlistValue::Type::Date:
        return "a date";
    case kit::PlistValue::Type::Data:
        return "data";
    case kit::PlistValue::Type::Array:
        return "an array";
    case kit::PlistValue::Type::Dictionary:
        return "a dictionary";
    }
    return "a value";
}

std::string fileName(const std::string& path)
{
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Builds one record from a dictionary element, or names the required keys that it lacks in `problem`.
bool readEntry(const kit::PlistElement& element, DefKu& record, std::string& problem)
{
    constexpr std::array<const char*, 3> requiredKeys { "kurdi", "textDetail", "webImage" };
    std::array<std::optional<std::string>, 3> texts;
    std::string missing;
    int missingCount = 0;
    for (std::size_t i = 0; i < requiredKeys.size(); ++i) {
        texts[i] = element.takeStringForKey(requiredKeys[i]);
        if (texts[i])
            continue;
        missing += (missing.empty() ? "\"" : ", \"") + std::string(requiredKeys[i]) + "\"";
        ++missingCount;
    }
    if (missingCount > 0) {
        problem = missing + (missingCount == 1 ? " is" : " are") + " missing or not text";
        return false;
    }
    // "english" is optional: a value of another type counts as absent.
    record.english = element.takeStringForKey("english");
    record.kurdi = std::move(texts[0]);
    record.textView = std::move(*texts[1]);
    record.webImage = std::move(*texts[2]);
    return true;
}

} // namespace

void loadDefinitions(std::vector<DefKu>& defsArray)
{
    auto path = kit::Bundle::mainBundle().pathForResource(std::string(resourceName), std::string(resourceType));
    if (!path) {
        kit::NSLog(std::string(resourceName) + "." + std::string(resourceType)
            + ": not found in the app bundle; the glossary is empty");
        return;
    }
    loadDefinitionsFromFile(*path, defsArray);
}

void loadDefinitionsFromFile(const std::string& path, std::vector<DefKu>& defsArray)
{
    const std::string name = fileName(path);
    std::string problem;
    // Element by element: the four texts of each entry are moved into its record.
    kit::PlistArrayReadResult read
        = kit::readPropertyListArrayFile(path, [&](std::size_t index, const kit::PlistElement& element) {
              // Entries are numbered from 1 in the log, as a reader of the file counts them.
              auto skipped = [&](const std::string& why) {
                  kit::NSLog(name + ": entry " + std::to_string(index + 1) + " skipped: " + why);
              };
              if (!element.isDictionary()) {
                  skipped(std::string("it is ") + describe(element.type()) + ", not a dictionary");
                  return;
              }
              DefKu record;
              if (!readEntry(element, record, problem)) {
                  skipped(problem);
                  return;
              }
              defsArray.push_back(std::move(record));
          });
    if (!read.read) {
        kit::NSLog(name + ": cannot be read: " + read.error.message + "; the glossary is empty");
        return;
    }
    if (read.rootType != kit::PlistValue::Type::Array)
        kit::NSLog(name + ": the root is " + describe(read.rootType) + ", not an array; the glossary is empty");
}
