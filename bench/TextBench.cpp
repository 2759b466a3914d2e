// One search keystroke over 100,000 generated Kurdish terms: every term lowercased and searched for the
// lowercased query, as the glossary's filter does, for queries of 1, 2 and 5 characters. The baseline is a
// plain std::string::find over the same terms, in the same run. The keystroke must stay under 16 ms.
#include "kit/foundation/Text.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int termCount = 100000;

class Generator {
public:
    std::uint32_t below(std::uint32_t bound)
    {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(m_state >> 33) % bound;
    }

private:
    std::uint64_t m_state = 0x7e57;
};

void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The Sorani alphabet, with the hamza seat that starts many words.
constexpr char32_t soraniLetters[] = { 0x0626, 0x0627, 0x0628, 0x067E, 0x062A, 0x062C, 0x0686, 0x062D, 0x062E, 0x062F,
    0x0631, 0x0695, 0x0632, 0x0698, 0x0633, 0x0634, 0x0639, 0x063A, 0x0641, 0x06A4, 0x0642, 0x06A9, 0x06AF, 0x0644,
    0x06B5, 0x0645, 0x0646, 0x0648, 0x06C6, 0x06D5, 0x06CC, 0x06CE, 0x0647 };
constexpr const char* latinWords[] = { "DNA", "RNA", "pH", "ATP", "CO2" };

// About 15 characters: Sorani words, a zero-width non-joiner in most terms, a Latin word in one of eight.
std::vector<std::string> makeTerms()
{
    Generator random;
    std::vector<std::string> terms;
    terms.reserve(termCount);
    for (int t = 0; t < termCount; ++t) {
        std::string term;
        int letters = 12 + static_cast<int>(random.below(7));
        for (int i = 0; i < letters; ++i) {
            if (i == 4 && random.below(4) != 0)
                appendUtf8(term, 0x200C);
            else if (i > 2 && i + 1 < letters && random.below(7) == 0)
                term += ' ';
            else
                appendUtf8(term, soraniLetters[random.below(std::size(soraniLetters))]);
        }
        if (random.below(8) == 0) {
            term += ' ';
            term += latinWords[random.below(std::size(latinWords))];
        }
        terms.push_back(std::move(term));
    }
    return terms;
}

const std::vector<std::string>& terms()
{
    static const std::vector<std::string> generated = makeTerms();
    return generated;
}

// Queries of 1, 2 and 5 characters.
std::string query(int characters)
{
    switch (characters) {
    case 1:
        return "\u06CC"; // ی
    case 2:
        return "\u06D5\u0631"; // ەر
    default:
        return "\u06A9\u0627\u0631\u06D5\u0633"; // کارەس
    }
}

void BM_SearchKeystroke(benchmark::State& state)
{
    const auto& all = terms();
    const std::string search = query(static_cast<int>(state.range(0)));
    std::size_t matches = 0;
    for (auto _ : state) {
        matches = 0;
        for (const auto& term : all)
            matches += kit::containsString(kit::lowercaseString(term), kit::lowercaseString(search)) ? 1 : 0;
        benchmark::DoNotOptimize(matches);
    }
    state.counters["matches"] = static_cast<double>(matches);
}

void BM_SearchKeystrokeBaseline(benchmark::State& state)
{
    const auto& all = terms();
    const std::string search = query(static_cast<int>(state.range(0)));
    std::size_t matches = 0;
    for (auto _ : state) {
        matches = 0;
        for (const auto& term : all)
            matches += term.find(search) != std::string::npos ? 1 : 0;
        benchmark::DoNotOptimize(matches);
    }
    state.counters["matches"] = static_cast<double>(matches);
}

// The general path through Qt for every term, to show what the fast paths save.
void BM_SearchKeystrokeGeneralPath(benchmark::State& state)
{
    const auto& all = terms();
    const std::string search = query(static_cast<int>(state.range(0)));
    std::size_t matches = 0;
    for (auto _ : state) {
        matches = 0;
        for (const auto& term : all)
            matches += kit::detail::containsStringGeneral(kit::detail::lowercaseStringGeneral(term),
                           kit::detail::lowercaseStringGeneral(search))
                ? 1
                : 0;
        benchmark::DoNotOptimize(matches);
    }
    state.counters["matches"] = static_cast<double>(matches);
}

BENCHMARK(BM_SearchKeystroke)->Arg(1)->Arg(2)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchKeystrokeBaseline)->Arg(1)->Arg(2)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchKeystrokeGeneralPath)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

} // namespace
