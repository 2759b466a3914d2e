// One search keystroke on the term list: the filter over generated glossaries of 1,000, 10,000 and 100,000
// entries and the reload of the table that shows them, beside a plain substring scan of the same terms.
// The goal: a keystroke over 100,000 entries stays within one frame (16 ms).
#include "bench/BenchApplication.h"
#include "bench/GeneratedText.h"
#include "bench/Verdict.h"

#include "glossary/MasterTableViewController.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TableViewCell.h"
#include "kit/ui/Window.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>
#include <string>
#include <vector>

namespace {

// Kurdish-looking terms in the app's orthography, now and then with a Latin abbreviation.
std::vector<DefKu> generatedGlossary(std::size_t size)
{
    bench::GeneratedText generated(20261231);
    std::vector<DefKu> glossary;
    glossary.reserve(size);
    for (std::size_t i = 0; i < size; ++i) {
        std::string kurdi = generated.soraniText(8 + static_cast<int>(generated.below(10)));
        if (generated.below(20) == 0)
            kurdi += ' ' + generated.latinAbbreviation();
        glossary.push_back({ "term " + std::to_string(i), kurdi, "definition", "https://example.org/p.png" });
    }
    return glossary;
}

// A term list on screen with the generated glossary.
struct ShownList {
    QApplication& app = bench::application(); // before any widget is made
    std::shared_ptr<MasterTableViewController> list = std::make_shared<MasterTableViewController>();
    kit::Window window { kit::Rect::make(0, 0, 320, 724) };

    explicit ShownList(std::size_t size)
    {
        window.setRootViewController(list);
        window.makeKeyAndVisible();
        // The storyboard's prototype, as the shipped term list has it.
        list->tableView()->registerPrototype("Cell", kit::TableViewCellStyle::Subtitle);
        list->defsArray = generatedGlossary(size);
        list->tableView()->reloadData();
    }
};

// Queries of one, two and five characters, as a user types them.
const std::string queries[] = { "\u0628", "\u0628\u0627", "\u0628\u0627\u0646\u0647\u200c" };

void BM_SearchKeystroke(benchmark::State& state)
{
    ShownList shown(static_cast<std::size_t>(state.range(0)));
    const std::string& query = queries[state.range(1)];
    for (auto _ : state) {
        shown.list->filterContentForSearchText(query, "All");
        benchmark::DoNotOptimize(shown.list->filtteredDefs.size());
    }
}

// The plain baseline: a byte search of the query in every term, without lowercasing or a table.
void BM_PlainScan(benchmark::State& state)
{
    std::vector<DefKu> glossary = generatedGlossary(static_cast<std::size_t>(state.range(0)));
    const std::string& query = queries[state.range(1)];
    for (auto _ : state) {
        std::size_t found = 0;
        for (const DefKu& entry : glossary)
            found += entry.kurdi->find(query) != std::string::npos;
        benchmark::DoNotOptimize(found);
    }
}

BENCHMARK(BM_SearchKeystroke)->ArgsProduct({ { 1000, 10000, 100000 }, { 0, 1, 2 } })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainScan)->ArgsProduct({ { 1000, 10000, 100000 }, { 0, 1, 2 } })->Unit(benchmark::kMillisecond);

[[maybe_unused]] const bool goals = [] {
    for (const char* length : { "0", "1", "2" })
        bench::addTimeGoal(std::string("BM_SearchKeystroke/100000/") + length, 0.016);
    return true;
}();

} // namespace
