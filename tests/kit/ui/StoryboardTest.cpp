// The storyboard loader: scenes become screens with their views, items and segues bound by name, and a
// storyboard that disagrees with the code fails to load with a message naming the scene and the key.
#include "kit/ui/Storyboard.h"
#include "kit/foundation/ClassRegistry.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/Connections.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/StoryboardSegue.h"
#include "kit/ui/View.h"
#include "kit/ui/ViewController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// A screen with one required outlet, one optional outlet, one action and one segue it prepares for.
class StoryboardProbeScreen : public kit::ViewController {
public:
    // Null until the screen's view loads, when the loader fills it in. The screen does not own the
    // label.
    kit::Label* titleLabel = nullptr;
    // Filled in earlier than the label, when the screen is made, because bar items do not wait for
    // the view.
    kit::BarButtonItem* nextItem = nullptr;
    int taps = 0;
    // Identifiers of the segues the screen was asked to prepare for, in order.
    std::vector<std::string> prepared;

    void tapNext(kit::Object*) { ++taps; }
    // Ties the names used in a storyboard to members of the class. It is static, so a storyboard
    // can be checked against the class without a screen being made, which LoadingMakesNoScreen
    // relies on. A name must match the storyboard's spelling, the colon of an action included.
    static void connect(kit::Connections& connections)
    {
        connections.outlet("titleLabel", &StoryboardProbeScreen::titleLabel);
        connections.optionalOutlet("nextItem", &StoryboardProbeScreen::nextItem);
        connections.action("tapNext:", &StoryboardProbeScreen::tapNext);
        // Declaring a segue makes it a demand on the scene: with its identifier changed to "later"
        // there, loading fails.
        connections.segue("next");
    }
    void prepareForSegue(kit::StoryboardSegue& segue, kit::Object*) override { prepared.push_back(segue.identifier()); }

    // Screens alive now; a storyboard that is only loaded makes none.
    static inline int alive = 0;
    StoryboardProbeScreen() { ++alive; }
    ~StoryboardProbeScreen() override { --alive; }
};
// Makes the class findable under the name that a scene gives as its "class". A scene with a name
// that is not registered fails to load.
KIT_REGISTER_CLASS(StoryboardProbeScreen);

// The good storyboard: a navigation controller whose root screen has a label, two items and a segue.
std::string storyboard(const std::string& probeScene)
{
    // The scene is joined in as plain text, so a mistake in it reaches the loader untouched. It
    // must be one complete JSON object without a comma after it; the comma before "next" is added
    // here.
    return R"({
  "initialScene": "navigation",
  "scenes": {
    "navigation": { "class": "kit.NavigationController", "rootViewController": "probe" },
    "probe": )"
        + probeScene + R"(,
    "next": { "class": "kit.ViewController", "title": "Next" }
  }
})";
}

// The mismatch cases are made by replacing one piece of this text, so the spelling and spacing of
// those pieces here must stay in step with the table below. "page" is the id of a view in the same
// scene, to which the second item sends its action.
const std::string goodProbe = R"({
  "class": "StoryboardProbeScreen", "title": "Probe",
  "navigationItem": {
    "rightBarButtonItems": [ { "title": "Tap", "outlet": "nextItem", "action": "tapNext:" },
      { "title": "Again", "target": "page", "action": "reload" } ],
    "leftBarButtonItems": [ { "title": "Go", "segue": "next" } ]
  },
  "view": { "size": [320, 400], "subviews": [
    { "class": "Label", "outlet": "titleLabel", "frame": [10, 10, 300, 30],
      "properties": { "text": "Hello", "textAlignment": "center" } },
    { "class": "WebView", "id": "page", "frame": [10, 50, 300, 200] } ] },
  "segues": [ { "identifier": "next", "kind": "show", "destination": "next" } ]
})";

