// Right to left in every detail, as drawn: a right-to-left paragraph starts at the right in every editor and
// sheet, kit's sheets mirror, the back chevron points toward the leading edge, and a title that does not fit
// keeps its beginning and ends in an ellipsis.
#include "kit/foundation/UserDefaults.h"
#include "kit/messages/MailComposeViewController.h"
#include "kit/messages/MessageComposeViewController.h"
#include "kit/social/ComposeViewController.h"
#include "kit/store/StoreProductViewController.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/TextView.h"
#include "kit/ui/View.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/Window.h"
#include "tests/kit/ui/SheetHost.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>

#include <functional>
#include <optional>

#include <gtest/gtest.h>

namespace {

// "Please write the definition here:", a Kurdish paragraph with zero-width non-joiners.
const std::string kurdishParagraph = "\u062a\u0643\u0627\u06cc\u0647\u200c \u0644\u06ce\u0631\u0647\u200c "
                                     "\u0628\u0646\u0648\u0648\u0633\u0647\u200c:";

// The columns that hold ink (pixels much darker than the lightest one) in a widget as drawn; none when blank.
struct Ink {
    // Both fields move together in inkOf, so a left of -1 means that no dark pixel was found, and
    // any() needs to look at left alone.
    int left = -1;
    int right = -1;
    bool any() const { return left >= 0; }
};
// Grabs the widget, copies it onto white and scans each pixel of the area. The columns it answers
// count from the widget's left edge even when within narrows the scan, so results from different
// areas can be compared directly. The area must lie inside the grabbed picture, because pixel()
// has no valid answer outside it.
Ink inkOf(QWidget* widget, const QRect& within = {})
{
    // Drawn over white, so that what the widget leaves transparent counts as background.
    QPixmap drawn = widget->grab();
    // RGB32 has no transparency, and a new QImage holds undefined pixels, so the white fill has to
    // come before the pixmap is drawn.
    QImage image(drawn.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    // The painter is a temporary that ends with this statement, so the drawing is finished before
    // the pixels are read.
    QPainter(&image).drawPixmap(0, 0, drawn);
    // A default QRect is null, and that stands for the whole picture.
    QRect area = within.isNull() ? image.rect() : within;
    Ink ink;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            // The limit is a fixed grey level, not one relative to the background: black gives 0
            // and pure blue about 39, so both count, while a mid grey of 128 or a pale hairline
            // does not.
            if (qGray(image.pixel(x, y)) < 110) {
                // The first hit has to replace the -1, which std::min would otherwise keep for
                // good. Ink at column 300 and then at 280 in a later row gives left 280 and right
                // 300.
                ink.left = ink.left < 0 ? x : std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
            }
        }
    }
    return ink;
}

// Holds the settings that the tests below share. The appearance proxies, the language default and
// the application's layout direction outlive a test, so whatever a test changes there has to be
// put back in TearDown.
struct RightToLeftTest : testing::Test {
    // Runs before a test body creates its controllers and views, so they are made with the
    // direction and the language already set.
    void SetUp() override
    {
        // The app's look: every view laid out right to left, kit's texts in Arabic.
        kit::View::appearance().setSemanticContentAttribute(kit::SemanticContentAttribute::ForceRightToLeft);
        kit::UserDefaults::standardUserDefaults().setObject(kit::PlistValue::Array { "ar" }, "AppleLanguages");
    }
    void TearDown() override
    {
        // The window goes first, so that its views are not on screen while the appearance and the
        // language change back.
        window.reset();
        kit::UserDefaults::standardUserDefaults().removeObjectForKey("AppleLanguages");
        // Assigning an empty proxy clears every property set on it, not just the direction from
        // SetUp.
        kit::View::appearance() = {};
        QApplication::setLayoutDirection(Qt::LeftToRight);
        kit::NavigationBar::appearance() = {};
    }
    // Presents a sheet in a phone-sized window, as the app does.
    QWidget* present(const std::shared_ptr<kit::ViewController>& sheet) { return host.present(sheet); }
    // Must stay declared before window, which is a reference to the host's own pointer. Resetting
    // window therefore drops the host's window too, whether present() or a test made it.
    testing_support::SheetHost host;
    std::unique_ptr<kit::Window>& window = host.window;
};

