/*
 * Checks how URL strings are accepted, split into parts and compared. One table drives a
 * parameterised test: a row is either refused, or its scheme, host, path, last component and
 * extension are compared one by one. Separate tests cover port and query, and equality, which goes
 * by the text and not by what it decodes to.
 */
#include "kit/foundation/URL.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Refused rows fill in the first three fields alone. The defaults cover the rest, which the test
// doesn't reach for them.
struct URLCase {
    const char* name;
    std::string text;
    bool valid;
    std::string scheme = {};
    // nullopt means that the URL has no host at all, as in the mailto row, which is not the same
    // as an empty one.
    std::optional<std::string> host = {};
    std::string path = {};
    std::string lastPathComponent = {};
    std::string pathExtension = {};
};

// Expected paths are percent-decoded, while the text keeps its escapes. A trailing slash is
// dropped, so "/a/b.d/" gives "/a/b.d" and the extension "d", but the root path stays "/". A
// leading dot starts no extension, so ".profile" has none.
const URLCase urlCases[] = {
    { "PictureWithQuery", "https://commons.wikimedia.org/wiki/Special:FilePath/Atom.svg?width=800", true, "https",
        "commons.wikimedia.org", "/wiki/Special:FilePath/Atom.svg", "Atom.svg", "svg" },
    { "PlainHttpWithPort", "http://127.0.0.1:8080/pictures/cell.png", true, "http", "127.0.0.1", "/pictures/cell.png",
        "cell.png", "png" },
    { "ArabicPercentEncodedPath", "https://ku.wikipedia.org/wiki/%D8%A6%DB%95%D8%AA%DB%86%D9%85", true, "https",
        "ku.wikipedia.org", "/wiki/ئەتۆم", "ئەتۆم", "" },
    { "ArabicRawPath", "https://ku.wikipedia.org/wiki/ئەتۆم", false },
    { "FtpSchemeIsAUrl", "ftp://x", true, "ftp", "x", "", "", "" },
    { "HostOnlyWithSlash", "https://example.org/", true, "https", "example.org", "/", "/", "" },
    { "TrailingSlashDirectory", "https://example.org/a/b.d/", true, "https", "example.org", "/a/b.d", "b.d", "d" },
    { "HiddenFileHasNoExtension", "https://example.org/.profile", true, "https", "example.org", "/.profile", ".profile",
        "" },
    { "MailtoHasNoHost", "mailto:someone@example.org", true, "mailto", std::nullopt, "someone@example.org",
        "someone@example.org", "org" },
    { "FragmentAfterPath", "https://example.org/doc.html#part", true, "https", "example.org", "/doc.html", "doc.html",
        "html" },
    { "Ipv6Host", "http://[::1]:80/x.txt", true, "http", "::1", "/x.txt", "x.txt", "txt" },
    { "Empty", "", false },
    { "SpaceInPath", "https://example.org/a b.png", false },
    { "NotAUrl", "not a url", false },
    { "NoScheme", "example.org/picture.png", false },
    { "SchemeStartsWithDigit", "1http://example.org", false },
    { "BadPercentEscape", "https://example.org/%zz", false },
    { "TruncatedPercentEscape", "https://example.org/%4", false },
    { "TwoFragments", "https://example.org/a#b#c", false },
    { "BracketOutsideHost", "https://example.org/[x]", false },
    { "PortNotANumber", "http://example.org:http/", false },
    { "QuoteCharacter", "https://example.org/\"x\"", false },
    { "ControlCharacter", "https://example.org/\nx", false },
};

class URLWithStringTest : public testing::TestWithParam<URLCase> { };

TEST_P(URLWithStringTest, ParsesAsThePlatformDoes)
{
    const URLCase& row = GetParam();
    std::optional<kit::URL> url = kit::URL::URLWithString(row.text);
    ASSERT_EQ(url.has_value(), row.valid) << row.text;
    if (!url)
        return;
    EXPECT_EQ(url->absoluteString(), row.text); // byte for byte, never normalised
    EXPECT_EQ(url->scheme(), row.scheme);
    EXPECT_EQ(url->host(), row.host);
    EXPECT_EQ(url->path(), row.path);
    EXPECT_EQ(url->lastPathComponent(), row.lastPathComponent);
    EXPECT_EQ(url->pathExtension(), row.pathExtension);
}

// The row's name becomes part of the test's name, so names must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Table, URLWithStringTest, testing::ValuesIn(urlCases),
    [](const auto& row) { return std::string(row.param.name); });

TEST(URLTest, PortAndQuery)
{
    auto url = kit::URL::URLWithString("http://127.0.0.1:8080/p?width=800&x=%20");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->port(), 8080);
    // The query comes without its question mark and, unlike the path, keeps its escapes.
    EXPECT_EQ(url->query(), "width=800&x=%20");
    auto plain = kit::URL::URLWithString("https://example.org/p");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->port(), std::nullopt);
    EXPECT_EQ(plain->query(), std::nullopt);
}

TEST(URLTest, EqualityComparesTheText)
{
    auto a = kit::URL::URLWithString("https://example.org/a.png");
    auto same = kit::URL::URLWithString("https://example.org/a.png");
    auto upperHost = kit::URL::URLWithString("https://EXAMPLE.org/a.png");
    auto escaped = kit::URL::URLWithString("https://example.org/%61.png");
    ASSERT_TRUE(a && same && upperHost && escaped);
    EXPECT_EQ(*a, *same);
    EXPECT_FALSE(*a == *upperHost);
    EXPECT_FALSE(*a == *escaped);
    // %61 decodes to "a", so the paths agree although the two URLs are unequal.
    EXPECT_EQ(escaped->path(), a->path());
}

} // namespace
