#include "kit/foundation/PropertyList.h"

#include "kit/foundation/FileDescriptor.h"

#include <plist/plist.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <limits>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace kit {

PlistValue::PlistValue() = default;
PlistValue::PlistValue(std::string text)
    : m_value(std::move(text))
{
}
PlistValue::PlistValue(const char* text)
    : m_value(std::string(text ? text : ""))
{
}
PlistValue::PlistValue(std::int64_t integer)
    : m_value(integer)
{
}
PlistValue::PlistValue(int integer)
    : m_value(static_cast<std::int64_t>(integer))
{
}
PlistValue::PlistValue(double real)
    : m_value(real)
{
}
PlistValue::PlistValue(bool boolean)
    : m_value(boolean)
{
}
PlistValue::PlistValue(Date date)
    : m_value(date)
{
}
PlistValue::PlistValue(Data data)
    : m_value(std::move(data))
{
}
PlistValue::PlistValue(Array array)
    : m_value(std::move(array))
{
}
PlistValue::PlistValue(Dictionary dictionary)
    : m_value(std::move(dictionary))
{
}

PlistValue::Type PlistValue::type() const
{
    // The variant's alternatives are declared in the order of Type.
    return static_cast<Type>(m_value.index());
}

const std::string* PlistValue::string() const
{
    return std::get_if<std::string>(&m_value);
}
const std::int64_t* PlistValue::integer() const
{
    return std::get_if<std::int64_t>(&m_value);
}
const double* PlistValue::real() const
{
    return std::get_if<double>(&m_value);
}
const bool* PlistValue::boolean() const
{
    return std::get_if<bool>(&m_value);
}
const PlistValue::Date* PlistValue::date() const
{
    return std::get_if<Date>(&m_value);
}
const PlistValue::Data* PlistValue::data() const
{
    return std::get_if<Data>(&m_value);
}
const PlistValue::Array* PlistValue::array() const
{
    return std::get_if<Array>(&m_value);
}
const PlistValue::Dictionary* PlistValue::dictionary() const
{
    return std::get_if<Dictionary>(&m_value);
}

std::string* PlistValue::string()
{
    return std::get_if<std::string>(&m_value);
}
PlistValue::Array* PlistValue::array()
{
    return std::get_if<Array>(&m_value);
}
PlistValue::Dictionary* PlistValue::dictionary()
{
    return std::get_if<Dictionary>(&m_value);
}

const PlistValue* PlistValue::objectForKey(std::string_view key) const
{
    const Dictionary* entries = dictionary();
    if (!entries)
        return nullptr;
    auto found = entries->find(key);
    return found == entries->end() ? nullptr : &found->second;
}

PlistValue* PlistValue::objectForKey(std::string_view key)
{
    return const_cast<PlistValue*>(std::as_const(*this).objectForKey(key));
}

bool PlistValue::operator==(const PlistValue& other) const
{
    return m_value == other.m_value;
}

