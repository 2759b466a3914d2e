#include "glossary/TermSearch.h"

#include "kit/foundation/Text.h"

namespace {

constexpr char separator = '\xFF';

} // namespace

TermSearch::TermSearch(DefKuArray entries)
    : m_entries(std::move(entries))
{
    m_ends.reserve(m_entries.size());
    for (const auto& entry : m_entries) {
        // An entry without a Kurdish term (which the loader never makes) has an empty one, which finds nothing.
        if (entry && entry->kurdi)
            m_forms += kit::lowercaseDecomposition(*entry->kurdi);
        m_ends.push_back(m_forms.size());
        m_forms += separator;
    }
    m_forms.shrink_to_fit();
}

void TermSearch::filter(std::string_view searchText, DefKuArray& matches) const
{
    // The entries found overwrite the previous ones in place: references to one block are then assigned
    // without counting, and the array keeps its storage.
    std::size_t count = 0;
    const std::string needle = kit::lowercaseDecomposition(searchText);
    std::size_t term = 0;
    for (std::size_t from = 0; !needle.empty();) {
        const std::size_t at = kit::findBytes(m_forms, needle, from);
        if (at == std::string::npos)
            break;
        while (m_ends[term] < at)
            ++term;
        const std::size_t start = term == 0 ? 0 : m_ends[term - 1] + 1;
        const std::string_view form = std::string_view(m_forms).substr(start, m_ends[term] - start);
        if (!kit::isCharacterBoundary(form, at - start)
            || !kit::isCharacterBoundary(form, at - start + needle.size())) {
            from = at + 1;
            continue;
        }
        if (count < matches.size())
            matches[count] = m_entries[term];
        else
            matches.push_back(m_entries[term]);
        ++count;
        // On to the next term.
        from = m_ends[term] + 1;
        ++term;
    }
    matches.erase(matches.begin() + static_cast<std::ptrdiff_t>(count), matches.end());
}