// Each case builds its own screen and answers one widget, and the loop then measures that widget's
// ink. To cover another editor, add a case that puts the text in and returns the widget that
// paints it.
TEST_F(RightToLeftTest, ARightToLeftParagraphStartsAtTheRightInEveryEditorAndSheet)
{
    struct Case {
        const char* name;
        // The functions capture nothing, so they reach the window and present() through the
        // fixture passed to them.
        std::function<QWidget*(RightToLeftTest&)> show; // answers the widget whose text is measured
    };
    const Case cases[] = {
        { "TextView",
            [](RightToLeftTest& test) -> QWidget* {
                auto screen = std::make_shared<kit::ViewController>();
                // Kept in the fixture rather than in a local, because the widget that is returned
                // must still exist when the loop grabs it.
                test.window = std::make_unique<kit::Window>(kit::Rect::make(0, 0, 375, 667));
                test.window->setRootViewController(screen);
                // The view takes over the unique_ptr, and the plain pointer that comes back is
                // used only while the screen exists.
                auto* text
                    = screen->view()->addSubview(std::make_unique<kit::TextView>(kit::Rect::make(0, 0, 375, 300)));
                text->setText(kurdishParagraph);
                test.window->makeKeyAndVisible();
                testing_support::pumpEvents();
                // The viewport is the part of a text edit that paints the text. Measuring it keeps
                // the frame around it from being counted as ink. The cast is unchecked, so it
                // relies on TextView being built on a QTextEdit.
                return static_cast<QTextEdit*>(text->widget())->viewport();
            } },
        { "MailBody",
            [](RightToLeftTest& test) -> QWidget* {
                auto mail = std::make_shared<kit::MailComposeViewController>();
                mail->setMessageBody(kurdishParagraph, false);
                return test.present(mail)->findChild<QPlainTextEdit*>(QStringLiteral("bodyField"))->viewport();
            } },
        { "MailSubject",
            [](RightToLeftTest& test) -> QWidget* {
                auto mail = std::make_shared<kit::MailComposeViewController>();
                mail->setSubject(kurdishParagraph);
                // A line edit paints its own text and has no viewport, so the widget itself is
                // measured.
                return test.present(mail)->findChild<QLineEdit*>(QStringLiteral("subjectField"));
            } },
        { "MessageBody",
            [](RightToLeftTest& test) -> QWidget* {
                auto message = std::make_shared<kit::MessageComposeViewController>();
                message->setBody(kurdishParagraph);
                // The message composer names its body field as the mail composer does, so the
                // search has to start from the sheet that was just presented.
                return test.present(message)->findChild<QPlainTextEdit*>(QStringLiteral("bodyField"))->viewport();
            } },
        // Digits have no direction of their own, so they follow the layout's: a number starts at the right too.
        { "MessageRecipientNumber",
            [](RightToLeftTest& test) -> QWidget* {
                auto message = std::make_shared<kit::MessageComposeViewController>();
                message->setRecipients({ "07501234567" });
                return test.present(message)->findChild<QLineEdit*>(QStringLiteral("toField"));
            } },
        { "SharePost",
            [](RightToLeftTest& test) -> QWidget* {
                auto sheet = kit::ComposeViewController::composeViewControllerForServiceType(kit::ServiceTypeTwitter);
                sheet->setInitialText(kurdishParagraph);
                return test.present(sheet)->findChild<QPlainTextEdit*>(QStringLiteral("postText"))->viewport();
            } },
        { "StorePage",
            [](RightToLeftTest& test) -> QWidget* {
                auto store = std::make_shared<kit::StoreProductViewController>();
                // No Kurdish paragraph is passed here: the label is measured with the text that
                // the store sheet itself puts there.
                store->loadProductWithParameters({ { kit::StoreProductParameterITunesItemIdentifier, "123456789" } },
                    nullptr);
                return test.present(store)->findChild<QLabel*>(QStringLiteral("productText"));
            } },
    };
    for (const Case& c : cases) {
        QWidget* editor = c.show(*this);
        // An ASSERT leaves the whole test, so the cases after a failing one do not run. The name
        // in the message tells which case it was.
        ASSERT_NE(editor, nullptr) << c.name;
        Ink ink = inkOf(editor);
        // A blank widget would report -1 for both columns and then look like misplaced text, so it
        // is told apart here.
        ASSERT_TRUE(ink.any()) << c.name;
        int width = editor->width();
        // The text ends near the right edge and leaves the left half empty.
        EXPECT_GT(ink.right, width - 24) << c.name << " ink " << ink.left << ".." << ink.right << " of " << width;
        // The limits grow with the widget. In an editor 375 wide, the last ink must lie beyond
        // column 351 and the first beyond column 125. A left-aligned line fails the second check
        // even if it is long enough to reach the right edge.
        EXPECT_GT(ink.left, width / 3) << c.name << " ink " << ink.left << ".." << ink.right << " of " << width;
        // Each case starts without the previous window. The widget just measured must not be used
        // after this.
        window.reset();
    }
}

