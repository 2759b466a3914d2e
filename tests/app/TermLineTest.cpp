// A long term line on the definition screen, reached as a user does: the app started as main starts it,
// a click on the term's row. The line shrinks no further than the label's floor and loses its end.
#include "glossary/DetailViewController.h"
#include "glossary/MasterTableViewController.h"
#include "kit/foundation/Bundle.h"
#include "kit/foundation/PropertyList.h"
#include "kit/ui/Font.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/SplitViewController.h"
#include "kit/ui/TableView.h"
#include "kit/ui/Window.h"
#include "tests/app/LaunchFixture.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TruncatedText.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>

#include <filesystem>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// 74 characters long, so the 20 that the test wants kept, "Polymerase chain rea", lie well inside
// the English half.
const std::string longEnglish = "Polymerase chain reaction amplification of deoxyribonucleic acid fragments";
// "کاردانەوەی زنجیرەیی پۆلیمەرەیز بۆ زۆرکردنی پارچەکانی ترشی ناوکی"
const std::string longKurdish = "\xda\xa9\xd8\xa7\xd8\xb1\xd8\xaf\xd8\xa7\xd9\x86\xdb\x95\xd9\x88\xdb\x95\xdb\x8c "
                                "\xd8\xb2\xd9\x86\xd8\xac\xdb\x8c\xd8\xb1\xdb\x95\xdb\x8c\xdb\x8c "
                                "\xd9\xbe\xdb\x86\xd9\x84\xdb\x8c\xd9\x85\xdb\x95\xd8\xb1\xdb\x95\xdb\x8c\xd8\xb2 "
                                "\xd8\xa8\xdb\x86 \xd8\xb2\xdb\x86\xd8\xb1\xda\xa9\xd8\xb1\xd8\xaf\xd9\x86\xdb\x8c "
                                "\xd9\xbe\xd8\xa7\xd8\xb1\xda\x86\xdb\x95\xda\xa9\xd8\xa7\xd9\x86\xdb\x8c "
                                "\xd8\xaa\xd8\xb1\xd8\xb4\xdb\x8c \xd9\x86\xd8\xa7\xd9\x88\xda\xa9\xdb\x8c";

// Each TEST_P runs once per idiom, and GetParam() tells the body which family to launch.
class TermLineTest : public testing_support::LaunchFixture,
                     public ::testing::WithParamInterface<kit::UserInterfaceIdiom> {
protected:
    // Only prepares the bundle. The test body launches afterwards, so the app finds this glossary
    // on its first read.
    void SetUp() override
    {
        testing_support::LaunchFixture::SetUp();
        server.serve("/picture.png", { 200, "image/png", testing_support::samplePng(320, 200), {}, false });
        // The shipped bundle with a glossary of a long term and a short one.
        fs::path bundle = fs::path(testing_support::temporaryHome()) / "term-line-bundle";
        // A recursive copy without an overwrite option reports an error on files that already
        // exist, so a directory left by an earlier run has to go first.
        fs::remove_all(bundle);
        fs::copy(testing_support::bundleDir(), bundle, fs::copy_options::recursive);
        auto entry = [&](std::string english, std::string kurdi) {
            return kit::PlistValue(kit::PlistValue::Dictionary { { "english", std::move(english) },
                { "kurdi", std::move(kurdi) }, { "textDetail", "A definition." },
                { "webImage", server.url("/picture.png") } });
        };
        // Order matters: the test clicks row 0 for the long term and expects two rows in all.
        kit::PlistValue glossary(kit::PlistValue::Array { entry(longEnglish, longKurdish), entry("Atom", "ئەتۆم") });
        // Replaces the glossary in the copy only. A fatal failure here keeps the test body from
        // running, while TearDown() still runs.
        ASSERT_TRUE(kit::writePropertyListFile(glossary, (bundle / "Defs-Ku.plist").string(), kit::PlistFormat::Xml));
        kit::Bundle::setMainBundlePath(bundle.string());
    }
    void TearDown() override
    {
        // Ends the app while `server` still exists, since members are destroyed only after
        // TearDown().
        testing_support::LaunchFixture::TearDown();
        kit::Bundle::setMainBundlePath(testing_support::bundleDir());
    }

    // Takes the bottom of the first column's stack, not its top, so the list is found even with a
    // definition pushed over it. Needs a launched app, because split() is null before that.
    kit::TableView* termTable() const
    {
        auto* stack = dynamic_cast<kit::NavigationController*>(split()->viewControllers().front().get());
        auto* list = stack ? dynamic_cast<MasterTableViewController*>(stack->viewControllers().front().get()) : nullptr;
        return list ? list->tableView() : nullptr;
    }
    // Hides the fixture's function of the same name and searches from the first column on. Null
    // means that no definition is on top yet, which lets the test poll it.
    DetailViewController* definition() const
    {
        for (const auto& column : split()->viewControllers()) {
            auto* stack = dynamic_cast<kit::NavigationController*>(column.get());
            if (auto* detail = stack ? dynamic_cast<DetailViewController*>(stack->topViewController()) : nullptr)
                return detail;
        }
        return nullptr;
    }

    // A left click in the middle of a row, delivered to the widget drawn there, as the window system does.
    void clickRow(kit::TableView& table, long row)
    {
        // The rectangle is in content coordinates, so the scroll offset is subtracted below. A row
        // at y 100 with height 44, in a table scrolled by 30, is clicked at 100 + 22 - 30 = 92.
        kit::Rect rect = table.rectForRowAtIndexPath({ 0, row });
        auto* area = static_cast<QAbstractScrollArea*>(table.widget());
        // A row spans the table's width, so its middle is the same in either direction.
        QPoint inViewport(static_cast<int>(rect.minX() + rect.width() / 2),
            static_cast<int>(rect.minY() + rect.height() / 2 - table.contentOffset().y));
        QWidget* window = delegate()->window->widget();
        QPoint inWindow = area->viewport()->mapTo(window, inViewport);
        // Looks the target up from the window, so a widget covering the row would receive the
        // click, as it would from a real mouse.
        QWidget* target = window->childAt(inWindow);
        // A fatal assertion leaves only this helper. The caller carries on and fails at its own
        // wait.
        ASSERT_NE(target, nullptr);
        for (QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease }) {
            QPointF local = target->mapFrom(window, inWindow);
            // The left button is named as the cause of both events, but it is no longer held once
            // released, hence NoButton as the state of the second.
            QMouseEvent event(type, local, target->mapToGlobal(local), Qt::LeftButton,
                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(target, &event);
        }
    }

    testing_support::LocalHttpServer server;
};

