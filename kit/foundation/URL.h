#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kit {

// An absolute URL, kept exactly as it was given. Only text that the platform accepts forms one: a scheme
// followed by characters that a URL may hold (RFC 3986), with well-formed percent escapes; a space, a
// non-ASCII character or a missing scheme gives none.
class URL {
public:
    static std::optional<URL> URLWithString(std::string_view text);

    const std::string& absoluteString() const { return m_text; }
    // The scheme as written ("https").
    const std::string& scheme() const { return m_scheme; }
    // The host without brackets or port; none for a URL without an authority ("mailto:").
    const std::optional<std::string>& host() const { return m_host; }
    std::optional<int> port() const { return m_port; }
    // The path, percent-decoded, without a trailing slash ("/wiki/Special:FilePath/Atom.svg").
    const std::string& path() const { return m_path; }
    // The query without "?", as written; none when the URL has no "?".
    const std::optional<std::string>& query() const { return m_query; }
    // The path's last component and its extension, as the platform's path helpers answer them.
    std::string lastPathComponent() const;
    std::string pathExtension() const;

    bool operator==(const URL& other) const { return m_text == other.m_text; }

private:
    URL() = default;

    std::string m_text;
    std::string m_scheme;
    std::optional<std::string> m_host;
    std::optional<int> m_port;
    std::string m_path;
    std::optional<std::string> m_query;
};

} // namespace kit
