#pragma once

// Property-list files made by a few lines of code: hostile ones (deep nesting, shared-reference bombs) and
// good ones in unusual encodings. Plain standard C++, so that the fuzzing seeds come from the same code.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// One object of a binary property list: its marker and content, then its references (a dictionary's keys
// first, then its values).
struct BinaryObject {
    std::string head;
    std::vector<std::uint64_t> references;
};
BinaryObject binaryArray(std::vector<std::uint64_t> elements);
BinaryObject binaryDictionary(const std::vector<std::pair<std::uint64_t, std::uint64_t>>& entries);
// ASCII texts are stored as one byte a character, NULs included; any other text as UTF-16.
BinaryObject binaryString(std::string_view utf8);
// A whole "bplist00" file whose top object is objects[0], with the smallest offset and reference sizes.
std::string binaryPropertyList(const std::vector<BinaryObject>& objects);

// Arrays nested `depth` deep around a text.
std::string xmlNestedArrays(std::size_t depth);
std::string binaryNestedArrays(std::size_t depth);
// `levels` arrays, each holding the next one twice: a small file whose tree holds 2^levels values.
std::string binaryExpansionBomb(std::size_t levels);

// A glossary entry's four texts: english, kurdi, textDetail, webImage.
using GlossaryTexts = std::array<std::string, 4>;
std::string xmlGlossary(const std::vector<GlossaryTexts>& entries);
std::string binaryGlossary(const std::vector<GlossaryTexts>& entries);

// An XML document with a UTF-8 byte-order mark in front.
std::string withUtf8ByteOrderMark(const std::string& xml);
// An XML document re-encoded as UTF-16 (with a byte-order mark, or none when `mark` is false), its declaration
// saying so.
std::string asUtf16(const std::string& xml, bool bigEndian, bool mark);

} // namespace testing_support
