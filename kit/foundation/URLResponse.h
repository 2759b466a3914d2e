#pragma once

#include "kit/foundation/URL.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace kit {

// What an HTTP server answered: the final URL (after redirects), the status, the MIME type from
// Content-Type without its parameters, the announced length (-1 when unknown) and the header fields.
class URLResponse {
public:
    using HeaderFields = std::map<std::string, std::string>;
    static constexpr std::int64_t unknownLength = -1;

    URLResponse(URL url, int statusCode, std::optional<std::string> mimeType, std::int64_t expectedContentLength,
        HeaderFields headerFields)
        : m_url(std::move(url))
        , m_statusCode(statusCode)
        , m_mimeType(std::move(mimeType))
        , m_expectedContentLength(expectedContentLength)
        , m_headerFields(std::move(headerFields))
    {
    }

    const URL& url() const { return m_url; }
    int statusCode() const { return m_statusCode; }
    const std::optional<std::string>& MIMEType() const { return m_mimeType; }
    std::int64_t expectedContentLength() const { return m_expectedContentLength; }
    // The fields by the names the server sent; repeated fields are joined with ", ".
    const HeaderFields& allHeaderFields() const { return m_headerFields; }
    // A field by name, ignoring ASCII case as HTTP does.
    std::optional<std::string> valueForHTTPHeaderField(std::string_view name) const
    {
        for (const auto& [field, value] : m_headerFields) {
            if (field.size() == name.size() && std::equal(field.begin(), field.end(), name.begin(), [](char a, char b) {
                    return asciiLower(a) == asciiLower(b);
                }))
                return value;
        }
        return std::nullopt;
    }

private:
    static char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

    URL m_url;
    int m_statusCode;
    std::optional<std::string> m_mimeType;
    std::int64_t m_expectedContentLength;
    HeaderFields m_headerFields;
};

} // namespace kit
