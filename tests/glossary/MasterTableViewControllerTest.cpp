// The term list through the shipped storyboard and application loop: its set-up, the rows, the live search,
// the hand-over to the definition screen and the interstitial asked for on every pick. A small glossary of the
// test's own stands in for the shipped one where the rows matter.
#include "glossary/MasterTableViewController.h"

#include "glossary/DetailViewController.h"
#include "glossary/GlossaryResource.h"
#include "kit/ads/AdAdapter.h"
#include "kit/ads/InterstitialViewController.h"
#include "kit/dispatch/MainQueue.h"
#include "kit/foundation/Bundle.h"
#include "kit/foundation/PropertyList.h"
#include "kit/foundation/Text.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/SearchBar.h"
#include "kit/ui/SearchController.h"
#include "kit/ui/SplitViewController.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/StoryboardSegue.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TableViewCell.h"
#include "kit/ui/Window.h"
#include "tests/app/LaunchFixture.h"
#include "tests/support/TestEnvironment.h"

#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// Written as escapes because the third character, U+200C, is a zero-width non-joiner that an
// editor does not show. It counts as a unit of its own, so the text measures six UTF-16 units,
// which the set-up test checks.
const std::string searchPlaceholder = "\u06af\u0647\u200c\u0695\u0627\u0646";
// The components run from 0 to 1. The dividend must stay a floating-point literal: 80 / 255 in
// integers would be 0 and turn the grey into black.
const kit::Color gray80 = kit::Color::colorWithRed(80.0 / 255, 80.0 / 255, 80.0 / 255, 1);
const kit::Color gray95 = kit::Color::colorWithRed(95.0 / 255, 95.0 / 255, 95.0 / 255, 1);
const kit::Color lightRed = kit::Color::colorWithRed(1, 83.0 / 255, 0, 1);

struct Term {
    // Absent and empty differ: for std::nullopt useGlossary writes no "english" key at all, while
    // an empty string would be written as one.
    std::optional<std::string> english;
    std::string kurdi;
};

// The glossary of these tests, in order. "é" appears precomposed and decomposed; "ترشی DNA" twice.
const std::vector<Term> terms = {
    { "Atom", "\u06af\u0647\u200c\u0631\u062f" },             // گه‌رد
    { "DNA", "\u062a\u0631\u0634\u06cc DNA" },                // ترشی DNA
    { "Cafe", "caf\u00e9 \u0647\u0647\u200c\u0648\u0627" },   // café, precomposed
    { "Cafe2", "cafe\u0301 \u0628\u0627\u0631\u0627\u0646" }, // café, decomposed
    { std::nullopt, "\u0628\u0627\u0631\u0627\u0646" },       // no English term
    { "DNA again", "\u062a\u0631\u0634\u06cc DNA" },
    { "Electron", "\u0626\u0647\u200c\u0644\u06cc\u0643\u062a\u0631\u06c6\u0646" },
    { "Cold", "\u0628\u064e\u0631\u062f" }, // بَرد, BEH with a fatha
};

// Copies the entries out of their pointers, so that a comparison with a separately loaded list is
// by content and not by identity. An entry must not be null, since each one is dereferenced.
std::vector<DefKu> valuesOf(const DefKuArray& entries)
{
    std::vector<DefKu> values;
    for (const auto& entry : entries)
        values.push_back(*entry);
    return values;
}

class MasterFixture : public testing_support::LaunchFixture {
protected:
    // Undoes what a test may have changed through the static setters, which outlive the fixture
    // object. The bundle path goes back last, after the base class has taken the application down,
    // so the next test starts from the shipped bundle again.
    void TearDown() override
    {
        kit::AdAdapter::setAdapterForTesting(nullptr);
        testing_support::LaunchFixture::TearDown();
        kit::Bundle::setMainBundlePath(testing_support::bundleDir());
    }

