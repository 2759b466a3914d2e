#pragma once

#include <optional>
#include <string>

// One glossary entry: a term in English and Kurdish, its definition and the web address of its picture.
// A value record: built once with all four fields by the glossary loader and never changed afterwards.
struct DefKu {
    std::optional<std::string> english;
    std::optional<std::string> kurdi;
    std::string textView; // the definition, from the key "textDetail"
    std::string webImage; // the picture's web address, held as text

    bool operator==(const DefKu&) const = default;
};
