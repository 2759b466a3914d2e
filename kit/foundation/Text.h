#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kit {

// Text helpers with the platform's semantics, independent of the locale, on ICU's Unicode data. Text is
// UTF-8; each maximal ill-formed subsequence of bytes counts as one U+FFFD, as Unicode recommends.

// Unicode's full default lowercase mapping: "İ" becomes "i̇", and a capital sigma at the end of a word becomes
// "ς" by the final-sigma rule ("ΟΔΟΣ" is "οδος"). Letters without case, such as Arabic script, come back byte
// for byte.
std::string lowercaseString(std::string_view utf8);

// Whether the needle occurs in the haystack as the platform's substring search with no options finds it:
// case-sensitively, canonically equivalent sequences counting as equal (a precomposed "é" and "e" + U+0301,
// "ئ" and "ي" + U+0654), nothing else folded, and never inside a composed character sequence: a match neither
// starts nor ends between a character and a combining mark (general category M) that follows it, nor between
// the conjoining jamo of one Hangul syllable. U+200C is a character like any other. An empty needle is never
// found.
bool containsString(std::string_view haystack, std::string_view needle);

// The length in UTF-16 code units.
std::size_t utf16Length(std::string_view utf8);

// The forms in which texts are compared: the canonical decomposition (NFD) in UTF-8, of the lowercase for the
// lowercase search. Canonically equivalent texts have equal forms, and a form holds no ill-formed byte. A
// search of many texts prepares each form once:
//   containsString(a, b) == containsDecomposed(canonicalDecomposition(a), canonicalDecomposition(b))
//   containsString(lowercaseString(a), lowercaseString(b))
//       == containsDecomposed(lowercaseDecomposition(a), lowercaseDecomposition(b))
std::string canonicalDecomposition(std::string_view utf8);
std::string lowercaseDecomposition(std::string_view utf8);

// Whether a match may start or end at the byte offset of a text in decomposed form: at either end, and
// before any code point that is neither a combining mark nor the continuation of a Hangul syllable.
bool isCharacterBoundary(std::string_view decomposed, std::size_t offset);

// Whether `part` occurs in `text` starting and ending at character boundaries; both in decomposed form. An
// empty part is never found.
bool containsDecomposed(std::string_view text, std::string_view part);

// The offset of the first occurrence of the bytes of `part` in `text` at or after `from`, or npos; for an
// empty part, `from`. A byte search that is fast for the short parts a user types: it tests sixteen places
// at a time for the part's first and last bytes.
std::size_t findBytes(std::string_view text, std::string_view part, std::size_t from = 0);

namespace detail {

// The general paths, all of them through ICU's conversions, case mapping, normalizer and character
// properties, which the functions above take for text that their fast paths do not cover; exposed so that
// tests and benchmarks can compare both.
std::string lowercaseStringGeneral(std::string_view utf8);
std::string canonicalDecompositionGeneral(std::string_view utf8);
std::string lowercaseDecompositionGeneral(std::string_view utf8);
bool containsStringGeneral(std::string_view haystack, std::string_view needle);
std::size_t utf16LengthGeneral(std::string_view utf8);

} // namespace detail

} // namespace kit