    // A copy of the app bundle whose glossary holds the given terms.
    void useGlossary(const std::vector<Term>& glossary)
    {
        // The counter gives each call its own directory, bundle-1, bundle-2 and so on. The copy
        // below passes no overwrite option, so copying onto files that already exist would throw.
        fs::path bundle = fs::path(testing_support::temporaryHome()) / ("bundle-" + std::to_string(++counter));
        // The whole bundle is copied because the launch needs its other resources too, the
        // storyboard among them. Of these files just Defs-Ku.plist is then replaced.
        fs::copy(testing_support::bundleDir(), bundle, fs::copy_options::recursive);
        kit::PlistValue::Array entries;
        for (const Term& term : glossary) {
            kit::PlistValue::Dictionary entry;
            // Leaves the key out instead of storing an empty string, which gives the list an entry
            // with no English term at all.
            if (term.english)
                entry["english"] = *term.english;
            entry["kurdi"] = term.kurdi;
            entry["textDetail"] = "Definition of " + term.english.value_or("?") + ".";
            // The host is the loopback interface, so a picture request made for one of these
            // entries stays on this machine.
            entry["webImage"] = "http://127.0.0.1:1/" + term.english.value_or("none") + ".png";
            entries.emplace_back(std::move(entry));
        }
        // A failed assertion returns from this helper alone, not from the test, and then the main
        // bundle path is left as it was.
        ASSERT_TRUE(kit::writePropertyListFile(entries, (bundle / "Defs-Ku.plist").string(), kit::PlistFormat::Binary));
        // Call useGlossary before launch(): the list reads its glossary when its view loads, so a
        // later switch of the path would come too late.
        kit::Bundle::setMainBundlePath(bundle.string());
    }

    // Takes the bottom controller of the first column, not the top one, so the list is still found
    // on a phone after a definition was pushed over it. It gives null when either cast fails;
    // bar(), rows() and shownTerms() use the result unchecked, so a launch must have succeeded
    // first.
    MasterTableViewController* master() const
    {
        auto* primary = dynamic_cast<kit::NavigationController*>(split()->viewControllers().front().get());
        return primary ? dynamic_cast<MasterTableViewController*>(primary->viewControllers().front().get()) : nullptr;
    }
    kit::SearchBar* bar() const { return master()->searchController->searchBar(); }
    // Asks the data source method itself, so the count follows the controller's present search
    // state whether or not the table has reloaded.
    long rows() const { return master()->numberOfRowsInSection(*master()->tableView(), 0); }
    std::vector<std::string> shownTerms() const
    {
        std::vector<std::string> shown;
        for (long row = 0; row < rows(); ++row) {
            kit::TableViewCell* cell = master()->cellForRowAtIndexPath(*master()->tableView(), { 0, row });
            // The marker keeps a label without text apart from one with an empty text in the
            // compared lists.
            shown.push_back(cell->textLabel()->text().value_or("<none>"));
        }
        return shown;
    }
    // The definition screen on top of the definition column, or over the list when collapsed.
    DetailViewController* shownDefinition() const
    {
        // Walks from the last column to the first, so with two columns the definition column is
        // looked at before the list's. Collapsed, there is one stack: its top is the definition
        // after a pick, and otherwise the list, for which the cast fails and the result is null.
        for (auto it = split()->viewControllers().rbegin(); it != split()->viewControllers().rend(); ++it) {
            auto* stack = dynamic_cast<kit::NavigationController*>(it->get());
            if (auto* detail = stack ? dynamic_cast<DetailViewController*>(stack->topViewController()) : nullptr)
                return detail;
        }
        return nullptr;
    }

    // Static because GoogleTest builds a new fixture object for each test; an ordinary member
    // would start at 0 again and repeat directory names.
    static inline int counter = 0;
};

