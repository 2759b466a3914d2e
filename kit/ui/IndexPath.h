#pragma once

#include <compare>

namespace kit {

// A row of a table: its section and its row within that section. Index paths order by section, then row.
struct IndexPath {
    long section = 0;
    long row = 0;

    static IndexPath indexPathForRow(long row, long section) { return { section, row }; }

    bool operator==(const IndexPath&) const = default;
    auto operator<=>(const IndexPath&) const = default;
};

} // namespace kit