// Compares the places of two named widgets in each sheet. With the layout forced right to left,
// the leading one must stand further right than the trailing one.
TEST_F(RightToLeftTest, KitsSheetsMirrorTheirBars)
{
    struct Case {
        const char* name;
        // Makes the controller only when its turn comes in the loop. The differing sheet types all
        // convert to a shared pointer to ViewController.
        std::function<std::shared_ptr<kit::ViewController>()> make;
        const char* leading; // the button the platform puts at the leading side: the right, here
        const char* trailing;
    };
    const Case cases[] = {
        { "Mail", [] { return std::make_shared<kit::MailComposeViewController>(); }, "cancelButton", "sendButton" },
        { "Message", [] { return std::make_shared<kit::MessageComposeViewController>(); }, "cancelButton",
            "sendButton" },
        { "Share",
            [] { return kit::ComposeViewController::composeViewControllerForServiceType(kit::ServiceTypeFacebook); },
            "cancelButton", "postButton" },
        { "Store", [] { return std::make_shared<kit::StoreProductViewController>(); }, "storeTitle", "doneButton" },
    };
    for (const Case& c : cases) {
        QWidget* sheet = present(c.make());
        // Searched as a plain QWidget, so the name may belong to a button or to any other kind of
        // widget, such as the store's title.
        auto* leading = sheet->findChild<QWidget*>(QString::fromLatin1(c.leading));
        auto* trailing = sheet->findChild<QWidget*>(QString::fromLatin1(c.trailing));
        ASSERT_TRUE(leading && trailing) << c.name;
        // The two may sit in different containers inside the sheet, where their own x values would
        // not be comparable, so both are mapped to the sheet.
        QPoint leadingAt = leading->mapTo(sheet, QPoint(0, 0));
        QPoint trailingAt = trailing->mapTo(sheet, QPoint(0, 0));
        EXPECT_GT(leadingAt.x(), trailingAt.x()) << c.name;
        // Checks the direction as well as the place, since a widget could be placed at the right
        // by hand and still lay out its own content left to right.
        EXPECT_EQ(leading->layoutDirection(), Qt::RightToLeft) << c.name;
        window.reset();
    }
}

