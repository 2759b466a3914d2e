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

} // namespace bench
