// One search keystroke on the term list: the filter over generated glossaries of 1,000, 10,000 and 100,000
// entries and the reload of the table that shows its matches (BM_SearchKeystroke), beside a plain byte scan
// of the same terms for the same search text (BM_SearchPlainScan), for every kind of search text a user
// types. The term list is the shipped storyboard's, in a tablet-sized window, and reads its generated
// glossary from the resource as the app does, so its cells are the storyboard's prototype and its terms'
// comparison forms are made when the glossary is read. Events that a keystroke leaves behind are handled
// between keystrokes, outside the measured time, as the event loop handles them between two key presses.
//
// BM_SearchPrepare shows what preparing the terms costs when the glossary is read.
//
// The goals: every keystroke over up to 100,000 entries takes under half a frame (8 ms), and over 100,000
// entries at most twice the plain scan (below that, the reload of the rows on screen, the same at every size,
// outweighs both scans).
#include "bench/BenchApplication.h"
#include "bench/GeneratedText.h"
#include "bench/TemporaryFolder.h"
#include "bench/Verdict.h"

#include "glossary/MasterTableViewController.h"
#include "kit/foundation/Bundle.h"
#include "kit/foundation/PropertyList.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/SearchBar.h"
#include "kit/ui/SplitViewController.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/TableView.h"
#include "kit/ui/Window.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr long sizes[] = { 1000, 10000, 100000 };
constexpr double keystrokeSeconds = 0.008;
constexpr double scanLimit = 2.0;
constexpr long scanGoalSize = 100000;

struct SearchKind {
    const char* name;
    const char* text;
};

// The kinds of search text, as a user types them.
const SearchKind kinds[] = {
    { "CommonLetter", "\u0627" },              // ALEF
    { "HehAndZwnj", "\u0647\u200c" },          // the vowel e
    { "ThreeLetters", "\u0628\u0627\u0631" },  // BEH ALEF REH
    { "NoMatch", "\u06a9\u062a\u06ce\u0628" }, // with KEHEH, which the glossary's spelling never has
    { "LatinWord", "dna" },                    // lowercase, for "DNA"
    { "AccentedPrecomposed", "caf\u00e9" },    // café
    { "AccentedDecomposed", "cafe\u0301" },    // café with a combining acute
    { "LetterWithMark", "\u0628\u064e" },      // BEH with a fatha
    { "MarkAlone", "\u064e" },                 // a fatha
};

// A copy of the app bundle whose glossary has `size` generated entries.
std::string bundleWithGlossary(long size)
{
    // A temporary folder that goes at exit.
    static bench::TemporaryFolder folder("ruverezu-search-bench");
    static const std::string shipped = kit::Bundle::mainBundle().resourcePath();
    const fs::path bundle = folder.path() / std::string("bundle-").append(std::to_string(size));
    fs::copy(shipped, bundle, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    bench::GeneratedText generated(20261231);
    kit::PlistValue::Array entries;
    entries.reserve(static_cast<std::size_t>(size));
    for (long i = 0; i < size; ++i) {
        kit::PlistValue::Dictionary entry;
        entry.emplace("english", std::string("term ").append(std::to_string(i)));
        entry.emplace("kurdi", generated.kurdishTerm());
        entry.emplace("textDetail", "definition");
        entry.emplace("webImage", "https://example.org/p.png");
        entries.emplace_back(std::move(entry));
    }
    if (!kit::writePropertyListFile(entries, (bundle / "Defs-Ku.plist").string(), kit::PlistFormat::Binary))
        std::abort();
    return bundle.string();
}

// The shipped storyboard's split view in a tablet window, its term list showing a generated glossary.
struct ShownList {
    std::shared_ptr<kit::ViewController> root;
    std::unique_ptr<kit::Window> window;
    MasterTableViewController* list = nullptr;

    explicit ShownList(long size)
    {
        bench::application();
        kit::Bundle::setMainBundlePath(bundleWithGlossary(size));
        auto loaded = kit::Storyboard::storyboardWithName("Main");
        if (!loaded.storyboard)
            std::abort();
        root = loaded.storyboard->instantiateInitialViewController();
        auto* split = dynamic_cast<kit::SplitViewController*>(root.get());
        window = std::make_unique<kit::Window>(kit::Rect::make(0, 0, 1024, 768));
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        auto* primary
            = split ? dynamic_cast<kit::NavigationController*>(split->viewControllers().front().get()) : nullptr;
        list = primary ? dynamic_cast<MasterTableViewController*>(primary->topViewController()) : nullptr;
        if (!list || list->defsArray.size() != static_cast<std::size_t>(size))
            std::abort();
        QCoreApplication::processEvents();
    }
};

// One term list per size, made on first use and kept for the whole run (and on purpose never destroyed:
// its widgets would outlive Qt's own data at exit).
ShownList& shownList(long size)
{
    static auto* lists = new std::map<long, std::unique_ptr<ShownList>>;
    auto& shown = (*lists)[size];
    if (!shown)
        shown = std::make_unique<ShownList>(size);
    return *shown;
}

void BM_SearchKeystroke(benchmark::State& state, const SearchKind& kind)
{
    ShownList& shown = shownList(state.range(0));
    MasterTableViewController& list = *shown.list;
    kit::SearchBar& bar = *list.searchController->searchBar();
    // The search is active with the text in the bar, so the table shows the filtered list.
    bar.beginEditing();
    bar.replaceText(kind.text);
    QCoreApplication::processEvents();
    for (auto _ : state) {
        list.filterContentForSearchText(kind.text);
        benchmark::DoNotOptimize(list.filtteredDefs.data());
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["matches"] = static_cast<double>(list.filtteredDefs.size());
}

// The plain baseline: a byte search of the search text in every Kurdish term, without lowercasing,
// normalising or a table.
void BM_SearchPlainScan(benchmark::State& state, const SearchKind& kind)
{
    const DefKuArray& entries = shownList(state.range(0)).list->defsArray;
    const std::string text = kind.text;
    std::size_t found = 0;
    for (auto _ : state) {
        found = 0;
        for (const auto& entry : entries)
            found += entry->kurdi->find(text) != std::string::npos;
        benchmark::DoNotOptimize(found);
    }
    state.counters["matches"] = static_cast<double>(found);
}

// Preparing the search of the glossary, once when it is read: every term's comparison form, in one buffer.
void BM_SearchPrepare(benchmark::State& state)
{
    const DefKuArray& entries = shownList(state.range(0)).list->defsArray;
    for (auto _ : state) {
        TermSearch prepared(entries);
        benchmark::DoNotOptimize(&prepared);
    }
}

BENCHMARK(BM_SearchPrepare)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

[[maybe_unused]] const bool registered = [] {
    for (const SearchKind& kind : kinds) {
        const std::string keystroke = std::string("BM_SearchKeystroke/") + kind.name;
        const std::string scan = std::string("BM_SearchPlainScan/") + kind.name;
        for (long size : sizes) {
            benchmark::RegisterBenchmark(keystroke.c_str(), BM_SearchKeystroke, kind)
                ->Arg(size)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(scan.c_str(), BM_SearchPlainScan, kind)
                ->Arg(size)
                ->Unit(benchmark::kMillisecond);
            const std::string suffix = std::string("/").append(std::to_string(size));
            bench::addTimeGoal(keystroke + suffix, keystrokeSeconds);
            if (size == scanGoalSize)
                bench::addRatioGoal(keystroke + suffix, scan + suffix, scanLimit);
        }
    }
    return true;
}();

} // namespace