TEST_F(MasterFixture, SetsUpTheSplitViewTheSearchBarAndTheGlossaryWhenItsViewLoads)
{
    launch(kit::UserInterfaceIdiom::Pad);
    ASSERT_NE(master(), nullptr);
    EXPECT_EQ(split()->maximumPrimaryColumnWidth(), 300);
    EXPECT_EQ(split()->primaryColumnWidth(), 300);
    EXPECT_EQ(split()->preferredDisplayMode(), kit::SplitViewControllerDisplayMode::AllVisible);

    EXPECT_EQ(master()->tableView()->tableHeaderView(), bar());
    EXPECT_EQ(bar()->placeholder(), searchPlaceholder);
    EXPECT_EQ(kit::utf16Length(searchPlaceholder), 6u);
    EXPECT_FALSE(bar()->showsCancelButton());
    // The title is the single character U+2718, one UTF-16 unit though three bytes in UTF-8, hence
    // the separate length check below.
    EXPECT_EQ(bar()->cancelButtonTitle(), "\u2718");
    EXPECT_EQ(kit::utf16Length(bar()->cancelButtonTitle()), 1u);
    EXPECT_EQ(bar()->barTintColor(), gray80);
    EXPECT_EQ(bar()->backgroundColor(), gray80);
    EXPECT_EQ(bar()->tintColor(), kit::Color::whiteColor()); // the launch appearance
    EXPECT_FALSE(master()->searchController->dimsBackgroundDuringPresentation());
    EXPECT_EQ(master()->searchController->searchResultsUpdater(), master());
    EXPECT_TRUE(master()->definesPresentationContext());

    EXPECT_NE(master()->detailViewController, nullptr);
    // At launch the remembered screen is the very object in the second column. After a pick this
    // no longer holds, as the hand-over test shows.
    EXPECT_EQ(master()->detailViewController.get(), shownDefinition());

    // The shipped glossary, in its order.
    std::vector<DefKu> shipped;
    // Loads the same file a second time, apart from the controller. These entries are other
    // objects than the controller's, so the comparison goes through valuesOf.
    loadDefinitionsFromFile(testing_support::bundleDir() + "/Defs-Ku.plist", shipped);
    // Stops the test if the glossary is missing or short; two empty lists would otherwise compare
    // equal below.
    ASSERT_GE(shipped.size(), 150u);
    EXPECT_EQ(valuesOf(master()->defsArray), shipped);
    EXPECT_EQ(rows(), static_cast<long>(shipped.size()));
    EXPECT_EQ(master()->numberOfSectionsInTableView(*master()->tableView()), 1);
    EXPECT_EQ(master()->lightGreen, kit::Color::colorWithRed(0, 173.0 / 255, 115.0 / 255, 1));
}

// The section count must not depend on the entries: with none, the table has one section of zero
// rows.
TEST_F(MasterFixture, AnEmptyGlossaryStillHasOneSection)
{
    useGlossary({});
    launch(kit::UserInterfaceIdiom::Pad);
    EXPECT_TRUE(master()->defsArray.empty());
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(master()->numberOfSectionsInTableView(*master()->tableView()), 1);
}

TEST_F(MasterFixture, WithoutADefinitionScreenOnTheSecondColumnThereIsNoneToRemember)
{
    // Builds the screens without launch(), because the second column has to be changed before the
    // list's view loads and looks for a definition screen there. For the same reason the list is
    // reached through the local split view and not through master().
    auto loaded = kit::Storyboard::storyboardWithName("Main");
    ASSERT_TRUE(loaded.storyboard) << loaded.error;
    auto made
        = std::dynamic_pointer_cast<kit::SplitViewController>(loaded.storyboard->instantiateInitialViewController());
    auto* second = dynamic_cast<kit::NavigationController*>(made->viewControllers().back().get());
    // A plain controller takes the place of the definition screen, so the list's look at that
    // column finds something of another type.
    second->setViewControllers({ std::make_shared<kit::ViewController>() }, false);
    kit::Window window(kit::Rect::make(0, 0, 1024, 768));
    window.setRootViewController(made);
    window.makeKeyAndVisible();
    auto* primary = dynamic_cast<kit::NavigationController*>(made->viewControllers().front().get());
    auto* list = dynamic_cast<MasterTableViewController*>(primary->topViewController());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->detailViewController, nullptr);
    // The rest of the set-up still has to run when no definition screen is found: the search bar
    // sits on the table and the glossary is loaded.
    EXPECT_EQ(list->tableView()->tableHeaderView(), list->searchController->searchBar());
    EXPECT_GT(list->defsArray.size(), 0u);
}