// Each sheet's buttons draw in the system blue, as the platform's do, and a composer's frameless fields line up
// in one column beside their labels, whatever the labels' widths.
TEST_F(RightToLeftTest, SheetButtonsDrawInTheTintAndComposerFieldsLineUp)
{
    struct Case {
        const char* name;
        std::function<std::shared_ptr<kit::ViewController>()> make;
        std::vector<const char*> buttons;
    };
    const Case cases[] = {
        { "Mail", [] { return std::make_shared<kit::MailComposeViewController>(); },
            { "cancelButton", "saveButton", "sendButton" } },
        { "Message", [] { return std::make_shared<kit::MessageComposeViewController>(); },
            { "cancelButton", "sendButton" } },
        { "Share",
            [] { return kit::ComposeViewController::composeViewControllerForServiceType(kit::ServiceTypeTwitter); },
            { "cancelButton", "postButton" } },
        { "Store",
            [] {
                auto store = std::make_shared<kit::StoreProductViewController>();
                store->loadProductWithParameters({ { kit::StoreProductParameterITunesItemIdentifier, "123456789" } },
                    nullptr);
                return store;
            },
            { "doneButton", "openButton" } },
    };
    for (const Case& c : cases) {
        QWidget* sheet = present(c.make());
        for (const char* name : c.buttons) {
            // The class counts along with the name: a button of another class under the same name
            // is answered as null.
            auto* button = sheet->findChild<QPushButton*>(QString::fromLatin1(name));
            ASSERT_NE(button, nullptr) << c.name << " " << name;
            // Drawn over white: some of the ink is the tint's blue.
            QPixmap drawn = button->grab();
            // inkOf reduces a pixel to its grey level, which cannot tell blue from black, so the
            // colours are counted here from a copy of their own.
            QImage image(drawn.size(), QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter(&image).drawPixmap(0, 0, drawn);
            int blue = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    QColor pixel = image.pixelColor(x, y);
                    // The comparison adds 0 or 1. A pixel of (0, 122, 255) counts. White fails on
                    // red, black fails on blue, and an edge pixel blended half with white, about
                    // (128, 188, 255), fails on red and green.
                    blue += pixel.blue() > 200 && pixel.red() < 80 && pixel.green() < 160;
                }
            }
            // Only solid strokes reach the count, so a few pixels are enough to prove the tint,
            // while a button drawn in black or grey stays at 0.
            EXPECT_GT(blue, 5) << c.name << " " << name;
        }
        // The search goes through all levels of the sheet. A sheet without line edits gives an
        // empty list, the loop does not run, and front() is never called on it.
        QList<QLineEdit*> fields = sheet->findChildren<QLineEdit*>();
        for (QLineEdit* field : fields) {
            QRect placed(field->mapTo(sheet, QPoint(0, 0)), field->size());
            QRect first(fields.front()->mapTo(sheet, QPoint(0, 0)), fields.front()->size());
            // Equal left and right edges together mean the same column and the same width. The
            // first field is compared with itself, so the check starts to matter from the second
            // one.
            EXPECT_EQ(placed.left(), first.left()) << c.name << " " << field->objectName().toStdString();
            EXPECT_EQ(placed.right(), first.right()) << c.name << " " << field->objectName().toStdString();
            // A frameless field over a hairline, not a desktop text box.
            EXPECT_FALSE(field->hasFrame()) << c.name << " " << field->objectName().toStdString();
        }
        window.reset();
    }
}

// Adds a navigation stack to the right-to-left settings and cleanup it inherits. A test sets the
// title of first, calls show(), and then reads the bar through stack.
struct BarFixture : RightToLeftTest {
    // One controller serves every case of a test, so each case must set its title again.
    std::shared_ptr<kit::ViewController> first = std::make_shared<kit::ViewController>();
    std::shared_ptr<kit::NavigationController> stack;

    // Builds a new stack and window around first on each call. The tests reset the window before
    // they call it again, so an old stack is replaced only after its window is gone.
    void show(double width)
    {
        stack = std::make_shared<kit::NavigationController>(first);
        window = std::make_unique<kit::Window>(kit::Rect::make(0, 0, width, 667));
        window->setRootViewController(stack);
        window->makeKeyAndVisible();
    }
    // Answers the first label in the bar that has text, or null when none has. Back buttons are
    // tool buttons, not labels, so their text is not mistaken for the title.
    QLabel* titleLabel() const
    {
        for (QLabel* label : stack->navigationBar()->widget()->findChildren<QLabel*>()) {
            if (!label->text().isEmpty())
                return label;
        }
        return nullptr;
    }
};

