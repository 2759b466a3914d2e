// kit's text helpers on their own, over 100,000 generated Kurdish terms, for search texts of one letter, of
// the vowel e (HEH and U+200C) and of five letters: lowercasing and searching each term as it comes
// (BM_TextContains), searching terms prepared once in their comparison form (BM_TextPreparedContains), the
// general path through ICU for every term (BM_TextGeneralPath), and a plain std::string::find of the same
// terms (BM_TextPlainFind). They show what preparing the terms and the fast paths save; the goals of the
// search itself are the term list's, in SearchBench.
#include "bench/GeneratedText.h"

#include "kit/foundation/Text.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int termCount = 100000;

const std::vector<std::string>& terms()
{
    static const std::vector<std::string> generated = [] {
        bench::GeneratedText text(0x7e57);
        std::vector<std::string> made;
        made.reserve(termCount);
        for (int t = 0; t < termCount; ++t)
            made.push_back(text.kurdishTerm());
        return made;
    }();
    return generated;
}

const std::vector<std::string>& preparedTerms()
{
    static const std::vector<std::string> prepared = [] {
        std::vector<std::string> made;
        made.reserve(terms().size());
        for (const std::string& term : terms())
            made.push_back(kit::lowercaseDecomposition(term));
        return made;
    }();
    return prepared;
}

std::string searchText(int letters)
{
    switch (letters) {
    case 1:
        return "\u06CC"; // YEH
    case 2:
        return "\u0647\u200C"; // e (HEH and ZWNJ)
    default:
        return "\u0643\u0627\u0631\u0647\u200C"; // KAF, ALEF, REH, e
    }
}

// One pass over `all`: `matches(term, search)` for every term, where `search` is `prepare` of the search text
// of the benchmark's argument, made once as a keystroke makes it; the count of matching terms is reported.
template<typename Prepare, typename Match>
void searchEveryTerm(benchmark::State& state, const std::vector<std::string>& all, Prepare prepare, Match matches)
{
    const std::string search = prepare(searchText(static_cast<int>(state.range(0))));
    std::size_t found = 0;
    for (auto _ : state) {
        found = 0;
        for (const auto& term : all)
            found += matches(term, search) ? 1 : 0;
        benchmark::DoNotOptimize(found);
    }
    state.counters["matches"] = static_cast<double>(found);
}

void BM_TextContains(benchmark::State& state)
{
    searchEveryTerm(state, terms(), kit::lowercaseString, [](const std::string& term, const std::string& search) {
        return kit::containsString(kit::lowercaseString(term), search);
    });
}

void BM_TextPreparedContains(benchmark::State& state)
{
    searchEveryTerm(state, preparedTerms(), kit::lowercaseDecomposition, kit::containsDecomposed);
}

void BM_TextGeneralPath(benchmark::State& state)
{
    searchEveryTerm(state, terms(), kit::detail::lowercaseStringGeneral,
        [](const std::string& term, const std::string& search) {
            return kit::detail::containsStringGeneral(kit::detail::lowercaseStringGeneral(term), search);
        });
}

void BM_TextPlainFind(benchmark::State& state)
{
    searchEveryTerm(
        state, terms(), [](std::string search) { return search; },
        [](const std::string& term, const std::string& search) { return term.find(search) != std::string::npos; });
}

BENCHMARK(BM_TextContains)->Arg(1)->Arg(2)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextPreparedContains)->Arg(1)->Arg(2)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextGeneralPath)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextPlainFind)->Arg(1)->Arg(2)->Arg(5)->Unit(benchmark::kMillisecond);

} // namespace