namespace {

constexpr std::string_view binaryMagic = "bplist00";

// Owns a libplist tree.
struct NodeDeleter {
    void operator()(void* node) const { plist_free(node); }
};
using Node = std::unique_ptr<void, NodeDeleter>;

// Owns a buffer that libplist allocated with malloc (keys, iterators).
struct MallocDeleter {
    void operator()(void* pointer) const { std::free(pointer); }
};

PlistValue::Date dateFromNode(plist_t node)
{
    std::int32_t seconds = 0;
    std::int32_t micros = 0;
    plist_get_date_val(node, &seconds, &micros);
    // libplist 2.2 splits a binary date before 2001 by truncating toward zero and keeps the fraction's size
    // only, so -999.5 arrives as (-999, 500000). Whole-second dates are unaffected.
    double fraction = static_cast<double>(micros) / 1e6;
    double value = seconds < 0 ? seconds - std::abs(fraction) : seconds + fraction;
    return { value };
}

// Converts a libplist tree into a value. Strings are copied once, straight from libplist's buffers; arrays
// are reserved and walked with libplist's iterators (its indexed access is linear in older versions).
PlistValue fromNode(plist_t node, int depth)
{
    if (depth > 512)
        throw std::runtime_error("nested too deeply");
    switch (plist_get_node_type(node)) {
    case PLIST_STRING:
    case PLIST_KEY: {
        std::uint64_t length = 0;
        const char* text = plist_get_string_ptr(node, &length);
        if (text)
            return std::string(text, static_cast<std::size_t>(length));
        char* copy = nullptr; // a key node has no pointer accessor
        plist_get_key_val(node, &copy);
        std::unique_ptr<char, MallocDeleter> owned(copy);
        return std::string(copy ? copy : "");
    }
    case PLIST_UINT: {
        std::uint64_t value = 0;
        plist_get_uint_val(node, &value);
        return static_cast<std::int64_t>(value); // libplist keeps signed integers in two's complement
    }
    case PLIST_UID: {
        std::uint64_t value = 0;
        plist_get_uid_val(node, &value);
        return static_cast<std::int64_t>(value);
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        return value;
    }
    case PLIST_BOOLEAN: {
        std::uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return value != 0;
    }
    case PLIST_DATE:
        return dateFromNode(node);
    case PLIST_DATA: {
        std::uint64_t length = 0;
        const char* bytes = plist_get_data_ptr(node, &length);
        const auto* begin = reinterpret_cast<const std::uint8_t*>(bytes);
        return bytes ? PlistValue::Data(begin, begin + length) : PlistValue::Data();
    }
    case PLIST_ARRAY: {
        PlistValue::Array items;
        items.reserve(plist_array_get_size(node));
        plist_array_iter rawIter = nullptr;
        plist_array_new_iter(node, &rawIter);
        std::unique_ptr<void, MallocDeleter> iter(rawIter);
        for (;;) {
            plist_t item = nullptr;
            plist_array_next_item(node, rawIter, &item);
            if (!item)
                break;
            items.push_back(fromNode(item, depth + 1));
        }
        return items;
    }
    case PLIST_DICT: {
        PlistValue::Dictionary entries;
        plist_dict_iter rawIter = nullptr;
        plist_dict_new_iter(node, &rawIter);
        std::unique_ptr<void, MallocDeleter> iter(rawIter);
        for (;;) {
            char* rawKey = nullptr;
            plist_t item = nullptr;
            plist_dict_next_item(node, rawIter, &rawKey, &item);
            std::unique_ptr<char, MallocDeleter> key(rawKey);
            if (!item)
                break;
            // The first of duplicate keys wins, as in libplist's own lookup.
            entries.try_emplace(std::string(rawKey ? rawKey : ""), fromNode(item, depth + 1));
        }
        return entries;
    }
    case PLIST_NONE:
    default:
        throw std::runtime_error("holds a value of unknown type");
    }
}

plist_t toNode(const PlistValue& value)
{
    switch (value.type()) {
    case PlistValue::Type::String:
        return plist_new_string(value.string()->c_str());
    case PlistValue::Type::Integer:
        return plist_new_uint(static_cast<std::uint64_t>(*value.integer()));
    case PlistValue::Type::Real:
        return plist_new_real(*value.real());
    case PlistValue::Type::Boolean:
        return plist_new_bool(*value.boolean() ? 1 : 0);
    case PlistValue::Type::Date: {
        // libplist keeps whole seconds (32 bits) and microseconds; the XML encoding keeps whole seconds only.
        double when = value.date()->secondsSinceReferenceDate;
        if (!std::isfinite(when))
            when = 0;
        double whole = std::floor(when);
        auto micros = static_cast<std::int32_t>(std::lround((when - whole) * 1e6));
        if (micros >= 1000000) {
            whole += 1;
            micros = 0;
        }
        whole = std::clamp(whole, static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX));
        return plist_new_date(static_cast<std::int32_t>(whole), micros);
    }
    case PlistValue::Type::Data: {
        const PlistValue::Data& bytes = *value.data();
        return plist_new_data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    case PlistValue::Type::Array: {
        plist_t array = plist_new_array();
        for (const PlistValue& item : *value.array())
            plist_array_append_item(array, toNode(item));
        return array;
    }
    case PlistValue::Type::Dictionary: {
        plist_t dictionary = plist_new_dict();
        for (const auto& [key, item] : *value.dictionary())
            plist_dict_set_item(dictionary, key.c_str(), toNode(item));
        return dictionary;
    }
    }
    return plist_new_string("");
}

PlistReadResult failure(std::string message)
{
    return { std::nullopt, PlistError { std::move(message) } };
}

std::string systemError(int code)
{
    return std::strerror(code);
}

// Reads a whole file; answers the reason when it cannot.
bool readFile(const std::string& path, std::string& bytes, std::string& reason)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        reason = "cannot open " + path + ": " + systemError(errno);
        return false;
    }
    struct stat info { };
    std::size_t expected = ::fstat(fd, &info) == 0 && info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0;
    // One byte more than the file's size, so that the end shows without growing the buffer.
    bytes.resize(expected + 1);
    std::size_t done = 0;
    for (;;) {
        if (done == bytes.size())
            bytes.resize(bytes.size() * 2);
        ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            reason = "cannot read " + path + ": " + systemError(errno);
            ::close(fd);
            return false;
        }
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    ::close(fd);
    bytes.resize(done);
    return true;
}

