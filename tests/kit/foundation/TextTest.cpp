#include "kit/foundation/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// UTF-8 of one code point (valid input only).
std::string utf8(char32_t cp)
{
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

const std::string zwnj = "\u200C";

struct LowercaseCase {
    const char* name;
    std::string text;
    std::string lowercase;
    std::size_t utf16Length;
};

const LowercaseCase lowercaseCases[] = {
    { "Empty", "", "", 0 },
    { "Ascii", "Hello WORLD 42!", "hello world 42!", 15 },
    { "LatinAccents", "ÉCOLE Ærø", "école ærø", 9 },
    { "TurkishDottedCapitalI", "İSTANBUL", "i\u0307stanbul", 8 },
    { "TurkishDotlessSmallI", "ıI", "ıi", 2 },
    { "GreekFinalSigma", "ΟΔΟΣ", "\u03BF\u03B4\u03BF\u03C2", 4 },
    { "GreekSigmaInsideAndAtWordEnds", "ΣΑΣ ΟΔΟΣ.", "\u03C3\u03B1\u03C2 \u03BF\u03B4\u03BF\u03C2.", 9 },
    { "GreekLoneSigma", "Σ", "\u03C3", 1 },
    { "GreekSigmaBeforeLetterAfterApostrophe", "ΑΣ'Α", "\u03B1\u03C3'\u03B1", 4 },
    { "GermanSharpS", "STRAßE ẞ", "straße ß", 8 },
    { "CyrillicAndArmenian", "ПРИВЕТ Ուժ", "привет ուժ", 10 },
    { "FullwidthLatin", "ＡＢＣ", "ａｂｃ", 3 },
    { "ArabicWithZwnj", "بە" + zwnj + "کارهێنان", "بە" + zwnj + "کارهێنان", 11 },
    { "KurdishWithHamza", "ئەندازیاری", "ئەندازیاری", 10 },
    { "MixedKurdishAndLatin", "ترشی DNA", "ترشی dna", 8 },
    { "ArabicWithMarks",
        "بَ"
        "\u0653",
        "بَ"
        "\u0653",
        3 },
    { "DecomposedAccent", "E\u0301COLE", "e\u0301cole", 6 },
    { "Emoji", "😀 Smile", "😀 smile", 8 },
    { "SupplementaryCased", "\U00010400", "\U00010428", 2 },
    { "InvalidByte",
        "A\xFF"
        "B",
        "a\uFFFD"
        "b",
        3 },
    { "TruncatedSequence", "X\xE2\x82", "x\uFFFD\uFFFD", 3 },
    { "EncodedSurrogate", "\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD", 3 },
    { "OverlongSlash", "\xC0\xAF", "\uFFFD\uFFFD", 2 },
};

class LowercaseTest : public testing::TestWithParam<LowercaseCase> { };

TEST_P(LowercaseTest, MapsAsUnicodeSays)
{
    const LowercaseCase& row = GetParam();
    EXPECT_EQ(kit::lowercaseString(row.text), row.lowercase);
    EXPECT_EQ(kit::detail::lowercaseStringGeneral(row.text), row.lowercase);
    EXPECT_EQ(kit::utf16Length(row.text), row.utf16Length);
    EXPECT_EQ(kit::detail::utf16LengthGeneral(row.text), row.utf16Length);
}

INSTANTIATE_TEST_SUITE_P(Table, LowercaseTest, testing::ValuesIn(lowercaseCases),
    [](const auto& row) { return std::string(row.param.name); });

struct ContainsCase {
    const char* name;
    std::string haystack;
    std::string needle;
    bool found;
};

const ContainsCase containsCases[] = {
    { "AsciiFound", "photosynthesis", "synth", true },
    { "AsciiCaseSensitive", "DNA", "dna", false },
    { "EmptyNeedle", "anything", "", false },
    { "BothEmpty", "", "", false },
    { "EmptyHaystack", "", "a", false },
    { "NeedleLongerThanHaystack", "ab", "abc", false },
    { "PrecomposedFindsDecomposed", "café", "cafe\u0301", true },
    { "DecomposedFindsPrecomposed", "cafe\u0301", "café", true },
    { "BaseLetterIsNotAnAccentedOne", "café", "cafe", false },
    { "BaseLetterIsNotSplitFromItsMark", "q\u0301x", "q", false },
    { "PrefixBeforeAccentFound", "café", "caf", true },
    { "NeedleWithMarkAfterBase", "q\u0301x", "q\u0301", true },
    { "AlefMaddaFindsAlefWithMadda", "آو", "ا\u0653", true },
    { "AlefWithMaddaFindsAlefMadda", "ا\u0653و", "آ", true },
    { "AlefMaddaIsNotPlainAlef", "آو", "ا", false },
    { "YehHamzaFindsComposed", "ئەو", "ي\u0654", true },
    { "KurdishWord", "بەکارهێنان", "کار", true },
    { "KurdishAcrossZwnj", "بە" + zwnj + "کار", "ە" + zwnj + "ک", true },
    { "KurdishBeforeZwnj", "بە" + zwnj + "کار", "بە", true },
    { "ZwnjMatters", "بە" + zwnj + "کار", "بەکار", false },
    { "KurdishNotFound", "ئەندازیاری", "کار", false },
    { "LatinInsideKurdish", "ترشی dna", "dna", true },
    { "KurdishInsideMixed", "ترشی dna", "رش", true },
    { "HangulSyllableFindsJamo", "한국", "\u1112\u1161\u11AB", true },
    { "Emoji", "x😀y", "😀", true },
    { "InvalidBytesAreReplacementCharacters",
        "a\xFF"
        "b",
        "\uFFFD", true },
    { "InvalidNeedle",
        "a\uFFFD"
        "b",
        "\xFF", true },
};

class ContainsTest : public testing::TestWithParam<ContainsCase> { };

TEST_P(ContainsTest, SearchesUnderCanonicalEquivalence)
{
    const ContainsCase& row = GetParam();
    EXPECT_EQ(kit::containsString(row.haystack, row.needle), row.found);
    EXPECT_EQ(kit::detail::containsStringGeneral(row.haystack, row.needle), row.found);
}

INSTANTIATE_TEST_SUITE_P(Table, ContainsTest, testing::ValuesIn(containsCases),
    [](const auto& row) { return std::string(row.param.name); });

// The fast paths answer exactly as the general ones, on every pair of texts from both tables.
TEST(TextFastPathTest, AgreesWithTheGeneralPathOnAllTableTexts)
{
    std::vector<std::string> texts;
    for (const auto& row : lowercaseCases) {
        texts.push_back(row.text);
        texts.push_back(row.lowercase);
    }
    for (const auto& row : containsCases) {
        texts.push_back(row.haystack);
        texts.push_back(row.needle);
    }
    for (const auto& text : texts) {
        EXPECT_EQ(kit::lowercaseString(text), kit::detail::lowercaseStringGeneral(text)) << text;
        EXPECT_EQ(kit::utf16Length(text), kit::detail::utf16LengthGeneral(text)) << text;
        for (const auto& other : texts) {
            EXPECT_EQ(kit::containsString(text, other), kit::detail::containsStringGeneral(text, other))
                << text << " / " << other;
            // The glossary search's shortcut answers as lowercasing then searching does.
            std::string needle = kit::detail::lowercaseStringGeneral(other);
            EXPECT_EQ(kit::lowercaseContains(text, needle),
                kit::detail::containsStringGeneral(kit::detail::lowercaseStringGeneral(text), needle))
                << text << " / " << other;
        }
    }
}

// Every code point of the Basic Multilingual Plane and a sample beyond: the fast paths' tables agree with
// Qt's Unicode data in every context that they decide on.
TEST(TextFastPathTest, AgreesWithTheGeneralPathForEveryCodePoint)
{
    int mismatches = 0;
    for (char32_t cp = 1; cp < 0x20000 && mismatches < 10; cp += cp < 0x10000 ? 1 : 7) {
        if (cp >= 0xD800 && cp <= 0xDFFF)
            continue;
        const std::string single = utf8(cp);
        const std::string inWord = "Ab" + single + "c";
        const std::string afterArabic = "ب" + single;
        const bool same = kit::lowercaseString(inWord) == kit::detail::lowercaseStringGeneral(inWord)
            && kit::utf16Length(inWord) == kit::detail::utf16LengthGeneral(inWord)
            && kit::containsString(inWord, "Ab") == kit::detail::containsStringGeneral(inWord, "Ab")
            && kit::containsString(inWord, single) == kit::detail::containsStringGeneral(inWord, single)
            && kit::containsString(afterArabic, "ب") == kit::detail::containsStringGeneral(afterArabic, "ب")
            && kit::containsString("a" + single, "a") == kit::detail::containsStringGeneral("a" + single, "a");
        if (!same) {
            ++mismatches;
            ADD_FAILURE() << "code point U+" << std::hex << static_cast<unsigned>(cp);
        }
    }
}

TEST(TextTest, CaselessTextComesBackByteForByte)
{
    const std::string kurdish = "زانستی" + zwnj + "کۆمەڵایەتی ڕێژە";
    EXPECT_EQ(kit::lowercaseString(kurdish), kurdish);
    EXPECT_EQ(kit::utf16Length(kurdish), 22u);
}

} // namespace