TEST_P(TermLineTest, ALongTermLineStaysReadableAndLosesItsEnd)
{
    launch(GetParam());
    kit::TableView* table = termTable();
    ASSERT_NE(table, nullptr);
    // Two rows show that the list came from the bundle written in SetUp().
    ASSERT_EQ(table->numberOfRowsInSection(0), 2);
    clickRow(*table, 0);
    DetailViewController* detail = nullptr;
    // Polls until the label holds the full joined line, which also guarantees that `detail` is not
    // null afterwards.
    ASSERT_TRUE(testing_support::pumpUntil([&] {
        detail = definition();
        return detail && detail->defLabel && detail->defLabel->text() == longEnglish + " - " + longKurdish;
    }));
    // Handles events still queued after the text arrived, before any size is read.
    testing_support::pumpEvents();

    kit::Label& label = *detail->defLabel;
    double fontSize = GetParam() == kit::UserInterfaceIdiom::Pad ? 25 : 18;
    ASSERT_EQ(label.font()->pointSize(), fontSize);
    // The floor scales with the family's font size. The line is too long even at that size, so the
    // displayed size must equal the floor exactly.
    EXPECT_EQ(label.smallestPointSize(), fontSize * kit::Label::zeroFactorScale);
    EXPECT_EQ(label.displayedPointSize(), label.smallestPointSize()) << "shrunk only as far as the floor";

    auto* drawn = static_cast<QLabel*>(label.widget());
    ASSERT_TRUE(drawn->isVisible());
    // Qt pixel sizes are whole numbers, so the floor is rounded before comparing: 12.5 would
    // become 13.
    EXPECT_EQ(drawn->font().pixelSize(), qRound(label.smallestPointSize()));
    QString line = QString::fromStdString(longEnglish + " - " + longKurdish);
    QString shown = drawn->text();
    auto kept = testing_support::keptPartOfTruncatedLine(shown);
    ASSERT_TRUE(kept) << "an ellipsis ends the line: " << shown.toStdString();
    // Compares characters in stored order, so the right-to-left drawing of the Kurdish half plays
    // no part.
    EXPECT_TRUE(line.startsWith(*kept)) << "the line's start is kept, its end cut: " << shown.toStdString();
    // Guards against a line cut down to little more than its ellipsis.
    EXPECT_GE(kept->size(), 20);
    // Measures the text with its ellipsis in the font really drawn, so nothing is clipped at the
    // label's edge.
    EXPECT_LE(QFontMetricsF(drawn->font()).horizontalAdvance(shown), drawn->width());
    // The definition screen alone: on the tablet the term list's interstitial may be up over the window.
    testing_support::pumpEvents();
    // A name per family keeps the second run from overwriting the first one's picture.
    std::string name = GetParam() == kit::UserInterfaceIdiom::Pad ? "pad" : "phone";
    EXPECT_TRUE(detail->view()->widget()->grab().save(QString::fromStdString(testing_support::screenshotDir()
        + "/term-line-" + name + ".png")));
}

INSTANTIATE_TEST_SUITE_P(Idioms, TermLineTest,
    ::testing::Values(kit::UserInterfaceIdiom::Phone, kit::UserInterfaceIdiom::Pad),
    [](const ::testing::TestParamInfo<kit::UserInterfaceIdiom>& row) {
        // Replaces the default index in the test name, so a failure reads ".../Tablet" or
        // ".../Phone". The names must differ from each other.
        return std::string(row.param == kit::UserInterfaceIdiom::Pad ? "Tablet" : "Phone");
    });

} // namespace
