/*
 * Holds kit's text functions to two kinds of reference: tables of expected answers written by
 * hand, and the answers of ICU or std::string_view. Each table row goes through the public
 * function and through its counterpart in kit::detail, so both ways of computing an answer meet
 * the same expectation. Generated pairs and a walk over code points then compare the two with each
 * other where no answer is written down. The boundary tests check what searching rests on: texts
 * are compared in canonical decomposition, and a match counts only between character boundaries.
 */
#include "kit/foundation/Text.h"

#include "tests/support/TextSamples.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace {

// UTF-8 of one code point (valid input only).
std::string utf8(char32_t cp)
{
    std::string out;
    // toUTF8String appends to its argument, so the string has to start out empty.
    icu::UnicodeString(static_cast<UChar32>(cp)).toUTF8String(out);
    return out;
}

// Stays above the tables: they concatenate it while they are initialized, and such initialization
// runs in order of definition within a source file. As a named constant it also keeps an invisible
// character visible in the rows.
const std::string zwnj = "\u200C";

struct LowercaseCase {
    const char* name;
    std::string text;
    std::string lowercase;
    // Counts the units of text, not of lowercase. The two can differ: the row for "İSTANBUL"
    // expects 8, while its lowercase form has 9, because İ becomes i followed by U+0307.
    std::size_t utf16Length;
};

// The sigma rows follow Unicode's final sigma rule: Σ becomes ς when a cased letter precedes it
// and none follows, looking past characters such as apostrophes, marks and the soft hyphen. So in
// "ΑΣ'Α" the second Α is still seen and the result is σ, while in "ΑΣ1" the digit is not cased and
// the result is ς. The literal after \xFF is split because a hex escape would swallow the B as
// another digit.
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
    { "GreekSigmaAfterApostropheIsFinal", "Α'Σ", "\u03B1'\u03C2", 3 },
    { "GreekSigmaBeforeItsMarkIsFinal", "ΑΣ\u0301", "\u03B1\u03C2\u0301", 3 },
    { "GreekSigmaBeforeSoftHyphenAndLetter", "ΑΣ\u00ADΑ", "\u03B1\u03C3\u00AD\u03B1", 4 },
    { "GreekSigmaBeforeDigitIsFinal", "ΑΣ1",
        "\u03B1\u03C2"
        "1",
        3 },
    { "GreekSigmaAfterLatinLetterIsFinal", "AΣ", "a\u03C2", 2 },
    { "GermanSharpS", "STRAßE ẞ", "straße ß", 8 },
    { "Titlecase", "ǅ", "ǆ", 1 },
    { "CyrillicAndArmenian", "ПРИВЕТ Ուժ", "привет ուժ", 10 },
    { "FullwidthLatin", "ＡＢＣ", "ａｂｃ", 3 },
    { "ArabicWithZwnj", "بە" + zwnj + "کارهێنان", "بە" + zwnj + "کارهێنان", 11 },
    { "KurdishWithHamza", "ئەندازیاری", "ئەندازیاری", 10 },
    { "MixedKurdishAndLatin", "ترشی DNA", "ترشی dna", 8 },
    { "ArabicWithMarks", "بَ\u0653", "بَ\u0653", 3 },
    { "DecomposedAccent", "E\u0301COLE", "e\u0301cole", 6 },
    { "Emoji", "😀 Smile", "😀 smile", 8 },
    { "SupplementaryCased", "\U00010400", "\U00010428", 2 },
    { "ByteOrderMarkIsACharacter", "\uFEFFA", "\uFEFFa", 2 },
    // Each maximal ill-formed subsequence is one U+FFFD.
    { "InvalidByte",
        "A\xFF"
        "B",
        "a\uFFFD"
        "b",
        3 },
    { "TruncatedSequence", "X\xE2\x82", "x\uFFFD", 2 },
    { "EncodedSurrogate", "\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD", 3 },
    { "OverlongSlash", "\xC0\xAF", "\uFFFD\uFFFD", 2 },
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Without it a failing row would be printed as the raw bytes of the struct.
void PrintTo(const LowercaseCase& row, std::ostream* out)
{
    *out << row.name;
}

class LowercaseTest : public testing::TestWithParam<LowercaseCase> { };