TEST(StoryboardTest, BindsOutletsItemsAndSeguesByName)
{
    auto loaded = kit::Storyboard::loadFromText("Test", storyboard(goodProbe));
    ASSERT_TRUE(loaded.storyboard) << loaded.error;
    auto initial = loaded.storyboard->instantiateInitialViewController();
    // This pointer and the probe below it point into what "initial" holds, so "initial" has to
    // stay in scope for the whole test.
    auto* navigation = dynamic_cast<kit::NavigationController*>(initial.get());
    ASSERT_NE(navigation, nullptr);
    auto* probe = dynamic_cast<StoryboardProbeScreen*>(navigation->topViewController());
    ASSERT_NE(probe, nullptr);

    // Items are bound when the screen is made; views when its view loads.
    ASSERT_NE(probe->nextItem, nullptr);
    // Making the screen has bound its item but built no views, so the label is still missing.
    EXPECT_EQ(probe->titleLabel, nullptr);
    EXPECT_FALSE(probe->isViewLoaded());
    // Binds the label and also the "Again" item, whose target is one of the views made here.
    probe->loadViewIfNeeded();
    ASSERT_NE(probe->titleLabel, nullptr);
    EXPECT_EQ(probe->titleLabel->text(), "Hello");
    EXPECT_EQ(probe->titleLabel->textAlignment(), kit::TextAlignment::Center);
    EXPECT_EQ(probe->view()->frame().size, (kit::Size { 320, 400 }));

    probe->nextItem->tap();
    EXPECT_EQ(probe->taps, 1);
    // The item that sends its action to a view of the screen is bound once that view exists.
    auto again = probe->navigationItem().rightBarButtonItems().back();
    EXPECT_EQ(again->title(), std::optional<std::string>("Again"));
    EXPECT_TRUE(again->hasAction());
    // A second screen from the same scene, whose view is never loaded. Its "Again" item has no
    // action yet, which shows that the binding above came from loading the view.
    auto unloaded = std::dynamic_pointer_cast<StoryboardProbeScreen>(
        loaded.storyboard->instantiateViewControllerWithIdentifier("probe"));
    ASSERT_NE(unloaded, nullptr);
    EXPECT_FALSE(unloaded->navigationItem().rightBarButtonItems().back()->hasAction());

    // The item that triggers the segue: the screen prepares for it and the destination is pushed.
    navigation->loadViewIfNeeded();
    probe->navigationItem().leftBarButtonItem()->tap();
    EXPECT_THAT(probe->prepared, testing::ElementsAre("next"));
    // The root screen and the pushed destination.
    ASSERT_EQ(navigation->viewControllers().size(), 2u);
    EXPECT_EQ(navigation->topViewController()->title(), "Next");

    // Each run of a segue makes a new destination.
    probe->performSegueWithIdentifier("next", nullptr);
    ASSERT_EQ(navigation->viewControllers().size(), 3u);
    // Index 0 is the root, 1 the destination from the item's tap, 2 the one from the direct call.
    // Both destinations come from the scene "next" and are still separate objects.
    EXPECT_NE(navigation->viewControllers()[1], navigation->viewControllers()[2]);
}

TEST(StoryboardTest, EachSceneIsMadeAfresh)
{
    auto loaded = kit::Storyboard::loadFromText("Test", storyboard(goodProbe));
    ASSERT_TRUE(loaded.storyboard) << loaded.error;
    auto first = loaded.storyboard->instantiateViewControllerWithIdentifier("probe");
    auto second = loaded.storyboard->instantiateViewControllerWithIdentifier("probe");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    // An unknown identifier answers null and leaves the storyboard usable; it is not a load error.
    EXPECT_EQ(loaded.storyboard->instantiateViewControllerWithIdentifier("missing"), nullptr);
}

struct MismatchCase {
    const char* name;
    std::string probe;    // the probe scene's JSON
    const char* expected; // what the message must say besides the scene
};

// Each row runs as a test of its own, so one wrong message does not hide the others.
class StoryboardMismatchTest : public testing::TestWithParam<MismatchCase> { };

