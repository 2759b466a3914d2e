// One search keystroke on the term list: the filter over generated glossaries of 1,000, 10,000 and 100,000
// entries and the reload of the table that shows them, beside a plain substring scan of the same terms.
// The goal: a keystroke over 100,000 entries stays within one frame (16 ms).
#include "bench/Verdict.h"

#include "glossary/MasterTableViewController.h"
#include "kit/ui/TableView.h"
#include "kit/ui/Window.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Kurdish-looking terms in the app's orthography: Arabic-script letters, the vowel e as HEH and U+200C,
// now and then a Latin abbreviation.
std::vector<DefKu> generatedGlossary(std::size_t size)
{
    static const char* const letters[] = { "\u0628", "\u067e", "\u062a", "\u062c", "\u0686", "\u062d", "\u062e",
        "\u062f", "\u0631", "\u0695", "\u0632", "\u0698", "\u0633", "\u0634", "\u0639", "\u063a", "\u0641",
        "\u06a4", "\u0642", "\u0643", "\u06af", "\u0644", "\u06b5", "\u0645", "\u0646", "\u0648", "\u06c6",
        "\u06cc", "\u06ce", "\u0627", "\u0647\u200c" };
    std::mt19937 random(20261231);
    std::vector<DefKu> glossary;
    glossary.reserve(size);
    for (std::size_t i = 0; i < size; ++i) {
        std::string kurdi;
        int length = 8 + static_cast<int>(random() % 10);
        for (int c = 0; c < length; ++c)
            kurdi += (c == length / 2 && random() % 4 == 0) ? " " : letters[random() % std::size(letters)];
        if (random() % 20 == 0)
            kurdi += " DNA";
        glossary.push_back({ "term " + std::to_string(i), kurdi, "definition", "https://example.org/p.png" });
    }
    return glossary;
}

QApplication& application()
{
    static int argc = 1;
    static char name[] = "ruverezu_bench";
    static char* argv[] = { name, nullptr };
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app)
        app = new QApplication(argc, argv);
    return *app;
}

// A term list on screen with the generated glossary.
struct ShownList {
    std::shared_ptr<MasterTableViewController> list = std::make_shared<MasterTableViewController>();
    kit::Window window { kit::Rect::make(0, 0, 320, 724) };

    explicit ShownList(std::size_t size)
    {
        application();
        window.setRootViewController(list);
        window.makeKeyAndVisible();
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
