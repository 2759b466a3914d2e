// One search keystroke over 100,000 generated Kurdish terms: every term lowercased and searched for the
// lowercased query, as the glossary's filter does, for queries of 1, 2 and 5 letters. The baseline is a
// plain std::string::find over the same terms, in the same run. The keystroke must stay under 16 ms.
#include "bench/GeneratedText.h"

#include "kit/foundation/Text.h"

#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int termCount = 100000;

// About 15 characters of Sorani words, a Latin abbreviation in one term of eight.
std::vector<std::string> makeTerms()
{
    bench::GeneratedText generated(0x7e57);
    std::vector<std::string> terms;
    terms.reserve(termCount);
    for (int t = 0; t < termCount; ++t) {
        std::string term = generated.soraniText(12 + static_cast<int>(generated.below(7)));
        if (generated.below(8) == 0)
            term += ' ' + generated.latinAbbreviation();
        terms.push_back(std::move(term));
    }
    return terms;
}

const std::vector<std::string>& terms()
{
    static const std::vector<std::string> generated = makeTerms();
    return generated;
}

// Queries of 1, 2 and 5 letters, in the app's orthography.
std::string query(int letters)
{
    switch (letters) {
    case 1:
        return "\u06CC"; // YEH
    case 2:
        return "\u0647\u200C\u0631"; // e (HEH and ZWNJ), REH
    default:
        return "\u0643\u0627\u0631\u0647\u200C\u0633"; // KAF, ALEF, REH, e, SEEN
    }
}

// One keystroke: `matches(term, search)` for every term, where `search` is `prepare` of the query of the
// benchmark's argument, made once per keystroke as the glossary's filter does; the count of matching terms
// is reported.
template<typename Prepare, typename Match>
void searchEveryTerm(benchmark::State& state, Prepare prepare, Match matches)
{
    const auto& all = terms();
    const std::string search = prepare(query(static_cast<int>(state.range(0))));
    std::size_t found = 0;
    for (auto _ : state) {
        found = 0;
        for (const auto& term : all)
            found += matches(term, search) ? 1 : 0;
        benchmark::DoNotOptimize(found);
    }
    state.counters["matches"] = static_cast<double>(found);
}

void BM_SearchKeystroke(benchmark::State& state)
{
    searchEveryTerm(state, kit::lowercaseString, [](const std::string& term, const std::string& search) {
        return kit::containsString(kit::lowercaseString(term), search);
    });
}

void BM_SearchKeystrokeBaseline(benchmark::State& state)
{
    searchEveryTerm(
        state, [](std::string search) { return search; },
        [](const std::string& term, const std::string& search) { return term.find(search) != std::string::npos; });
}

// The general path through Qt for every term, to show what the fast paths save.
void BM_SearchKeystrokeGeneralPath(benchmark::State& state)
{
    searchEveryTerm(state, kit::detail::lowercaseStringGeneral, [](const std::string& term, const std::string& search) {
        return kit::detail::containsStringGeneral(kit::detail::lowercaseStringGeneral(term), search);
    });
}

BENCHMARK(BM_SearchKeystroke)->Arg(1)->Arg(2)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchKeystrokeBaseline)->Arg(1)->Arg(2)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchKeystrokeGeneralPath)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

} // namespace
