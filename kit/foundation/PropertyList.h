#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kit {

// One property-list value: text, integer, real, boolean, date, data, array or dictionary.
// A small value type; arrays and dictionaries own their elements.
class PlistValue {
public:
    struct Date {
        double secondsSinceReferenceDate = 0; // seconds since 2001-01-01 00:00:00 UTC
        bool operator==(const Date&) const = default;
    };
    using Data = std::vector<std::uint8_t>;
    using Array = std::vector<PlistValue>;
    using Dictionary = std::map<std::string, PlistValue, std::less<>>;

    enum class Type { String, Integer, Real, Boolean, Date, Data, Array, Dictionary };

    PlistValue();                      // an empty text
    PlistValue(std::string text);      // NOLINT(google-explicit-constructor): values read naturally
    PlistValue(const char* text);      // NOLINT(google-explicit-constructor)
    PlistValue(std::int64_t integer);  // NOLINT(google-explicit-constructor)
    PlistValue(int integer);           // NOLINT(google-explicit-constructor)
    PlistValue(double real);           // NOLINT(google-explicit-constructor)
    PlistValue(bool boolean);          // NOLINT(google-explicit-constructor)
    PlistValue(Date date);             // NOLINT(google-explicit-constructor)
    PlistValue(Data data);             // NOLINT(google-explicit-constructor)
    PlistValue(Array array);           // NOLINT(google-explicit-constructor)
    PlistValue(Dictionary dictionary); // NOLINT(google-explicit-constructor)
    // Nested arrays and dictionaries are freed from a list of their own, without recursion, so that no depth
    // of nesting can exhaust the stack.
    ~PlistValue();
    PlistValue(const PlistValue&) = default;
    PlistValue(PlistValue&&) = default;
    PlistValue& operator=(const PlistValue&) = default;
    PlistValue& operator=(PlistValue&&) = default;

    Type type() const;
    bool isString() const { return type() == Type::String; }
    bool isArray() const { return type() == Type::Array; }
    bool isDictionary() const { return type() == Type::Dictionary; }

    // Typed access: null when the value is of another type.
    const std::string* string() const;
    const std::int64_t* integer() const;
    const double* real() const;
    const bool* boolean() const;
    const Date* date() const;
    const Data* data() const;
    const Array* array() const;
    const Dictionary* dictionary() const;
    // Mutable access, so that a reader can move texts and elements out instead of copying them.
    std::string* string();
    Array* array();
    Dictionary* dictionary();

    // The value under a key of a dictionary (exact, case-sensitive); null when absent or not a dictionary.
    const PlistValue* objectForKey(std::string_view key) const;
    PlistValue* objectForKey(std::string_view key);

    bool operator==(const PlistValue&) const;

private:
    bool holdsElements() const;
    void moveNestedInto(std::vector<PlistValue>& pending);

    std::variant<std::string, std::int64_t, double, bool, Date, Data, Array, Dictionary> m_value;
};

enum class PlistFormat { Xml, Binary };

// What went wrong when a property list could not be read.
struct PlistError {
    std::string message;
};

// A parsed property list or the reason it could not be read.
struct PlistReadResult {
    std::optional<PlistValue> value;
    PlistError error; // meaningful only when value is empty
};

// Reads a property list in either encoding (XML or binary, told apart by its first bytes). The input is
// treated as hostile: see PropertyListReader.h for the limits on nesting, sharing and size.
PlistReadResult readPropertyList(std::string_view bytes);
PlistReadResult readPropertyListFile(const std::string& path);

// One element of an array that readPropertyListArrayFile is reading, valid only during the visit.
class PlistElement {
public:
    explicit PlistElement(PlistValue& value)
        : m_value(&value)
    {
    }
    PlistValue::Type type() const { return m_value->type(); }
    bool isDictionary() const { return m_value->isDictionary(); }
    // For a dictionary element: the text under a key (exact, case-sensitive); empty when the key is absent,
    // holds another type, or the element is not a dictionary.
    std::optional<std::string> stringForKey(std::string_view key) const;
    // The same, moving the text out of the element instead of copying it: the element is the reader's and
    // goes after the visit.
    std::optional<std::string> takeStringForKey(std::string_view key) const;
    // The whole element as a value.
    const PlistValue& value() const { return *m_value; }

private:
    PlistValue* m_value;
};

// Reads a property list file whose root is an array, element by element in file order, handing each to
// `visit` with its 0-based index; a large glossary is thus never held twice. When the root is not an array,
// no element is visited and `rootType` names what the root is.
struct PlistArrayReadResult {
    bool read = false; // false: the file could not be read, see `error`
    PlistError error;
    PlistValue::Type rootType = PlistValue::Type::Array;
};
using PlistElementVisitor = std::function<void(std::size_t index, const PlistElement& element)>;
PlistArrayReadResult readPropertyListArrayFile(const std::string& path, const PlistElementVisitor& visit);

// Encodes a value; the file variant writes atomically (a temporary file in the same folder, then renamed over
// the target) and answers whether it succeeded, with the reason in `error` when one is given.
// Dates keep microseconds in the binary encoding and whole seconds in XML, between 1933 and 2069.
std::string writePropertyList(const PlistValue& value, PlistFormat format);
bool writePropertyListFile(const PlistValue& value, const std::string& path, PlistFormat format,
    PlistError* error = nullptr);

} // namespace kit