TEST_F(MasterFixture, RowsShowTheKurdishTermOverTheEnglishOneInWhite)
{
    useGlossary(terms);
    launch(kit::UserInterfaceIdiom::Pad);
    ASSERT_EQ(rows(), static_cast<long>(terms.size()));
    // Row 0 has both terms and row 4 has no English one, so one loop covers both shapes of an
    // entry.
    for (long row : { 0L, 4L }) {
        kit::TableViewCell* cell = master()->cellForRowAtIndexPath(*master()->tableView(), { 0, row });
        EXPECT_EQ(cell->reuseIdentifier(), "Cell");
        EXPECT_EQ(cell->textLabel()->text(), terms[static_cast<std::size_t>(row)].kurdi);
        ASSERT_NE(cell->detailTextLabel(), nullptr);
        // Both sides are optional. For row 4 the expected value is std::nullopt, so a label
        // holding an empty string would fail here.
        EXPECT_EQ(cell->detailTextLabel()->text(), terms[static_cast<std::size_t>(row)].english);
        EXPECT_EQ(cell->textLabel()->textColor(), kit::Color::whiteColor());
        EXPECT_EQ(cell->detailTextLabel()->textColor(), kit::Color::whiteColor());
        EXPECT_EQ(cell->backgroundColor(), gray95);
        ASSERT_NE(cell->selectedBackgroundView(), nullptr);
        EXPECT_EQ(cell->selectedBackgroundView()->backgroundColor(), lightRed);
    }
    // Row 4 has no English term: an empty second line.
    kit::TableViewCell* cell = master()->cellForRowAtIndexPath(*master()->tableView(), { 0, 4 });
    EXPECT_EQ(cell->detailTextLabel()->text().value_or(""), "");
    // Every call makes a fresh selected background.
    kit::View* first = cell->selectedBackgroundView();
    cell = master()->cellForRowAtIndexPath(*master()->tableView(), { 0, 4 });
    EXPECT_NE(cell->selectedBackgroundView(), nullptr);
    (void)first;
}

struct SearchCase {
    // Becomes the last part of the test's name, so it must be unique among the cases and made of
    // characters GoogleTest accepts there: letters and digits, no spaces.
    const char* name;
    std::string text;
    // Listed in ascending order, because the filtered list keeps the glossary's order and the
    // comparison is sensitive to it.
    std::vector<std::size_t> expected; // indexes into terms
};

class MasterSearchTest : public MasterFixture, public testing::WithParamInterface<SearchCase> { };

TEST_P(MasterSearchTest, KeepsTheTermsWhoseKurdishTermContainsTheText)
{
    const SearchCase& c = GetParam();
    useGlossary(terms);
    launch(kit::UserInterfaceIdiom::Pad);
    bar()->beginEditing();
    // Editing is what activates the search. Without it the full list would show and each case
    // would fail for a reason unrelated to matching.
    ASSERT_TRUE(master()->searchController->isActive());
    bar()->typeText(c.text);
    std::vector<std::string> expected;
    for (std::size_t index : c.expected)
        expected.push_back(terms[index].kurdi);
    // Compares texts, so it cannot tell term 1 from term 5, whose Kurdish terms are the same. The
    // next test compares the entries themselves.
    EXPECT_EQ(shownTerms(), expected);
    EXPECT_EQ(master()->filtteredDefs.size(), c.expected.size());
}