TEST_P(LowercaseTest, MapsAsUnicodeSays)
{
    const LowercaseCase& row = GetParam();
    EXPECT_EQ(kit::lowercaseString(row.text), row.lowercase);
    // Called directly, so that a row which the public function may answer on a fast path tests the
    // general path as well.
    EXPECT_EQ(kit::detail::lowercaseStringGeneral(row.text), row.lowercase);
    EXPECT_EQ(kit::utf16Length(row.text), row.utf16Length);
    EXPECT_EQ(kit::detail::utf16LengthGeneral(row.text), row.utf16Length);
    // Lowercasing and decomposing in one call must equal doing one after the other. "ÉCOLE" has to
    // give e, U+0301, then "cole", the decomposition of the row's "école".
    EXPECT_EQ(kit::lowercaseDecomposition(row.text), kit::canonicalDecomposition(row.lowercase));
}

// The row's name becomes the suffix of the test's name, so names must be unique within the table
// and made of letters, digits or underscores; GoogleTest refuses others.
INSTANTIATE_TEST_SUITE_P(Table, LowercaseTest, testing::ValuesIn(lowercaseCases),
    [](const auto& row) { return std::string(row.param.name); });

struct ContainsCase {
    const char* name;
    std::string haystack;
    std::string needle;
    // An empty needle is expected to be absent, even from an empty haystack. This differs from
    // std::string::find, which finds an empty string.
    bool found;
};