// Looks at the drawn pixels: a chevron's tip is at its middle row, so the side to which that row
// reaches further is the side it points to.
TEST_F(BarFixture, TheBackChevronPointsTowardTheLeadingEdge)
{
    struct Case {
        const char* name;
        kit::SemanticContentAttribute attribute;
        // Also decides which half of the bar the button must stand in and which end of it is
        // searched for the chevron.
        bool pointsRight;
    };
    const Case cases[] = {
        { "RightToLeft", kit::SemanticContentAttribute::ForceRightToLeft, true },
        { "LeftToRight", kit::SemanticContentAttribute::ForceLeftToRight, false },
    };
    for (const Case& c : cases) {
        // Replaces the direction from SetUp, and has to come before show() builds the bar for this
        // case.
        kit::View::appearance().setSemanticContentAttribute(c.attribute);
        first->setTitle("\u0632\u0627\u0631\u0627\u0648\u0647\u200c\u0643\u0627\u0646");
        show(375);
        // Black is well under inkOf's limit, so the chevron is sure to count as ink. TearDown
        // clears this tint again.
        kit::NavigationBar::appearance().setTintColor(kit::Color::blackColor());
        stack->pushViewController(std::make_shared<kit::ViewController>(), false);
        testing_support::pumpEvents();
        QToolButton* back = nullptr;
        // The bar may also hold hidden tool buttons, so only visible ones count, and the last of
        // those is kept.
        for (QToolButton* button : stack->navigationBar()->widget()->findChildren<QToolButton*>()) {
            if (button->isVisible())
                back = button;
        }
        ASSERT_NE(back, nullptr) << c.name;
        // A white bar stays far above inkOf's limit, which leaves the button's own drawing as the
        // only ink.
        stack->navigationBar()->setBarTintColor(kit::Color::whiteColor());
        // The button stands at the leading side of the bar.
        int barWidth = stack->navigationBar()->widget()->width();
        // Both sides are truth values. In a bar 375 wide, the centre must lie beyond 187 for right
        // to left and must not for left to right.
        EXPECT_EQ(back->geometry().center().x() > barWidth / 2, c.pointsRight) << c.name;
        // The chevron is the ink at the leading end of the button: its middle row reaches further toward the
        // leading edge than its top row does.
        QRect chevronArea
            = c.pointsRight ? QRect(back->width() - 16, 0, 16, back->height()) : QRect(0, 0, 16, back->height());
        int middle = back->height() / 2;
        // Each band is three rows high. In a button 44 high the middle is 22, so this one covers
        // rows 13 to 15 and the next one rows 21 to 23.
        Ink top = inkOf(back, QRect(chevronArea.left(), middle - 9, chevronArea.width(), 3));
        Ink tip = inkOf(back, QRect(chevronArea.left(), middle - 1, chevronArea.width(), 3));
        // Both bands need ink before they are compared, because a missing one reports -1. For left
        // to right, a blank tip would otherwise count as lying far to the left and pass.
        ASSERT_TRUE(top.any() && tip.any()) << c.name;
        // More than three columns of difference are asked for, so that soft edges do not decide.
        // With the top row ending at column 50, the tip must reach at least column 54.
        if (c.pointsRight)
            EXPECT_GT(tip.right, top.right + 3) << c.name;
        else
            EXPECT_LT(tip.left, top.left - 3) << c.name;
        window.reset();
    }
}

