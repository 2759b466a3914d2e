#include "bench/GeneratedText.h"

#include <iterator>

namespace bench {

namespace {

// The Sorani alphabet as the app writes it, in UTF-8: the hamza seat that starts many words, the letters,
// HEH for h and HEH with a zero-width non-joiner for the vowel e.
constexpr const char* soraniLetters[] = { "\u0626", "\u0627", "\u0628", "\u067e", "\u062a", "\u062c", "\u0686",
    "\u062d", "\u062e", "\u062f", "\u0631", "\u0695", "\u0632", "\u0698", "\u0633", "\u0634", "\u0639", "\u063a",
    "\u0641", "\u06a4", "\u0642", "\u0643", "\u06af", "\u0644", "\u06b5", "\u0645", "\u0646", "\u0648", "\u06c6",
    "\u06cc", "\u06ce", "\u0647", "\u0647\u200c" };

constexpr const char* latinAbbreviations[] = { "DNA", "RNA", "pH", "ATP", "CO2" };

// Each word precomposed and decomposed.
constexpr const char* accentedWords[][2] = {
    { "caf\u00e9", "cafe\u0301" },
    { "\u00e9nergie", "e\u0301nergie" },
    { "p\u00e9trole", "pe\u0301trole" },
    { "\u00c5ngstr\u00f6m", "A\u030angstro\u0308m" },
};

constexpr const char* markedLetters[] = { "\u0628", "\u062f", "\u0631", "\u0643" };
constexpr const char* vowelMarks[] = { "\u064e", "\u0650", "\u064f" }; // fatha, kasra, damma

} // namespace

std::uint32_t GeneratedText::below(std::uint32_t bound)
{
    // A 64-bit linear congruential step; the high bits are the well-mixed ones.
    m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<std::uint32_t>(m_state >> 33) % bound;
}

std::string GeneratedText::soraniText(int length)
{
    std::string text;
    int sinceSpace = 0;
    for (int i = 0; i < length; ++i) {
        if (sinceSpace >= 3 && i + 1 < length && below(6) == 0) {
            text += ' ';
            sinceSpace = 0;
        } else {
            text += soraniLetters[below(std::size(soraniLetters))];
            ++sinceSpace;
        }
    }
    return text;
}

std::string GeneratedText::latinAbbreviation()
{
    return latinAbbreviations[below(std::size(latinAbbreviations))];
}

std::string GeneratedText::accentedLatinWord()
{
    const auto& word = accentedWords[below(std::size(accentedWords))];
    return word[below(2)];
}

std::string GeneratedText::letterWithMark()
{
    std::string letter = markedLetters[below(std::size(markedLetters))];
    return letter + vowelMarks[below(std::size(vowelMarks))];
}

std::string GeneratedText::kurdishTerm()
{
    std::string term = soraniText(8 + static_cast<int>(below(10)));
    if (below(20) == 0)
        term += ' ' + latinAbbreviation();
    if (below(50) == 0)
        term += ' ' + accentedLatinWord();
    if (below(50) == 0)
        term = letterWithMark() + soraniText(3) + ' ' + term;
    return term;
}

} // namespace bench
