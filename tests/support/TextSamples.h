#pragma once

#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <utility>

namespace testing_support {

// Generated pairs of texts for the differential tests of the text search: a haystack made of pieces that touch
// every rule (ASCII and Latin in both cases, precomposed and decomposed accents, marks in either canonical
// order and alone, final sigma and its context, Arabic script with hamza, marks and U+200C, Hangul syllables
// and loose jamo, supplementary letters and marks, ill-formed bytes), and a needle that is most often a run of
// the haystack's own pieces, so that it is found, or nearly found across a character's inside.
class TextSampler {
public:
    explicit TextSampler(std::uint32_t seed)
        : m_random(seed)
    {
    }

    // A haystack and a needle.
    std::pair<std::string, std::string> pair()
    {
        const std::size_t count = below(9);
        std::string pieces[8];
        std::string haystack;
        for (std::size_t i = 0; i < count; ++i) {
            pieces[i] = piece();
            haystack += pieces[i];
        }
        std::string needle;
        if (count > 0 && below(4) != 0) {
            const std::size_t first = below(count);
            const std::size_t length = 1 + below(count - first);
            for (std::size_t i = first; i < first + length; ++i)
                needle += pieces[i];
        } else {
            for (std::size_t i = below(3); i > 0; --i)
                needle += piece();
        }
        return { std::move(haystack), std::move(needle) };
    }

private:
    std::size_t below(std::size_t bound) { return std::uniform_int_distribution<std::size_t>(0, bound - 1)(m_random); }

    const char* piece()
    {
        static const char* const pieces[] = {
            // ASCII, with the punctuation that the final-sigma rule skips
            "a",
            "A",
            "e",
            "E",
            "z",
            "Q",
            " ",
            "'",
            ".",
            "1",
            // Latin: precomposed and decomposed accents, marks with other combining classes, case oddities
            "\u00e9",
            "\u00c9",
            "e\u0301",
            "E\u0301",
            "\u0301",
            "\u0316",
            "\u0323",
            "\u1eb9",
            "\u00df",
            "\u1e9e",
            "\u0130",
            "\u0131",
            "\u01c5",
            "\u212b",
            "\u00c5",
            "\u0345",
            "\u1fbc",
            // Greek sigmas and their neighbours
            "\u03a3",
            "\u03c3",
            "\u03c2",
            "\u0391",
            "\u03b1",
            "\u039f",
            // Arabic script as Sorani writes it, hamza seats, marks and the non-joiner
            "\u0628",
            "\u0627",
            "\u0626",
            "\u064a",
            "\u0654",
            "\u0647",
            "\u200c",
            "\u06d5",
            "\u06c6",
            "\u064e",
            "\u0650",
            "\u0622",
            "\u0653",
            "\u0695",
            // Hangul syllables and conjoining jamo
            "\uac00",
            "\uac01",
            "\u1100",
            "\u1161",
            "\u11a8",
            "\uae4c",
            // Devanagari with a spacing mark, an enclosing mark, supplementary text and marks, an emoji
            "\u0915",
            "\u093f",
            "\u20dd",
            "\U00010400",
            "\U00010428",
            "\U0001d165",
            "\U0001f600",
            // Ill-formed bytes: a stray continuation, a truncated sequence, an encoded surrogate
            "\x80",
            "\xe2\x82",
            "\xed\xa0\x80",
        };
        return pieces[below(std::size(pieces))];
    }

    std::mt19937 m_random;
};

} // namespace testing_support