// Each case shows a title in its own way and gets back the label that draws it. The loop then
// applies the same checks to bars and sheets alike.
TEST_F(BarFixture, ATitleThatDoesNotFitKeepsItsBeginningAndEndsInAnEllipsis)
{
    // Shows the title where it is drawn and answers the label that draws it.
    using Show = std::function<QLabel*(BarFixture&, const std::string&)>;
    // Answers a function that holds the bar width by value, so it still works after this call has
    // ended.
    auto onABar = [](double barWidth) -> Show {
        return [barWidth](BarFixture& test, const std::string& title) -> QLabel* {
            test.first->setTitle(title);
            test.show(barWidth);
            testing_support::pumpEvents();
            kit::NavigationBar* bar = test.stack->navigationBar();
            // The bar keeps the full title apart from the shortened text it draws. The function
            // returns a value, so ASSERT cannot be used in it, and a missing label is left for the
            // loop to catch.
            EXPECT_EQ(bar->titleText(), title);
            QLabel* label = test.titleLabel();
            if (label) {
                EXPECT_EQ(bar->shownTitleText(), label->text().toStdString());
            }
            return label;
        };
    };
    // A kit sheet presented as the tablet presents it: a form sheet in the middle of the window.
    auto onASheet = [](std::function<std::shared_ptr<kit::ViewController>(const std::string&)> make,
                        const char* labelName) -> Show {
        return [make, labelName](BarFixture& test, const std::string& title) -> QLabel* {
            // Goes to the host directly, because the fixture's present() has no parameter for the
            // window size.
            QWidget* sheet = test.host.present(make(title), { 1024, 768 });
            EXPECT_LT(sheet->width(), 1024);
            return sheet->findChild<QLabel*>(QString::fromLatin1(labelName));
        };
    };
    auto mailTitled = [](const std::string& subject) -> std::shared_ptr<kit::ViewController> {
        auto mail = std::make_shared<kit::MailComposeViewController>();
        mail->setSubject(subject);
        return mail;
    };
    struct Case {
        const char* name;
        std::string title;
        Show show;
        bool elided;
    };
    const std::string longKurdish
        = "\u0632\u0627\u0631\u0627\u0648\u0647\u200c\u06cc \u0632\u0627\u0646\u0633\u062a\u06cc "
          "\u0628\u06c6 \u0642\u0648\u062a\u0627\u0628\u062e\u0627\u0646\u0647\u200c "
          "\u0648 \u0632\u0627\u0646\u0643\u06c6\u0643\u0627\u0646 \u0648 \u0647\u0647\u200c\u0645\u0648\u0648 "
          "\u0643\u0647\u200c\u0633\u06ce\u0643";
    // A mistake report's subject: "Scientific term (wrong word): " and the term line, Kurdish then Latin.
    const std::string reportSubject = longKurdish
        + " (\u0648\u0634\u0647\u200c\u06cc \u0647\u0647\u200c\u06b5\u0647\u200c): "
          "\u067e\u0631\u06c6\u062a\u06c6\u0646 - Proton";
    // The same long Kurdish title is cut at 375 and whole at 1024, which shows that the room
    // decides and not the length of the text.
    const Case cases[] = {
        { "ShortKurdishFits", "\u067e\u06ce\u0646\u0627\u0633\u0647\u200c", onABar(375), false },
        { "LongKurdish", longKurdish, onABar(375), true },
        { "LongEnglish", "The definition of a very long scientific term that cannot fit", onABar(320), true },
        { "LongKurdishOnATablet", longKurdish, onABar(1024), false },
        { "MailSubjectOnATabletSheet", reportSubject, onASheet(mailTitled, "composeTitle"), true },
        { "ShortMailSubjectFits", "\u067e\u06ce\u0646\u0627\u0633\u0647\u200c", onASheet(mailTitled, "composeTitle"),
            false },
    };
    for (const Case& c : cases) {
        QLabel* label = c.show(*this, c.title);
        ASSERT_NE(label, nullptr) << c.name;
        std::string shown = label->text().toStdString();
        if (!c.elided) {
            EXPECT_EQ(shown, c.title) << c.name;
        } else {
            const std::string ellipsis = "\u2026";
            // The sizes are unsigned, so a shorter text would make the subtraction below wrap
            // round. An ellipsis alone is refused too, since it keeps nothing of the title.
            ASSERT_GT(shown.size(), ellipsis.size()) << c.name;
            EXPECT_EQ(shown.substr(shown.size() - ellipsis.size()), ellipsis) << c.name;
            std::string kept = shown.substr(0, shown.size() - ellipsis.size());
            EXPECT_FALSE(kept.empty()) << c.name;
            // Compares the kept part with as many bytes from the start of the title, so a cut at
            // the beginning or in the middle fails.
            EXPECT_EQ(c.title.compare(0, kept.size(), kept), 0) << c.name << ": " << shown;
        }
        // What is drawn fits inside the label, and the label inside its bar: nothing is cut at either side.
        QWidget* bar = label->parentWidget();
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width()) << c.name;
        // The position is relative to the label's parent, the same widget whose width is used for
        // the right side.
        EXPECT_GE(label->x(), 0) << c.name;
        EXPECT_LE(label->geometry().right(), bar->width()) << c.name;
        window.reset();
    }
}

} // namespace