// Parses either encoding, told apart by the binary header; answers null with the reason on failure.
Node parse(std::string_view bytes, std::string& reason)
{
    if (bytes.empty()) {
        reason = "the input is empty";
        return nullptr;
    }
    if (bytes.size() > std::numeric_limits<std::uint32_t>::max()) {
        reason = "the input is too large for a property list";
        return nullptr;
    }
    bool binary = bytes.substr(0, binaryMagic.size()) == binaryMagic;
    plist_t raw = nullptr;
    auto length = static_cast<std::uint32_t>(bytes.size());
    if (binary)
        plist_from_bin(bytes.data(), length, &raw);
    else
        plist_from_xml(bytes.data(), length, &raw);
    if (!raw)
        reason = binary ? "not a valid binary property list (damaged or truncated)" : "not a valid XML property list";
    return Node(raw);
}

// Reads and parses a file; answers null with the reason, which names the file, on failure.
Node parseFile(const std::string& path, std::string& reason)
{
    std::string bytes;
    if (!readFile(path, bytes, reason))
        return nullptr;
    Node root = parse(bytes, reason);
    if (!root)
        reason = path + ": " + reason;
    return root;
}

PlistValue::Type typeOf(plist_t node)
{
    switch (plist_get_node_type(node)) {
    case PLIST_UINT:
    case PLIST_UID:
        return PlistValue::Type::Integer;
    case PLIST_REAL:
        return PlistValue::Type::Real;
    case PLIST_BOOLEAN:
        return PlistValue::Type::Boolean;
    case PLIST_DATE:
        return PlistValue::Type::Date;
    case PLIST_DATA:
        return PlistValue::Type::Data;
    case PLIST_ARRAY:
        return PlistValue::Type::Array;
    case PLIST_DICT:
        return PlistValue::Type::Dictionary;
    default:
        return PlistValue::Type::String;
    }
}

} // namespace

PlistReadResult readPropertyList(std::string_view bytes)
{
    try {
        std::string reason;
        Node root = parse(bytes, reason);
        if (!root)
            return failure(std::move(reason));
        return { fromNode(root.get(), 0), {} };
    } catch (const std::exception& error) {
        return failure(std::string("the property list cannot be converted: ") + error.what());
    }
}

struct PlistElementAccess {
    static PlistElement make(plist_t node) { return PlistElement(node); }
};