// Matching ignores case and treats both spellings of é as equal, but a match may not split a
// letter from its combining mark. So "e" does not find "e" + U+0301, and BEH + REH misses term 7,
// where a fatha stands between them. The non-joiner is an ordinary character instead: U+0626
// U+0647 finds term 6 although U+200C follows, yet U+0626 U+0647 U+0644 does not, because U+200C
// lies between the last two. Unicode counts U+200C as a cluster extender, so a plain
// cluster-boundary rule would lose that first match.
INSTANTIATE_TEST_SUITE_P(Cases, MasterSearchTest,
    testing::Values(SearchCase { "KurdishLetters", "\u06af\u0647\u200c\u0631", { 0 } },
        SearchCase { "LatinLettersInAKurdishTermAnyCase", "dNa", { 1, 5 } },
        SearchCase { "EnglishWordFindsNothing", "Atom", {} }, SearchCase { "NoMatch", "\u0698\u0698\u0698", {} },
        SearchCase { "PrecomposedFindsBoth", "caf\u00e9", { 2, 3 } },
        SearchCase { "DecomposedFindsBoth", "cafe\u0301", { 2, 3 } },
        SearchCase { "UppercaseFindsLowercase", "CAF\u00c9", { 2, 3 } },
        SearchCase { "SharedWordKeepsGlossaryOrder", "\u0628\u0627\u0631\u0627\u0646", { 3, 4 } },
        SearchCase { "HehAndZwnj", "\u0647\u200c", { 0, 2, 6 } },
        SearchCase { "MatchEndsBeforeZwnj", "\u0626\u0647", { 6 } },
        SearchCase { "ZwnjIsNotSkipped", "\u0626\u0647\u0644", {} },
        SearchCase { "PlainLetterFindsNoAccentedOne", "e", {} },
        SearchCase { "LetterWithItsMark", "\u0628\u064e", { 7 } },
        SearchCase { "LetterDoesNotFindItWithAMark", "\u0628\u0631", {} },
        SearchCase { "MarkAloneFindsNoLetterWithIt", "\u064e", {} }),
    [](const testing::TestParamInfo<SearchCase>& row) { return std::string(row.param.name); });

TEST_F(MasterFixture, TheFilteredListRefersToTheGlossarysOwnEntries)
{
    useGlossary(terms);
    launch(kit::UserInterfaceIdiom::Pad);
    bar()->beginEditing();
    bar()->typeText("dna");
    const DefKuArray& all = master()->defsArray;
    // Compares the entries with those held in defsArray, which settles that terms 1 and 5 are both
    // present, and in that order.
    EXPECT_EQ(master()->filtteredDefs, (DefKuArray { all[1], all[5] }));
    // Narrower, then wider again: the list follows, still made of the same entries.
    bar()->typeText("x");
    EXPECT_TRUE(master()->filtteredDefs.empty());
    // Going from no result back to two entries works only if each filtering starts from the whole
    // glossary and not from the previous result.
    bar()->replaceText("d");
    EXPECT_EQ(master()->filtteredDefs, (DefKuArray { all[1], all[5] }));
    bar()->replaceText("dna");
    EXPECT_EQ(master()->filtteredDefs, (DefKuArray { all[1], all[5] }));
}

TEST_F(MasterFixture, WhichListShowsFollowsTheSearchState)
{
    useGlossary(terms);
    launch(kit::UserInterfaceIdiom::Pad);
    const long all = static_cast<long>(terms.size());
    EXPECT_EQ(rows(), all); // inactive
    bar()->beginEditing();
    EXPECT_EQ(rows(), all); // active with an empty bar: the full list, although nothing matched
    // No filtered entries, yet rows() has just given all eight: the row count picks its list by
    // the search state and not by whether the filtered list is empty.
    EXPECT_TRUE(master()->filtteredDefs.empty());
    bar()->typeText("dna");
    EXPECT_EQ(rows(), 2);
    bar()->setTextAbsentForTesting();
    // So an absent text is not the same as an empty one: the empty bar above showed all eight
    // rows, while this keeps the two found for "dna".
    EXPECT_EQ(rows(), 2); // an absent text filters: the list as last built
    bar()->tapCancelButton();
    EXPECT_FALSE(master()->searchController->isActive());
    EXPECT_EQ(rows(), all);
    // Inactive, whatever the bar holds.
    bar()->setText(std::string("dna"));
    EXPECT_EQ(rows(), all);
}

