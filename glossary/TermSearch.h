#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "glossary/DefKu.h"

// The term list's search: the entries whose Kurdish term, lowercased, contains the lowercased search text,
// compared as kit's containsString compares (canonically equivalent text as equal, never inside a composed
// character sequence). The glossary never changes while the app runs, so each term's comparison form is made
// once, when the search is prepared, and all of them lie one after another in one buffer: a keystroke
// prepares the search text and scans that buffer once, copying no text.
class TermSearch {
public:
    TermSearch() = default;
    explicit TermSearch(DefKuArray entries);

    // Replaces `matches` with the prepared entries that the search text finds, in their order. An empty
    // search text finds none.
    void filter(std::string_view searchText, DefKuArray& matches) const;

private:
    DefKuArray m_entries;
    // Each term's form followed by a byte that no UTF-8 text holds, so that no match runs from one term into
    // the next; m_ends[i] is the offset of that byte after term i.
    std::string m_forms;
    std::vector<std::size_t> m_ends;
};
