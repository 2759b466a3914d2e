/*
 * Holds property lists as a tree of variant values and moves them between memory and files.
 * Reading goes from the file's bytes to the XML or binary reader, picked by the first eight bytes,
 * and ends in a value or a message that tells why there is none. Writing copies the tree into a
 * libplist one, encodes that, and puts the bytes in a temporary file that is renamed over the
 * target. Typed accessors answer null for a value of another type, and the lookups and array
 * visiting rest on that.
 */
#include "kit/foundation/PropertyList.h"

#include "kit/foundation/FileDescriptor.h"
#include "kit/foundation/PropertyListReader.h"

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
#include <new>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace kit {

PlistValue::PlistValue() = default;
PlistValue::PlistValue(std::string text)
    : m_value(std::move(text))
{
}
// Without this overload a literal would become a boolean, as a pointer converts to bool in
// preference to std::string. Null gives empty text.
PlistValue::PlistValue(const char* text)
    : m_value(std::string(text ? text : ""))
{
}
PlistValue::PlistValue(std::int64_t integer)
    : m_value(integer)
{
}
// Keeps a plain int from being ambiguous between the 64-bit, double and bool overloads.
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

// Takes nested containers apart with a list on the heap instead of recursion, so that a deep tree
// does not use up the stack. Each value popped from `pending` first hands over its own nested
// containers, so its destructor finds it empty and returns at once.
PlistValue::~PlistValue()
{
    if (!holdsElements())
        return;
    std::vector<PlistValue> pending;
    moveNestedInto(pending);
    while (!pending.empty()) {
        PlistValue last = std::move(pending.back());
        pending.pop_back();
        last.moveNestedInto(pending);
    }
}

bool PlistValue::holdsElements() const
{
    const Array* items = array();
    const Dictionary* entries = dictionary();
    return (items && !items->empty()) || (entries && !entries->empty());
}

// Moves the arrays and dictionaries held here to `pending` and drops the rest, so that what is freed here
// holds nothing nested.
void PlistValue::moveNestedInto(std::vector<PlistValue>& pending)
{
    if (Array* items = array()) {
        for (PlistValue& item : *items) {
            // Text, numbers and empty containers stay behind and are freed by clear().
            if (item.holdsElements())
                pending.push_back(std::move(item));
        }
        items->clear();
    } else if (Dictionary* entries = dictionary()) {
        for (auto& entry : *entries) {
            if (entry.second.holdsElements())
                pending.push_back(std::move(entry.second));
        }
        entries->clear();
    }
}

PlistValue::Type PlistValue::type() const
{
    // The variant's alternatives are declared in the order of Type.
    return static_cast<Type>(m_value.index());
}

// Like the accessors below, null when the value holds another type. Nothing is converted: an
// integer 3 answers null from real().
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

// Null both for a missing key and for a value that is no dictionary, so callers need no type check
// first.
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

// The type counts too: integer 1 and real 1.0 differ.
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

// Builds a new libplist node, children included, that the caller owns. An array or dictionary node
// takes over the nodes put in it, so freeing the root frees them all.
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
        // NaN and infinity have no whole second; they are written as the reference date itself.
        if (!std::isfinite(when))
            when = 0;
        // Floor keeps the microseconds from being negative: -1.25 becomes -2 and 750000.
        double whole = std::floor(when);
        auto micros = static_cast<std::int32_t>(std::lround((when - whole) * 1e6));
        // Rounding can fill the second: 5.9999999 gives 5 and 1000000, which is carried to 6 and
        // 0.
        if (micros >= 1000000) {
            whole += 1;
            micros = 0;
        }
        // Converting a double outside the 32-bit range would be undefined, so a far date is held
        // at the nearest end.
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
    // Reached only by a type with no case above; the caller still gets a node, not null.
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
    // Not blocking, so that a named pipe in the file's place cannot hold the reader; it is refused below.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        reason = "cannot open " + path + ": " + systemError(errno);
        return false;
    }
    // Closes the file on each refusal once it is open. The message is built before the call, so
    // errno is read before close can change it.
    auto refuse = [&](std::string why) {
        reason = std::move(why);
        ::close(fd);
        return false;
    };
    struct stat info { };
    // Asked of the open descriptor, not the path, so the file checked is the one read.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return refuse(path + ": not a regular file");
    constexpr std::size_t limit = plist_reading::maxFileSize;
    auto refuseTooLarge = [&] { return refuse(path + ": larger than " + std::to_string(limit >> 20) + " MB"); };
    if (static_cast<std::uint64_t>(info.st_size) > limit)
        return refuseTooLarge();
    // One byte more than the file's size, so that the end shows without growing the buffer.
    bytes.resize(static_cast<std::size_t>(info.st_size) + 1);
    std::size_t done = 0;
    for (;;) {
        // Full before the end was seen, so the file has grown since fstat. A 10-byte file gets an
        // 11-byte buffer and ends at done = 10; had it grown to 30 bytes, the buffer would go 11,
        // 22, 44.
        if (done == bytes.size()) {
            if (done > limit)
                return refuseTooLarge();
            bytes.resize(bytes.size() * 2);
        }
        ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return refuse("cannot read " + path + ": " + systemError(errno));
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    ::close(fd);
    bytes.resize(done);
    return true;
}