TEST_P(StoryboardMismatchTest, FailsNamingSceneAndKey)
{
    const MismatchCase& c = GetParam();
    auto loaded = kit::Storyboard::loadFromText("Test", storyboard(c.probe));
    EXPECT_EQ(loaded.storyboard, nullptr);
    // The text before the colon is the name given to loadFromText with ".storyboard" added. This
    // part is the same for each row, so the rows hold just what follows it.
    EXPECT_THAT(loaded.error, testing::HasSubstr("Test.storyboard: scene \"probe\""));
    EXPECT_THAT(loaded.error, testing::HasSubstr(c.expected));
}

// Changes the first occurrence alone. When the piece is missing, the check names it and replace
// then throws std::out_of_range, so a case cannot go on with the unchanged storyboard after an
// edit to goodProbe.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

// The row's name becomes part of the test's name, so it must be unique and hold no spaces or
// punctuation. Each row breaks one thing: turning "Label" into "View" keeps the outlet connected,
// but to a view that does not fit a label pointer. Renaming the segue's identifier leaves the
// class asking for "next", and that is the message expected.
INSTANTIATE_TEST_SUITE_P(Cases, StoryboardMismatchTest,
    testing::Values(MismatchCase { "OutletNotInClass",
                        replaced(goodProbe, "\"outlet\": \"nextItem\"", "\"outlet\": \"otherItem\""),
                        "outlet \"otherItem\" is not an outlet of the class" },
        MismatchCase { "RequiredOutletMissing", replaced(goodProbe, "\"outlet\": \"titleLabel\", ", ""),
            "outlet \"titleLabel\" is not connected in the storyboard" },
        MismatchCase { "OutletOfWrongType", replaced(goodProbe, "\"class\": \"Label\"", "\"class\": \"View\""),
            "outlet \"titleLabel\" is of another type" },
        MismatchCase { "ActionNotInClass", replaced(goodProbe, "tapNext:", "tapOther:"),
            "action \"tapOther:\" is not an action of the class" },
        MismatchCase { "ClassNotRegistered", replaced(goodProbe, "StoryboardProbeScreen", "MissingScreen"),
            "class \"MissingScreen\" is not a registered view controller class" },
        MismatchCase { "SegueTheClassNeedsIsMissing",
            replaced(goodProbe, "\"identifier\": \"next\"", "\"identifier\": \"later\""),
            "segue \"next\" is not in the scene" },
        MismatchCase { "SegueDestinationMissing",
            replaced(goodProbe, "\"destination\": \"next\"", "\"destination\": \"nowhere\""),
            "names the scene \"nowhere\", which does not exist" },
        MismatchCase { "SegueKindUnknown", replaced(goodProbe, "\"kind\": \"show\"", "\"kind\": \"teleport\""),
            "unknown kind \"teleport\"" },
        MismatchCase { "ViewClassUnknown", replaced(goodProbe, "\"class\": \"Label\"", "\"class\": \"Hologram\""),
            "view class \"Hologram\" is not known" },
        MismatchCase { "ItemSendsToAViewThatIsNotThere",
            replaced(goodProbe, "\"target\": \"page\"", "\"target\": \"nowhere\""),
            "sends \"reload\" to \"nowhere\", which is no view of the scene with that action" },
        MismatchCase { "ItemSendsAnActionTheViewLacks",
            replaced(goodProbe, "\"action\": \"reload\"", "\"action\": \"fly\""),
            "sends \"fly\" to \"page\", which is no view of the scene with that action" },
        MismatchCase { "PropertyOfWrongType", replaced(goodProbe, "\"text\": \"Hello\"", "\"text\": 5"),
            "property \"text\" must be a text" }),
    [](const testing::TestParamInfo<MismatchCase>& row) { return std::string(row.param.name); });

