#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kit {

// Text helpers with the platform's semantics, independent of the locale. Text is UTF-8; a byte that is not
// part of well-formed UTF-8 counts as U+FFFD.

// Unicode default lowercase with the full case mapping ("İ" becomes "i̇") and the final-sigma rule.
// Letters without case, such as Arabic script, come back byte for byte.
std::string lowercaseString(std::string_view utf8);

// Whether the needle occurs in the haystack, case-sensitively, comparing canonically equivalent text as
// equal (both sides in NFC: a precomposed and a decomposed "é" match, "آ" matches "ا" + U+0653). A match
// never ends between a character and the combining marks that follow it. An empty needle is never found.
bool containsString(std::string_view haystack, std::string_view needle);

// The length in UTF-16 code units.
std::size_t utf16Length(std::string_view utf8);

// containsString(lowercaseString(haystack), lowercasedNeedle), without making a new text for each haystack:
// the search of a whole glossary at every keystroke.
bool lowercaseContains(std::string_view haystack, std::string_view lowercasedNeedle);

namespace detail {

// The general paths through Qt that the functions above take for text their fast paths do not cover;
// exposed so that tests and benchmarks can compare both.
std::string lowercaseStringGeneral(std::string_view utf8);
bool containsStringGeneral(std::string_view haystack, std::string_view needle);
std::size_t utf16LengthGeneral(std::string_view utf8);

} // namespace detail

} // namespace kit