// The file that a path names once its symbolic links are followed (a link's text is relative to its folder);
// the path itself when it is no link. A loop of links ends after a bounded number of steps.
std::string followSymbolicLinks(std::string path)
{
    for (int step = 0; step < 40; ++step) {
        std::string link(PATH_MAX, '\0');
        ssize_t length = ::readlink(path.c_str(), link.data(), link.size());
        // readlink fails for a plain or missing file, which ends the walk; a length that fills the
        // buffer may be cut short, so that link is not followed.
        if (length <= 0 || static_cast<std::size_t>(length) >= link.size())
            return path;
        link.resize(static_cast<std::size_t>(length));
        // For "/a/b/link" holding "../c.plist" the next path is "/a/b/../c.plist".
        if (link.front() != '/') {
            auto slash = path.rfind('/');
            link = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + link;
        }
        path = std::move(link);
    }
    return path;
}

} // namespace

PlistReadResult readPropertyList(std::string_view bytes)
{
    try {
        std::string reason;
        std::optional<PlistValue> value;
        if (bytes.empty())
            reason = "the input is empty";
        else if (bytes.substr(0, binaryMagic.size()) == binaryMagic)
            value = plist_reading::readBinary(bytes, reason);
        else
            value = plist_reading::readXml(bytes, reason);
        if (!value)
            return failure(std::move(reason));
        return { std::move(value), {} };
    } catch (const std::bad_alloc&) {
        // Memory running out becomes an ordinary failure; other exceptions pass through.
        return failure("there is not enough memory to read it");
    }
}

PlistReadResult readPropertyListFile(const std::string& path)
{
    std::string bytes;
    std::string reason;
    if (!readFile(path, bytes, reason))
        return failure(std::move(reason));
    PlistReadResult result = readPropertyList(bytes);
    // The path is added only here, since the reasons from readFile already name it.
    if (!result.value)
        result.error.message = path + ": " + result.error.message;
    return result;
}

std::optional<std::string> PlistElement::stringForKey(std::string_view key) const
{
    const PlistValue* item = m_value->objectForKey(key);
    const std::string* text = item ? item->string() : nullptr;
    return text ? std::optional<std::string>(*text) : std::nullopt;
}

// Moves the text out and leaves the key in place with an unspecified string, so a key is to be
// taken once. It can be const because it changes the value pointed to, not the element.
std::optional<std::string> PlistElement::takeStringForKey(std::string_view key) const
{
    PlistValue* item = m_value->objectForKey(key);
    std::string* text = item ? item->string() : nullptr;
    return text ? std::optional<std::string>(std::move(*text)) : std::nullopt;
}

PlistArrayReadResult readPropertyListArrayFile(const std::string& path, const PlistElementVisitor& visit)
{
    PlistArrayReadResult result;
    PlistReadResult read = readPropertyListFile(path);
    if (!read.value) {
        result.error = std::move(read.error);
        return result;
    }
    // Set for any root that could be parsed: when it is no array, nothing is visited and rootType
    // tells the caller what was there.
    result.read = true;
    result.rootType = read.value->type();
    PlistValue::Array* elements = read.value->array();
    if (!elements)
        return result;
    for (std::size_t index = 0; index < elements->size(); ++index) {
        // The element refers into the array and its value is replaced right after the visit, so a
        // visitor must copy or take what it wants to keep.
        visit(index, PlistElement((*elements)[index]));
        // Each element goes once visited, so that a large file is never held twice.
        (*elements)[index] = PlistValue();
    }
    return result;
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
    // An empty result means that the encoding failed; writePropertyListFile turns it into an
    // error.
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
    // Encoded before any file is touched, so a failure here leaves the old file as it was.
    try {
        bytes = writePropertyList(value, format);
    } catch (const std::exception& problem) {
        return fail(std::string("cannot encode the property list: ") + problem.what());
    }
    if (bytes.empty())
        return fail("cannot encode the property list");

    // A temporary file beside the target, renamed over it once complete: readers see the old file or the
    // new one, never a part. A symbolic link is followed, so that the file it names is replaced and the link
    // stays; the new file keeps the old one's permissions.
    const std::string target = followSymbolicLinks(path);
    struct stat old { };
    // When there is no regular file to replace, the new one keeps the permissions that 0666 and
    // the umask give.
    bool replacing = ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    static std::atomic<unsigned> counter { 0 };
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        // The process id keeps processes apart and the counter the threads of one; O_EXCL refuses
        // a name left from before, and the next round takes the next number.
        temporary = target + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return fail("cannot create " + temporary + ": " + systemError(errno));
    // Owner first, then mode, as changing the owner can clear the set-user-ID and set-group-ID
    // bits. The mask drops the file type: 0100644 becomes 0644.
    if (replacing) {
        // The owner can only be kept by a privileged writer; a failure leaves the writer's own.
        [[maybe_unused]] int ignored = ::fchown(fd, old.st_uid, old.st_gid);
        ::fchmod(fd, old.st_mode & 07777);
    }
    bool written = writeAll(fd, bytes.data(), bytes.size());
    int writeErrno = errno;
    // Flushed before the rename, so that the final name is not given to data that a crash could
    // still lose. After a failed write fsync is skipped, so errno still tells of the write.
    written = written && ::fsync(fd) == 0;
    if (!written)
        writeErrno = errno;
    // Close runs in any case, but its error is reported only when nothing failed before it.
    if (::close(fd) != 0 && written) {
        written = false;
        writeErrno = errno;
    }
    if (!written) {
        ::unlink(temporary.c_str());
        return fail("cannot write " + temporary + ": " + systemError(writeErrno));
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        // Saved before unlink can change errno.
        int renameErrno = errno;
        ::unlink(temporary.c_str());
        return fail("cannot replace " + target + ": " + systemError(renameErrno));
    }
    return true;
}

} // namespace kit
