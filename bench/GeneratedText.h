#pragma once

#include <cstdint>
#include <string>

namespace bench {

// Deterministic Sorani-looking text for the benchmarks: the same seed gives the same text on every run and
// machine, so that runs measure the same data. The text follows the app's orthography (the vowel e as HEH and
// a zero-width non-joiner, KAF rather than KEHEH).
class GeneratedText {
public:
    explicit GeneratedText(std::uint64_t seed)
        : m_state(seed)
    {
    }

    // A number below `bound`, which must be positive.
    std::uint32_t below(std::uint32_t bound);

    // `length` characters of Sorani letters and single spaces; a word has three letters at least and the text
    // neither starts nor ends with a space.
    std::string soraniText(int length);

    // One of a few Latin abbreviations that Kurdish scientific terms carry, such as "DNA" or "pH".
    std::string latinAbbreviation();

    // One of a few accented Latin words that terms borrow, such as "café", its accents precomposed or, as
    // often, written as combining marks.
    std::string accentedLatinWord();

    // A Sorani letter carrying a vowel mark (fatha, kasra or damma), as a term that spells out a reading has.
    std::string letterWithMark();

    // A Kurdish term as the search benchmarks hold them: 8 to 17 characters of Sorani text, one term in twenty
    // with a Latin abbreviation, one in fifty with an accented Latin word and one in fifty with a letter that
    // carries a mark.
    std::string kurdishTerm();

private:
    std::uint64_t m_state;
};

} // namespace bench
