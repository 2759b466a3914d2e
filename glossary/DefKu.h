#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

// One glossary entry: a term in English and Kurdish, its definition and the web address of its picture.
// A value record: built once with all four fields by the glossary loader and never changed afterwards.
struct DefKu {
    std::optional<std::string> english;
    std::optional<std::string> kurdi;
    std::string textView; // the definition, from the key "textDetail"
    std::string webImage; // the picture's web address, held as text

    bool operator==(const DefKu&) const = default;
};

// An array of entries that refers to them, as the platform's arrays refer to their objects: each entry is
// held once, unchanged, and every list that shows it shares it.
using DefKuArray = std::vector<std::shared_ptr<const DefKu>>;

// The entries held in one shared block, in order, each referred to by the array. Copying a reference to any
// of them then counts on that one block, and assigning one over another of the same block counts nothing.
inline DefKuArray makeDefKuArray(std::vector<DefKu> entries)
{
    auto block = std::make_shared<const std::vector<DefKu>>(std::move(entries));
    DefKuArray array;
    array.reserve(block->size());
    for (const DefKu& entry : *block)
        array.emplace_back(block, &entry);
    return array;
}