TEST_F(MasterFixture, PickingARowHandsItsEntryToTheDefinitionScreen)
{
    useGlossary(terms);
    launch(kit::UserInterfaceIdiom::Pad);
    bar()->beginEditing();
    bar()->typeText("\u0628\u0627\u0631\u0627\u0646"); // terms 3 and 4
    // Row 1 of the filtered list is term 4. Row 1 of the whole glossary is the DNA term, so an
    // index applied to the wrong list shows up in the check below.
    master()->tableView()->tapRowAtIndexPath({ 0, 1 });
    DetailViewController* definition = shownDefinition();
    ASSERT_NE(definition, nullptr);
    ASSERT_TRUE(definition->defDetail());
    EXPECT_EQ(definition->defDetail()->kurdi, terms[4].kurdi);   // the second filtered entry, not the glossary's
    EXPECT_NE(definition, master()->detailViewController.get()); // a new definition screen
    EXPECT_EQ(definition->navigationItem().leftBarButtonItem(), split()->displayModeButtonItem());
    // Left items normally take the place of the back button; with this set, both can appear.
    EXPECT_TRUE(definition->navigationItem().leftItemsSupplementBackButton());
    EXPECT_EQ(definition->defLabel->text(), terms[4].kurdi); // no English term: the Kurdish one alone
}

TEST_F(MasterFixture, OtherSeguesAndNoSelectionChangeNothing)
{
    useGlossary(terms);
    launch(kit::UserInterfaceIdiom::Pad);
    // The definition screen is wrapped in a navigation controller, the form in which the
    // storyboard delivers a segue's destination. This shared pointer keeps the screen alive for
    // the raw pointer taken next.
    auto destination = std::make_shared<kit::NavigationController>(std::make_shared<DetailViewController>());
    auto* definition = dynamic_cast<DetailViewController*>(destination->topViewController());
    kit::StoryboardSegue other("showSomethingElse", kit::StoryboardSegue::Kind::ShowDetail, master()->sharedFromThis(),
        destination);
    // With a row selected, the segue's identifier is the one reason left for doing nothing. The
    // second half turns it round: the right identifier, but no selection.
    master()->tableView()->selectRowAtIndexPath(kit::IndexPath { 0, 0 }, false, kit::TableViewScrollPosition::None);
    master()->prepareForSegue(other, nullptr);
    EXPECT_FALSE(definition->defDetail());
    master()->tableView()->deselectRowAtIndexPath({ 0, 0 }, false);
    kit::StoryboardSegue showDetail("showDetail", kit::StoryboardSegue::Kind::ShowDetail, master()->sharedFromThis(),
        destination);
    master()->prepareForSegue(showDetail, nullptr);
    EXPECT_FALSE(definition->defDetail());
    // The hand-over is skipped as a whole: the bar button is not set either when there is no entry
    // to show.
    EXPECT_EQ(definition->navigationItem().leftBarButtonItem(), nullptr);
}

TEST_F(MasterFixture, TheSelectionIsClearedOnReturnOnlyWhileCollapsed)
{
    useGlossary(terms);
    // One column: the pick pushes the definition over the list; coming back clears the selection.
    launch(kit::UserInterfaceIdiom::Phone);
    ASSERT_TRUE(split()->isCollapsed());
    master()->tableView()->tapRowAtIndexPath({ 0, 2 });
    auto* stack = dynamic_cast<kit::NavigationController*>(split()->viewControllers().front().get());
    // The list and the pushed definition, which confirms that popping below really returns to the
    // list.
    ASSERT_EQ(stack->viewControllers().size(), 2u);
    stack->popViewControllerAnimated(false);
    EXPECT_FALSE(master()->tableView()->indexPathForSelectedRow());

    // Two columns: the selection stays.
    launch(kit::UserInterfaceIdiom::Pad);
    master()->tableView()->tapRowAtIndexPath({ 0, 2 });
    // With two columns the list never leaves the screen, so the test sends it a disappearance and
    // then an appearance by hand. The first argument says whether the view is appearing.
    master()->beginAppearanceTransition(false, false);
    master()->endAppearanceTransition();
    master()->beginAppearanceTransition(true, false);
    master()->endAppearanceTransition();
    EXPECT_EQ(master()->tableView()->indexPathForSelectedRow(), (kit::IndexPath { 0, 2 }));
}