TEST(StoryboardTest, LoadingMakesNoScreen)
{
    auto loaded = kit::Storyboard::loadFromText("Test", storyboard(goodProbe));
    ASSERT_TRUE(loaded.storyboard) << loaded.error;
    // The count is static and runs across tests, so zero here also needs the screens of earlier
    // tests to have been destroyed.
    EXPECT_EQ(StoryboardProbeScreen::alive, 0);
    // A mismatch is found the same way, from the class alone.
    auto failed = kit::Storyboard::loadFromText("Test", storyboard(replaced(goodProbe, "tapNext:", "tapOther:")));
    EXPECT_EQ(failed.storyboard, nullptr);
    EXPECT_EQ(StoryboardProbeScreen::alive, 0);
    auto screen = loaded.storyboard->instantiateViewControllerWithIdentifier("probe");
    // One scene asked for gives one screen, kept alive by the pointer above.
    EXPECT_EQ(StoryboardProbeScreen::alive, 1);
}

// A container that holds itself fails to load, naming the scene, instead of making screens without end.
TEST(StoryboardTest, ContainerCycleFailsNamingTheScene)
{
    // The expected text is the path of the cycle, from one scene back to itself. In the last two
    // rows it starts at "inner" although the initial scene is "loop", so these rows also fix where
    // the report begins. "side" holds no other scene and does not appear in the path.
    const struct {
        const char* name;
        const char* scenes;
        const char* expected;
    } cases[] = {
        { "OwnRoot", R"("loop": { "class": "kit.NavigationController", "rootViewController": "loop" })",
            R"(scene "loop" (kit.NavigationController): contains itself ("loop" > "loop"))" },
        { "FurtherDown", R"("loop": { "class": "kit.NavigationController", "rootViewController": "inner" },
             "inner": { "class": "kit.NavigationController", "rootViewController": "loop" })",
            R"(contains itself ("inner" > "loop" > "inner"))" },
        { "ThroughSplit", R"("loop": { "class": "kit.SplitViewController", "viewControllers": ["side", "inner"] },
             "side": { "class": "kit.ViewController" },
             "inner": { "class": "kit.NavigationController", "rootViewController": "loop" })",
            R"(contains itself ("inner" > "loop" > "inner"))" },
    };
    for (const auto& c : cases) {
        // The raw string opens the file and its scenes object and the closing text ends both, so a
        // row supplies only the scenes between them.
        auto loaded = kit::Storyboard::loadFromText("Test",
            std::string(R"({ "initialScene": "loop", "scenes": {)") + c.scenes + "} }");
        EXPECT_EQ(loaded.storyboard, nullptr) << c.name;
        EXPECT_THAT(loaded.error, testing::HasSubstr(c.expected)) << c.name;
    }
}

TEST(StoryboardTest, BrokenFilesFailWithTheirReason)
{
    EXPECT_THAT(kit::Storyboard::loadFromText("Test", "{ not json").error, testing::HasSubstr("not valid JSON"));
    // Both the scenes and the initial scene "x" are missing here; the lack of scenes is what gets
    // reported.
    EXPECT_THAT(kit::Storyboard::loadFromText("Test", R"({"initialScene": "x", "scenes": {}})").error,
        testing::HasSubstr("has no scenes"));
    // The replacement is made in the whole storyboard, since the initial scene is named outside
    // the probe scene. The scenes are complete here, so that name is the one thing wrong.
    EXPECT_THAT(kit::Storyboard::loadFromText("Test",
                    replaced(storyboard(goodProbe), "\"initialScene\": \"navigation\"",
                        "\"initialScene\": \"nowhere\""))
                    .error,
        testing::HasSubstr("initial scene"));
    // A file that cannot be read comes back as an error text in the result, just as bad content
    // does, so a caller has one place to look.
    EXPECT_THAT(kit::Storyboard::loadFromFile("/nonexistent/Main.storyboard").error,
        testing::HasSubstr("cannot be read"));
}

} // namespace
