#pragma once

// kit's own readers of both property-list encodings, for files that may be hostile. Neither recurses: the XML
// reader keeps its open arrays and dictionaries on a list of its own, and the binary reader checks the whole
// object graph (bounds, cycles, nesting, expansion) in one pass without recursion before it builds any value.
// Texts are taken exactly as stored. Internal to kit.
#include "kit/foundation/PropertyList.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kit::plist_reading {

// Arrays and dictionaries nested deeper than this are refused in both encodings.
constexpr std::size_t maxDepth = 256;
// A binary file may share objects (one text under many references), but the tree it stands for may hold at
// most this many values per object and reference of the file, so memory stays in proportion to its size.
// Writers share texts, numbers and dates only, so a tree that shares no array or dictionary needs at most one
// value per object and reference; the rest is slack for writers that share more.
constexpr std::uint64_t expansionFactor = 4;
// Larger files are refused before they are read.
constexpr std::uint64_t maxFileSize = std::uint64_t { 256 } << 20;

// An XML property list: UTF-8 with or without a byte-order mark, or UTF-16 (told by its byte-order mark or by
// its declaration's first characters, as XML's own detection does). Answers the value, or nothing and the
// reason.
std::optional<PlistValue> readXml(std::string_view bytes, std::string& reason);

// A binary property list ("bplist00").
std::optional<PlistValue> readBinary(std::string_view bytes, std::string& reason);

} // namespace kit::plist_reading