PlistValue::Type PlistElement::type() const
{
    return typeOf(m_node);
}

std::optional<std::string> PlistElement::stringForKey(const std::string& key) const
{
    if (plist_get_node_type(m_node) != PLIST_DICT)
        return std::nullopt;
    plist_t item = plist_dict_get_item(m_node, key.c_str());
    if (!item || plist_get_node_type(item) != PLIST_STRING)
        return std::nullopt;
    std::uint64_t length = 0;
    const char* text = plist_get_string_ptr(item, &length);
    return text ? std::string(text, static_cast<std::size_t>(length)) : std::string();
}

PlistValue PlistElement::value() const
{
    return fromNode(m_node, 1);
}

PlistArrayReadResult readPropertyListArrayFile(const std::string& path, const PlistElementVisitor& visit)
{
    PlistArrayReadResult result;
    try {
        Node root = parseFile(path, result.error.message);
        if (!root)
            return result;
        result.read = true;
        result.rootType = typeOf(root.get());
        if (result.rootType != PlistValue::Type::Array)
            return result;
        plist_array_iter rawIter = nullptr;
        plist_array_new_iter(root.get(), &rawIter);
        std::unique_ptr<void, MallocDeleter> iter(rawIter);
        for (std::size_t index = 0;; ++index) {
            plist_t item = nullptr;
            plist_array_next_item(root.get(), rawIter, &item);
            if (!item)
                break;
            visit(index, PlistElementAccess::make(item));
        }
    } catch (const std::exception& error) {
        result.read = false;
        result.error.message = path + ": " + error.what();
    }
    return result;
}

PlistReadResult readPropertyListFile(const std::string& path)
{
    try {
        std::string bytes;
        std::string reason;
        if (!readFile(path, bytes, reason))
            return failure(std::move(reason));
        PlistReadResult result = readPropertyList(bytes);
        if (!result.value)
            result.error.message = path + ": " + result.error.message;
        return result;
    } catch (const std::exception& error) {
        return failure(path + ": " + error.what());
    }
}

std::string writePropertyList(const PlistValue& value, PlistFormat format)
{
    Node root(toNode(value));
    char* out = nullptr;
    std::uint32_t length = 0;
    if (format == PlistFormat::Binary)
        plist_to_bin(root.get(), &out, &length);
    else
        plist_to_xml(root.get(), &out, &length);
    if (!out)
        return {};
    std::string bytes(out, length);
    if (format == PlistFormat::Binary)
        plist_to_bin_free(out);
    else
        plist_to_xml_free(out);
    return bytes;
}

bool writePropertyListFile(const PlistValue& value, const std::string& path, PlistFormat format, PlistError* error)
{
    auto fail = [error](std::string message) {
        if (error)
            error->message = std::move(message);
        return false;
    };
    std::string bytes;
    try {
        bytes = writePropertyList(value, format);
    } catch (const std::exception& problem) {
        return fail(std::string("cannot encode the property list: ") + problem.what());
    }
    if (bytes.empty())
        return fail("cannot encode the property list");

    // A temporary file beside the target, renamed over it once complete: readers see the old file or the
    // new one, never a part.
    static std::atomic<unsigned> counter { 0 };
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return fail("cannot create " + temporary + ": " + systemError(errno));
    bool written = writeAll(fd, bytes.data(), bytes.size());
    int writeErrno = errno;
    written = written && ::fsync(fd) == 0;
    if (!written)
        writeErrno = errno;
    if (::close(fd) != 0 && written) {
        written = false;
        writeErrno = errno;
    }
    if (!written) {
        ::unlink(temporary.c_str());
        return fail("cannot write " + temporary + ": " + systemError(writeErrno));
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        int renameErrno = errno;
        ::unlink(temporary.c_str());
        return fail("cannot replace " + path + ": " + systemError(renameErrno));
    }
    return true;
}

} // namespace kit