// Both sides are brought to canonical decomposition first. U+0301 has the higher combining class,
// so a, U+0301, U+0316 is reordered to a, U+0316, U+0301 and both spellings match. Equal bytes are
// not enough, though: U+AC01 decomposes to U+1100 U+1161 U+11A8, which starts with the whole
// decomposition of U+AC00, yet the row expects no match because it would end inside the syllable.
const ContainsCase containsCases[] = {
    { "AsciiFound", "photosynthesis", "synth", true },
    { "AsciiCaseSensitive", "DNA", "dna", false },
    { "EmptyNeedle", "anything", "", false },
    { "BothEmpty", "", "", false },
    { "EmptyHaystack", "", "a", false },
    { "NeedleLongerThanHaystack", "ab", "abc", false },
    { "WholeText", "ab", "ab", true },
    // Canonical equivalence, both ways.
    { "PrecomposedFindsDecomposed", "café", "cafe\u0301", true },
    { "DecomposedFindsPrecomposed", "cafe\u0301", "café", true },
    { "MarksInEitherOrder", "a\u0301\u0316", "a\u0316\u0301", true },
    { "MarksInEitherOrderReversed", "a\u0316\u0301x", "a\u0301\u0316", true },
    { "DotBelowAndAcuteAnyComposition", "\u1eb9\u0301", "e\u0301\u0323", true },
    { "AngstromSignIsARingedA", "\u212b", "\u00c5", true },
    { "AlefMaddaFindsAlefWithMadda", "آو", "ا\u0653", true },
    { "AlefWithMaddaFindsAlefMadda", "ا\u0653و", "آ", true },
    { "YehHamzaFindsComposed", "ئەو", "ي\u0654", true },
    { "ComposedFindsYehHamza", "ي\u0654ەو", "ئ", true },
    { "HangulSyllableFindsJamo", "한국", "\u1112\u1161\u11AB", true },
    { "JamoFindSyllable", "\u1112\u1161\u11AB", "한", true },
    { "SyllableAndTrailingJamoAreTheLongerSyllable", "\uac00\u11a8", "\uac01", true },
    // A match never ends inside a character.
    { "BaseLetterIsNotAnAccentedOne", "café", "cafe", false },
    { "BaseLetterIsNotAnAccentedOneDecomposed", "cafe\u0301", "cafe", false },
    { "BaseLetterIsNotSplitFromItsMark", "q\u0301x", "q", false },
    { "NotSplitFromAnyOfItsMarks", "a\u0301\u0316", "a\u0316", false },
    { "PrefixBeforeAccentFound", "café", "caf", true },
    { "NeedleWithMarkAfterBase", "q\u0301x", "q\u0301", true },
    { "AlefMaddaIsNotPlainAlef", "آو", "ا", false },
    { "YehIsNotYehWithHamza", "ئ", "ي", false },
    { "LetterIsNotSplitFromItsFatha", "بَرد", "ب", false },
    { "SpacingMarkBelongsToItsLetter", "\u0915\u093f", "\u0915", false },
    { "EnclosingMarkBelongsToItsLetter", "a\u20dd", "a", false },
    { "SupplementaryMarkBelongsToItsLetter", "a\U0001d165", "a", false },
    { "SyllableIsNotAPrefixOfALongerOne", "\uac01", "\uac00", false },
    { "LeadingJamoIsNotASyllablesStart", "\uac00", "\u1100", false },
    // A match never starts inside a character.
    { "MarkAloneDoesNotFindItOnALetter", "بَرد", "\u064e", false },
    { "MarkAloneFindsItAtTheStart", "\u064eب", "\u064e", true },
    { "MarkAloneDoesNotFindADecomposedAccent", "cafe\u0301", "\u0301", false },
    { "MarkAloneDoesNotFindAPrecomposedAccent", "café", "\u0301", false },
    { "HamzaAloneDoesNotFindYehWithHamza", "ئ", "\u0654", false },
    { "VowelJamoDoesNotFindASyllable", "\uac00", "\u1161", false },
    { "TrailingJamoDoesNotFindASyllable", "\uac01", "\u11a8", false },
    { "SyllableAfterASyllableFound", "\uac00\uac00", "\uac00", true },
    // U+200C is a character of its own.
    { "KurdishWord", "بەکارهێنان", "کار", true },
    { "KurdishAcrossZwnj", "بە" + zwnj + "کار", "ە" + zwnj + "ک", true },
    { "KurdishBeforeZwnj", "بە" + zwnj + "کار", "بە", true },
    { "MatchEndsBeforeZwnj", "ئه" + zwnj + "تۆم", "ئه", true },
    { "ZwnjMatters", "ئه" + zwnj + "تۆم", "ئهتۆم", false },
    { "ZwnjAloneFound", "بە" + zwnj + "کار", zwnj, true },
    { "KurdishNotFound", "ئەندازیاری", "کار", false },
    { "LatinInsideKurdish", "ترشی dna", "dna", true },
    { "KurdishInsideMixed", "ترشی dna", "رش", true },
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

void PrintTo(const ContainsCase& row, std::ostream* out)
{
    *out << row.name;
}

class ContainsTest : public testing::TestWithParam<ContainsCase> { };

TEST_P(ContainsTest, SearchesUnderCanonicalEquivalenceAtCharacterBoundaries)
{
    const ContainsCase& row = GetParam();
    EXPECT_EQ(kit::containsString(row.haystack, row.needle), row.found);
    EXPECT_EQ(kit::detail::containsStringGeneral(row.haystack, row.needle), row.found);
    // This entry takes texts that are already decomposed, so both arguments are prepared here; it
    // must then agree with the calls that take the texts as they are.
    EXPECT_EQ(kit::containsDecomposed(kit::canonicalDecomposition(row.haystack),
                  kit::canonicalDecomposition(row.needle)),
        row.found);
}

INSTANTIATE_TEST_SUITE_P(Table, ContainsTest, testing::ValuesIn(containsCases),
    [](const auto& row) { return std::string(row.param.name); });

// The fast paths answer exactly as the general ones on many generated pairs of texts.
TEST(TextFastPathTest, AgreesWithTheGeneralPathOnGeneratedPairs)
{
    // The seed is fixed, so that a failure can be met again on the next run.
    testing_support::TextSampler sampler(20261231);
    int mismatches = 0;
    // Ten mismatches end the loop, since one broken rule could otherwise fill the log with
    // thousands of reports.
    for (int i = 0; i < 20000 && mismatches < 10; ++i) {
        const auto [haystack, needle] = sampler.pair();
        // The chain stops at the first difference, so a report names the two texts but not the
        // function that disagreed. The last link covers caseless search: searching in lowercase
        // decompositions must answer as the general search does on lowercased texts.
        const bool same = kit::lowercaseString(haystack) == kit::detail::lowercaseStringGeneral(haystack)
            && kit::canonicalDecomposition(haystack) == kit::detail::canonicalDecompositionGeneral(haystack)
            && kit::lowercaseDecomposition(haystack) == kit::detail::lowercaseDecompositionGeneral(haystack)
            && kit::utf16Length(haystack) == kit::detail::utf16LengthGeneral(haystack)
            && kit::containsString(haystack, needle) == kit::detail::containsStringGeneral(haystack, needle)
            && kit::containsDecomposed(kit::lowercaseDecomposition(haystack), kit::lowercaseDecomposition(needle))
                == kit::detail::containsStringGeneral(kit::detail::lowercaseStringGeneral(haystack),
                    kit::detail::lowercaseStringGeneral(needle));
        if (!same) {
            ++mismatches;
            ADD_FAILURE() << "haystack \"" << haystack << "\", needle \"" << needle << "\"";
        }
    }
}

// Every code point of the Basic Multilingual Plane and a sample beyond: the fast paths' table agrees with
// ICU's data in every context that it decides on.
TEST(TextFastPathTest, AgreesWithTheGeneralPathForEveryCodePoint)
{
    int mismatches = 0;
    // Steps by 1 up to U+FFFF and by 7 from U+10000 on, which samples 9363 code points of the next
    // plane. U+0000 is left out by starting at 1.
    for (char32_t cp = 1; cp < 0x20000 && mismatches < 10; cp += cp < 0x10000 ? 1 : 7) {
        // Surrogates are not characters and have no valid UTF-8 form, which utf8() requires.
        if (cp >= 0xD800 && cp <= 0xDFFF)
            continue;
        const std::string single = utf8(cp);
        // Places the code point between letters, after a capital that gives lowercasing work to
        // do. When it is a mark, such as U+0301, it belongs to the b, and a search for "Ab" must
        // then fail on both paths.
        const std::string inWord = "Ab" + single + "c";
        // The same question after a letter of two bytes: does the code point attach to what
        // precedes it?
        const std::string afterArabic = "ب" + single;
        const bool same = kit::lowercaseString(inWord) == kit::detail::lowercaseStringGeneral(inWord)
            && kit::lowercaseDecomposition(inWord) == kit::detail::lowercaseDecompositionGeneral(inWord)
            && kit::canonicalDecomposition(inWord) == kit::detail::canonicalDecompositionGeneral(inWord)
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

// Comparing decomposed forms at character boundaries is canonical equivalence only because Unicode's data
// keep three promises, checked here for every code point: a character that canonical reordering moves is a
// combining mark; a character that is no mark decomposes into one that starts with a starter that is no mark;
// and no boundary falls inside a character's decomposition. Together they make the decomposition of a text
// the decompositions of its characters, and a match at boundaries never takes part of a character.
TEST(TextBoundaryTest, DecompositionsStayWithinCharacters)
{
    // ICU functions return at once when they are handed a code that already holds a failure, so
    // this has to start as U_ZERO_ERROR.
    UErrorCode error = U_ZERO_ERROR;
    // ICU owns this shared instance; it must not be deleted.
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(error);
    ASSERT_TRUE(U_SUCCESS(error));
    int faults = 0;
    for (UChar32 cp = 0; cp <= 0x10FFFF && faults < 10; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF)
            continue;
        // The mask covers nonspacing, spacing and enclosing marks. It is wider than a nonzero
        // combining class: U+093F and U+20DD are marks of class 0, and the search table expects
        // both to stay with their letter.
        const bool mark = (U_GET_GC_MASK(cp) & U_GC_M_MASK) != 0;
        if (u_getCombiningClass(cp) != 0 && !mark) {
            ++faults;
            ADD_FAILURE() << "reordered but no mark: U+" << std::hex << cp;
        }
        icu::UnicodeString mapping;
        // False means that the character has no decomposition. It then stands for itself, and the
        // remaining checks have nothing to look at.
        if (!nfd->getDecomposition(cp, mapping))
            continue;
        const icu::UnicodeString decomposition = nfd->normalize(icu::UnicodeString(cp), error);
        // Reads a whole code point, where indexing by unit would give half a surrogate pair for a
        // decomposition that starts beyond U+FFFF.
        const UChar32 first = decomposition.char32At(0);
        // Marks are exempt, because they may decompose into marks: U+0344 becomes U+0308 U+0301.
        if (!mark && (u_getCombiningClass(first) != 0 || (U_GET_GC_MASK(first) & U_GC_M_MASK))) {
            ++faults;
            ADD_FAILURE() << "starts its decomposition with a mark: U+" << std::hex << cp;
        }
        std::string decomposed;
        decomposition.toUTF8String(decomposed);
        EXPECT_EQ(kit::canonicalDecomposition(utf8(cp)), decomposed);
        // Offset 0 is where the character starts, so the search begins at 1. The mask skips
        // continuation bytes: for é, stored as 65 CC 81 once decomposed, offset 1 is tested and
        // offset 2 is not.
        for (std::size_t at = 1; at < decomposed.size(); ++at) {
            if ((decomposed[at] & 0xC0) != 0x80 && kit::isCharacterBoundary(decomposed, at)) {
                ++faults;
                ADD_FAILURE() << "a boundary inside the decomposition of U+" << std::hex << cp;
                // One report for a code point is enough.
                break;
            }
        }
    }
}

TEST(TextBoundaryTest, BoundariesFallBetweenCharacters)
{
    // In bytes: a takes 1 and U+0301 takes 2, so the first character ends at 3; U+200C takes 3 and
    // ends at 6; three jamo of 3 bytes end at 15, the single one at 18, and the emoji of 4 at 22.
    const std::string text = "a\u0301" + zwnj + "\u1100\u1161\u11a8\u1100" + "\U0001F600";
    // a, U+0301 | U+200C | L V T | L | emoji
    const std::vector<std::size_t> boundaries = { 0, 3, 6, 15, 18, 22 };
    // Runs up to and including the size, since the end of a text is a boundary too. Offsets within
    // a multi-byte sequence, such as 2 or 4, must answer false.
    for (std::size_t at = 0; at <= text.size(); ++at) {
        const bool expected = std::find(boundaries.begin(), boundaries.end(), at) != boundaries.end();
        EXPECT_EQ(kit::isCharacterBoundary(text, at), expected) << "offset " << at;
    }
}

// The byte search answers as std::string_view::find does, wherever the part lies: in the blocks tested
// sixteen places at a time, across their edges, in the tail, partly past the end, or nowhere.
TEST(TextFindBytesTest, FindsAsStringViewFindDoes)
{
    // The output of mt19937 for a seed is set by the C++ standard, and plain remainders are used
    // instead of the library's distributions, so the texts are the same with another standard
    // library.
    std::mt19937 random(42);
    int mismatches = 0;
    for (int round = 0; round < 3000 && mismatches < 10; ++round) {
        // Now and then a text long enough for a part longer than the sixteen-place test takes.
        const bool longer = round % 5 == 0;
        std::string text(random() % (longer ? 400 : 70), 'a');
        // Four byte values make near misses and repeated beginnings frequent. D8 and A7 together
        // are the letter alef, but they are drawn one by one, so the text is often not valid
        // UTF-8; the search must treat it as bare bytes.
        for (char& byte : text)
            byte = "ab\xd8\xa7"[random() % 4];
        // At least one byte long; empty parts are checked after the loop.
        std::string part(1 + random() % (longer ? 90 : 6), 'a');
        for (char& byte : part)
            byte = "ab\xd8\xa7"[random() % 4];
        // Often a piece of the text itself, so that long parts are found too.
        if (round % 2 == 0 && part.size() <= text.size())
            part = text.substr(random() % (text.size() - part.size() + 1), part.size());
        // Ranges from 0 to one past the size, so that a start beyond the end is tried as well.
        const std::size_t from = random() % (text.size() + 2);
        if (kit::findBytes(text, part, from) != std::string_view(text).find(part, from)) {
            ++mismatches;
            ADD_FAILURE() << "part of " << part.size() << " bytes in " << text.size() << " from " << from;
        }
    }
    // An empty part is found at the start offset as long as that lies within the text: 1 is, while
    // 4 exceeds the size of 3.
    EXPECT_EQ(kit::findBytes("abc", "", 1), 1u);
    EXPECT_EQ(kit::findBytes("abc", "", 4), std::string_view::npos);
    EXPECT_EQ(kit::findBytes("", "a"), std::string_view::npos);
}

TEST(TextTest, CaselessTextComesBackByteForByte)
{
    // None of these letters has a case or a canonical decomposition, so each result must equal the
    // input. A word with U+0626 would not do here, as that letter decomposes to U+064A U+0654. The
    // length is 6 + 1 + 10 + 1 + 4 = 22 units.
    const std::string kurdish = "زانستی" + zwnj + "کۆمەڵایەتی ڕێژە";
    EXPECT_EQ(kit::lowercaseString(kurdish), kurdish);
    EXPECT_EQ(kit::lowercaseDecomposition(kurdish), kurdish);
    EXPECT_EQ(kit::utf16Length(kurdish), 22u);
}

} // namespace