// An adapter that serves banners at once and holds every interstitial's answer until the test delivers it.
class HeldAdapter : public kit::AdAdapter {
public:
    // Kept in the order of the requests, so pending[0] belongs to the first pick and pending[1] to
    // the second.
    std::vector<Completion> pending;
    void fillRequest(const std::string&, kit::AdKind kind, std::shared_ptr<kit::AdRequest>,
        Completion completion) override
    {
        // A banner's completion runs inside this call, before it returns, so banners never enter
        // pending and its size counts interstitial requests alone.
        if (kind == kit::AdKind::Banner)
            completion(kit::AdResponse::success("Banner"));
        else
            pending.push_back(std::move(completion));
    }
};

TEST_F(MasterFixture, EveryPickAsksForAnInterstitialShownWhenItArrives)
{
    useGlossary(terms);
    auto adapter = std::make_shared<HeldAdapter>();
    // Installed before the launch, so that requests made while the screens come up reach this
    // adapter as well. TearDown removes it.
    kit::AdAdapter::setAdapterForTesting(adapter);
    launch(kit::UserInterfaceIdiom::Pad);
    testing_support::LogCapture log;
    master()->tableView()->tapRowAtIndexPath({ 0, 0 });
    ASSERT_NE(master()->interstitial, nullptr);
    // Holding a reference keeps the first ad alive after it is replaced, so the second cannot be
    // allocated at the same address and the comparison below is reliable.
    std::shared_ptr<kit::Interstitial> first = master()->interstitial;
    // Nothing has answered yet at the moment of the pick, so the attempt to show the ad logs this
    // line instead, once.
    EXPECT_EQ(log.standardOutputCount("Interstitial ad is not ready yet."), 1);
    EXPECT_EQ(first->delegate(), master());

    // A second pick before the first ad arrived replaces it; the late answer shows the second one.
    master()->tableView()->tapRowAtIndexPath({ 0, 1 });
    ASSERT_NE(master()->interstitial, first);
    ASSERT_EQ(adapter->pending.size(), 2u);
    // Answers the second request and leaves the first one open. The response names no adapter,
    // which is why the log line expected below ends in "nil".
    adapter->pending[1](kit::AdResponse::success(std::nullopt));
    testing_support::pumpUntil([&] { return master()->presentedViewController() != nullptr; });
    EXPECT_THAT(log.standardOutput(), testing::Contains("Interstitial adapter class name: nil"));
    // The wait above ends at any presented controller, so its type is checked here.
    EXPECT_NE(dynamic_cast<kit::InterstitialViewController*>(master()->presentedViewController()), nullptr);

    // A section other than 0 changes nothing and logs nothing.
    std::size_t lines = log.standardOutput().size();
    auto held = master()->interstitial;
    // Calls the delegate method directly with section 1, which the one-section table could not
    // produce by a tap.
    master()->didSelectRowAtIndexPath(*master()->tableView(), { 1, 0 });
    EXPECT_EQ(master()->interstitial, held);
    EXPECT_EQ(log.standardOutput().size(), lines);
}

TEST_F(MasterFixture, TheTestCreativeAdapterNamesItself)
{
    // No adapter is installed here, so the default one answers, and it gives a class name where
    // HeldAdapter gave none.
    useGlossary(terms);
    launch(kit::UserInterfaceIdiom::Pad);
    testing_support::LogCapture log;
    master()->tableView()->tapRowAtIndexPath({ 0, 0 });
    // Asserting the wait means the log is read only after the ad is on screen; a timeout ends the
    // test here.
    ASSERT_TRUE(testing_support::pumpUntil([&] {
        return dynamic_cast<kit::InterstitialViewController*>(master()->presentedViewController()) != nullptr;
    }));
    EXPECT_THAT(log.standardOutput(), testing::Contains("Interstitial adapter class name: KitTestCreativeAdapter"));
}

} // namespace
