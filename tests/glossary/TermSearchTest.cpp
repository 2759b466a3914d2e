// The term list's search on its own: which entries a search text finds, by the rules of the platform's
// lowercase substring search, and that the found entries are the glossary's own.
#include "glossary/TermSearch.h"

#include "kit/foundation/Text.h"
#include "tests/support/TextSamples.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const std::string zwnj = "\u200C";

DefKuArray entriesWithTerms(const std::vector<std::string>& terms)
{
    std::vector<DefKu> entries;
    for (const std::string& term : terms)
        entries.push_back({ "english", term, "definition", "https://example.org/p.png" });
    return makeDefKuArray(std::move(entries));
}

struct SearchCase {
    const char* name;
    std::string term;
    std::string searchText;
    bool found;
};

void PrintTo(const SearchCase& row, std::ostream* out)
{
    *out << row.name;
}

const SearchCase searchCases[] = {
    // Both sides lowercased with the full mapping, final sigma by Unicode's rule; nothing else folded.
    { "LatinAnyCase", "ترشی DNA", "dNa", true },
    { "LowercaseFindsUppercase", "ترشی dna", "DNA", true },
    { "FinalSigmaOfTheSearchText", "οδος", "ΟΔΟΣ", true },
    { "FinalSigmaOfTheTerm", "ΟΔΟΣ ΚΑΙ", "οδος", true },
    { "SigmaInsideAWordIsNotFinal", "ΟΔΟΣΑ", "οδος", false },
    { "DottedCapitalI", "İzmir", "i\u0307z", true },
    { "NoDiacriticFolding", "café", "cafe", false },
    { "NoWidthFolding", "ＤＮＡ", "dna", false },
    { "KurdishLetters", "گه" + zwnj + "رد", "گه" + zwnj + "ر", true },
    { "EnglishWordIsNotInTheKurdishTerm", "گه" + zwnj + "رد", "Atom", false },
    // Canonical equivalence, both ways, with and without case.
    { "PrecomposedFindsDecomposed", "cafe\u0301 هه", "café", true },
    { "DecomposedFindsPrecomposed", "café هه", "cafe\u0301", true },
    { "CapitalPrecomposedFindsDecomposed", "cafe\u0301", "CAFÉ", true },
    { "CapitalDecomposedFindsPrecomposed", "CAFÉ", "cafe\u0301", true },
    { "YehWithHamzaBothWays", "ي\u0654ه", "ئه", true },
    { "MarksInEitherOrder", "ba\u0316\u0301", "a\u0301\u0316", true },
    // Never inside a composed character sequence.
    { "MarkAloneDoesNotFindItOnALetter", "بَرد", "\u064e", false },
    { "MarkAloneFindsATermThatStartsWithIt", "\u064eبرد", "\u064e", true },
    { "LetterWithItsMark", "بَرد", "بَ", true },
    { "LetterDoesNotFindItWithAMark", "بَرد", "ب", false },
    { "PlainLetterIsNotAccented", "é", "e", false },
    { "PlainLetterIsNotAccentedDecomposed", "e\u0301", "e", false },
    { "YehIsNotYehWithHamza", "ئ", "ي", false },
    { "VowelJamoIsInsideASyllable", "가", "\u1161", false },
    { "SyllableIsNotAPrefixOfALongerOne", "각", "가", false },
    { "SyllableFindsItsJamo", "\u1100\u1161\u11a8", "각", true },
    // U+200C is an ordinary character.
    { "MatchEndsBeforeZwnj", "ئه" + zwnj + "تۆم", "ئه", true },
    { "ZwnjIsNotSkipped", "ئه" + zwnj + "تۆم", "ئهتۆم", false },
    { "HehAndZwnj", "ئه" + zwnj + "تۆم", "ه" + zwnj, true },
    // Nothing finds nothing.
    { "EmptySearchText", "ئه" + zwnj + "تۆم", "", false },
    { "EmptyTerm", "", "ا", false },
};

class TermSearchCaseTest : public testing::TestWithParam<SearchCase> { };

TEST_P(TermSearchCaseTest, FindsAsThePlatformsLowercaseSearch)
{
    const SearchCase& row = GetParam();
    // Terms on both sides, so that a match cannot run over a term's ends.
    const DefKuArray entries = entriesWithTerms({ "ب", row.term, "\u0301" });
    DefKuArray matches;
    TermSearch(entries).filter(row.searchText, matches);
    const bool found = std::find(matches.begin(), matches.end(), entries[1]) != matches.end();
    EXPECT_EQ(found, row.found);
    // The same answer as lowercasing both texts and searching with kit's own search.
    EXPECT_EQ(kit::containsString(kit::lowercaseString(row.term), kit::lowercaseString(row.searchText)), row.found);
}

INSTANTIATE_TEST_SUITE_P(Table, TermSearchCaseTest, testing::ValuesIn(searchCases),
    [](const auto& row) { return std::string(row.param.name); });

TEST(TermSearchTest, FindsTheGlossarysOwnEntriesInOrderAndTwiceWhenListedTwice)
{
    const DefKuArray entries = entriesWithTerms({ "باران", "DNA", "بار", "باران", "ئاو" });
    const TermSearch search(entries);
    DefKuArray matches;
    search.filter("بار", matches);
    ASSERT_EQ(matches.size(), 3u);
    EXPECT_EQ(matches[0], entries[0]);
    EXPECT_EQ(matches[1], entries[2]);
    EXPECT_EQ(matches[2], entries[3]);
    // A later search replaces the matches, fewer or more.
    search.filter("باران", matches);
    EXPECT_EQ(matches, (DefKuArray { entries[0], entries[3] }));
    search.filter("ا", matches);
    EXPECT_EQ(matches, (DefKuArray { entries[0], entries[2], entries[3], entries[4] }));
    search.filter("", matches);
    EXPECT_TRUE(matches.empty());
}

// The prepared scan answers for every entry exactly as the general path through ICU does for that entry
// alone, over generated glossaries and search texts.
TEST(TermSearchTest, AgreesWithTheGeneralPathOnGeneratedGlossaries)
{
    testing_support::TextSampler sampler(0x5ea7c4);
    int mismatches = 0;
    for (int round = 0; round < 400 && mismatches < 10; ++round) {
        std::vector<std::string> terms;
        std::vector<std::string> searchTexts;
        for (int i = 0; i < 25; ++i) {
            auto [term, part] = sampler.pair();
            terms.push_back(std::move(term));
            searchTexts.push_back(std::move(part));
        }
        const DefKuArray entries = entriesWithTerms(terms);
        const TermSearch search(entries);
        DefKuArray matches;
        for (const std::string& searchText : searchTexts) {
            search.filter(searchText, matches);
            DefKuArray expected;
            const std::string needle = kit::detail::lowercaseStringGeneral(searchText);
            for (std::size_t i = 0; i < terms.size(); ++i) {
                if (kit::detail::containsStringGeneral(kit::detail::lowercaseStringGeneral(terms[i]), needle))
                    expected.push_back(entries[i]);
            }
            if (matches != expected) {
                ++mismatches;
                ADD_FAILURE() << "search text \"" << searchText << "\": " << matches.size() << " found, "
                              << expected.size() << " expected";
            }
        }
    }
}

} // namespace
