/*
 * Splits text into the parts of a URL and answers questions about its path. URLWithString() finds
 * the scheme, marks out the authority, checks the characters of the whole text and only then cuts
 * out host, port, path and query. The check comes first because percentDecoded() copies a
 * malformed escape through without reporting it. Host and path are stored decoded, scheme and
 * query as written, and the two path helpers work on the decoded path.
 */
#include "kit/foundation/URL.h"

#include <algorithm>
#include <charconv>

namespace kit {

namespace {

// Compares ASCII ranges directly: std::isalpha depends on the locale and is undefined for the
// negative char values that non-ASCII bytes can have.
bool isAlpha(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Gives -1 for anything but a hex digit, so callers test the sign and 0 remains a valid digit.
int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Characters that may stand unescaped somewhere in a URL: unreserved, reserved and "%".
bool isURLCharacter(char c)
{
    if (isAlpha(c) || isDigit(c))
        return true;
    switch (c) {
    case '-':
    case '.':
    case '_':
    case '~': // unreserved
    case ':':
    case '/':
    case '?':
    case '#':
    case '[':
    case ']':
    case '@': // general delimiters
    case '!':
    case '$':
    case '&':
    case '\'':
    case '(':
    case ')':
    case '*':
    case '+':
    case ',':
    case ';':
    case '=':
    case '%':
        return true;
    default:
        return false;
    }
}

// Turns each well-formed escape into one byte and copies the rest: "%41b" gives 4 * 16 + 1 = 65,
// hence "Ab". The result is plain bytes and need not be valid UTF-8, as "%FF" shows.
std::string percentDecoded(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The first digit is looked up only when two more characters exist, and the second only
        // when the first is valid, so neither index passes the end.
        int high = i + 2 < text.size() && text[i] == '%' ? hexValue(text[i + 1]) : -1;
        int low = high >= 0 ? hexValue(text[i + 2]) : -1;
        if (low >= 0) {
            result.push_back(static_cast<char>(high * 16 + low));
            i += 2;
        } else {
            result.push_back(text[i]);
        }
    }
    return result;
}

// Checks the characters and escapes; brackets only inside the authority, one "#" at most.
bool hasValidCharacters(std::string_view text, std::size_t authorityBegin, std::size_t authorityEnd)
{
    bool seenFragment = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (!isURLCharacter(c))
            return false;
        if (c == '%' && (i + 2 >= text.size() || hexValue(text[i + 1]) < 0 || hexValue(text[i + 2]) < 0))
            return false;
        if ((c == '[' || c == ']') && (i < authorityBegin || i >= authorityEnd))
            return false;
        if (c == '#') {
            if (seenFragment)
                return false;
            seenFragment = true;
        }
    }
    return true;
}

} // namespace

std::optional<URL> URL::URLWithString(std::string_view text)
{
    // scheme ":" — a letter, then letters, digits, "+", "-" or ".".
    std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0 || !isAlpha(text[0]))
        return std::nullopt;
    for (std::size_t i = 1; i < colon; ++i) {
        char c = text[i];
        if (!isAlpha(c) && !isDigit(c) && c != '+' && c != '-' && c != '.')
            return std::nullopt;
    }

    URL url;
    url.m_text = std::string(text);
    url.m_scheme = std::string(text.substr(0, colon));

    // "//" starts an authority that runs to the next "/", "?" or "#".
    bool hasAuthority = text.substr(colon + 1, 2) == "//";
    std::size_t authorityBegin = hasAuthority ? colon + 3 : text.size();
    std::size_t authorityEnd
        = hasAuthority ? std::min(text.find_first_of("/?#", authorityBegin), text.size()) : text.size();
    if (!hasValidCharacters(text, authorityBegin, authorityEnd))
        return std::nullopt;

    std::size_t pathBegin = colon + 1;
    if (hasAuthority) {
        std::string_view authority = text.substr(authorityBegin, authorityEnd - authorityBegin);
        // What stands before the last "@" is user information and is left out of the host:
        // "u:p@h:80" leaves "h:80".
        std::size_t at = authority.rfind('@');
        std::string_view hostPort = at == std::string_view::npos ? authority : authority.substr(at + 1);
        std::string_view host = hostPort;
        std::string_view port;
        // A bracketed host holds colons of its own, so its port is sought only after the "]":
        // "[::1]:80" gives the host "::1" and the port "80".
        if (!hostPort.empty() && hostPort.front() == '[') {
            std::size_t close = hostPort.find(']');
            if (close == std::string_view::npos)
                return std::nullopt;
            host = hostPort.substr(1, close - 1);
            std::string_view after = hostPort.substr(close + 1);
            if (!after.empty() && after.front() != ':')
                return std::nullopt;
            port = after.empty() ? after : after.substr(1);
        } else if (std::size_t portColon = hostPort.rfind(':'); portColon != std::string_view::npos) {
            host = hostPort.substr(0, portColon);
            port = hostPort.substr(portColon + 1);
        }
        if (host.find_first_of("[]") != std::string_view::npos)
            return std::nullopt;
        if (!port.empty()) {
            int value = 0;
            auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
            // from_chars stops at the first character it cannot use, so the comparison with the
            // end is what refuses "80x". A number too large for an int sets the error, and 70000
            // fails the last test.
            if (error != std::errc() || end != port.data() + port.size() || value > 65535)
                return std::nullopt;
            url.m_port = value;
        }
        url.m_host = percentDecoded(host);
        pathBegin = authorityEnd;
    }

    std::size_t pathEnd = text.find_first_of("?#", pathBegin);
    if (pathEnd == std::string_view::npos)
        pathEnd = text.size();
    // As on the platform, a trailing slash is not part of the path ("/" alone stays).
    std::string_view path = text.substr(pathBegin, pathEnd - pathBegin);
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    url.m_path = percentDecoded(path);
    // In "a:b#c?d" the path ends at the "#", so the "?" belongs to the fragment and the query
    // stays unset.
    if (pathEnd < text.size() && text[pathEnd] == '?') {
        std::size_t queryEnd = text.find('#', pathEnd);
        if (queryEnd == std::string_view::npos)
            queryEnd = text.size();
        url.m_query = std::string(text.substr(pathEnd + 1, queryEnd - pathEnd - 1));
    }
    return url;
}

std::string URL::lastPathComponent() const
{
    std::string_view path = m_path;
    if (path == "/")
        return "/";
    // With no slash the whole path is the component, as for "mailto:a"; an empty path gives an
    // empty string.
    std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string URL::pathExtension() const
{
    std::string component = lastPathComponent();
    // Only the last dot counts: "a.tar.gz" gives "gz", and "name." gives an empty string.
    std::size_t dot = component.rfind('.');
    // A leading dot names a hidden file, not an extension.
    if (dot == std::string::npos || dot == 0 || component == "/")
        return {};
    return component.substr(dot + 1);
}

} // namespace kit
