// kit's own texts in the user's language: the language chosen from the preferred-language list, and every
// text of kit's sheets and bars as drawn, in Arabic and in English; Qt's own texts follow too.
#include "kit/foundation/Localization.h"
#include "kit/dispatch/MainQueue.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/messages/MailComposeViewController.h"
#include "kit/messages/MessageComposeViewController.h"
#include "kit/social/ComposeViewController.h"
#include "kit/store/StoreProductViewController.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/View.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/Window.h"
#include "tests/kit/ui/SheetHost.h"
#include "tests/support/TestEnvironment.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>

#include <functional>
#include <optional>

#include <gtest/gtest.h>

namespace {

using kit::PlistValue;

// Without a value the key is removed, which is a different state from storing an empty list. The
// defaults are shared by the whole process, so whatever is set here lasts until it is replaced or
// removed.
void setPreferredLanguages(std::optional<PlistValue::Array> languages)
{
    if (languages)
        kit::UserDefaults::standardUserDefaults().setObject(*languages, "AppleLanguages");
    else
        kit::UserDefaults::standardUserDefaults().removeObjectForKey("AppleLanguages");
}

// Sheets are put up through the host, and the language is set through the user defaults before the
// sheet or window under test is built.
class LocalizationTest : public testing::Test {
protected:
    // Runs after a failed assertion too, so a list set by one test does not reach the next. The
    // window goes first, so its screens are gone before the language changes under them.
    void TearDown() override
    {
        window.reset();
        setPreferredLanguages(std::nullopt);
    }
    // Returns the widget in which drawnText looks up the named children.
    QWidget* present(const std::shared_ptr<kit::ViewController>& sheet) { return host.present(sheet, { 1024, 768 }); }
    testing_support::SheetHost host;
    // Another name for the host's window, not a second one: a window assigned by a test replaces
    // the host's, and the reset in TearDown clears the same pointer.
    std::unique_ptr<kit::Window>& window = host.window;
};

TEST_F(LocalizationTest, TheFirstPreferredLanguageThatKitHasDecides)
{
    struct Case {
        const char* name;
        // A plain PlistValue rather than an array, so that a row can also hold a value of the
        // wrong type, such as the bare string of "NotAList".
        std::optional<PlistValue> languages;
        const char* expected;
    };
    // The rows fix the matching rule: the part before "-" or "_" must equal a language that kit
    // has, so "ar-IQ" gives "ar" while "arn" does not. The first entry that matches wins, entries
    // that are unknown or not text are passed over, and English is the answer when none is left.
    const Case cases[] = {
        { "Arabic", PlistValue::Array { "ar" }, "ar" },
        { "ArabicWithRegion", PlistValue::Array { "ar-IQ" }, "ar" },
        { "ArabicWithUnderscoreRegion", PlistValue::Array { "ar_IQ" }, "ar" },
        { "English", PlistValue::Array { "en" }, "en" },
        { "EnglishBeforeArabic", PlistValue::Array { "en-GB", "ar" }, "en" },
        { "UnknownThenArabic", PlistValue::Array { "ckb", "ar" }, "ar" },
        { "OnlyUnknown", PlistValue::Array { "ckb", "fr" }, "en" },
        { "ArabicPrefixIsNotArabic", PlistValue::Array { "arn" }, "en" },
        { "NotTextEntriesAreSkipped", PlistValue::Array { PlistValue(int64_t(7)), "ar" }, "ar" },
        { "EmptyList", PlistValue::Array {}, "en" },
        { "NotAList", PlistValue(std::string("ar")), "en" },
        { "Absent", std::nullopt, "en" },
    };
    for (const Case& c : cases) {
        // Asks the choosing function directly, with a null pointer standing for an absent list;
        // the second check below takes the same list through the user defaults.
        EXPECT_EQ(kit::localizationForPreferredLanguages(c.languages ? &*c.languages : nullptr), c.expected) << c.name;
        // Written to the user defaults, the list takes effect at once.
        if (c.languages)
            kit::UserDefaults::standardUserDefaults().setObject(*c.languages, "AppleLanguages");
        else
            kit::UserDefaults::standardUserDefaults().removeObjectForKey("AppleLanguages");
        // No restart or reload comes between the write and this read, so an answer remembered from
        // the previous row would fail here.
        EXPECT_EQ(kit::currentLocalization(), c.expected) << c.name;
    }
}

// One text that kit draws: where it is, and what it reads in each language.
struct KitText {
    const char* name;
    const char* sheet; // mail, message, twitter, store
    // Unique within one sheet but not across them: three sheets have a "cancelButton", which is
    // why a row names its sheet as well.
    const char* objectName;
    const char* english;
    const char* arabic;
};
// "App Store" reads the same in both languages, so that row proves just that the title is left
// alone in Arabic. The item row shows that the number keeps its digits inside the Arabic text.
const KitText kitTexts[] = {
    { "MailCancel", "mail", "cancelButton", "Cancel", "إلغاء" },
    { "MailSave", "mail", "saveButton", "Save", "حفظ" },
    { "MailSend", "mail", "sendButton", "Send", "إرسال" },
    { "MailTo", "mail", "toFieldLabel", "To:", "إلى:" },
    { "MailCc", "mail", "ccFieldLabel", "Cc:", "نسخة:" },
    { "MailBcc", "mail", "bccFieldLabel", "Bcc:", "نسخة مخفية:" },
    { "MailSubject", "mail", "subjectFieldLabel", "Subject:", "الموضوع:" },
    { "MailUntitled", "mail", "composeTitle", "New Message", "رسالة جديدة" },
    { "MessageCancel", "message", "cancelButton", "Cancel", "إلغاء" },
    { "MessageSend", "message", "sendButton", "Send", "إرسال" },
    { "MessageTo", "message", "toFieldLabel", "To:", "إلى:" },
    { "MessageTitle", "message", "composeTitle", "New Message", "رسالة جديدة" },
    { "SocialCancel", "twitter", "cancelButton", "Cancel", "إلغاء" },
    { "SocialPost", "twitter", "postButton", "Post", "نشر" },
    { "StoreDone", "store", "doneButton", "Done", "تم" },
    { "StoreTitle", "store", "storeTitle", "App Store", "App Store" },
    { "StoreOpen", "store", "openButton", "View in the App Store", "عرض في App Store" },
    { "StoreItem", "store", "productText", "Item 123456789", "العنصر 123456789" },
};

// Builds a new sheet for the table's kind. The last branch has no test of its own: whatever is not
// one of the first three names gives the store sheet.
std::shared_ptr<kit::ViewController> makeSheet(const std::string& kind)
{
    if (kind == "mail")
        return std::make_shared<kit::MailComposeViewController>();
    if (kind == "message")
        return std::make_shared<kit::MessageComposeViewController>();
    if (kind == "twitter")
        return kit::ComposeViewController::composeViewControllerForServiceType(kit::ServiceTypeTwitter);
    auto store = std::make_shared<kit::StoreProductViewController>();
    // The identifier has to be loaded before the sheet is shown, since the "Item 123456789" row
    // expects it in the text. No completion is needed here.
    store->loadProductWithParameters({ { kit::StoreProductParameterITunesItemIdentifier, "123456789" } }, nullptr);
    return store;
}

// Reads the text from the Qt widget itself. A child that is not found, or is neither a button nor
// a label, gives a marker with its name, so the comparison fails with a readable message instead
// of a null pointer being followed.
QString drawnText(QWidget* sheet, const char* objectName)
{
    QWidget* widget = sheet->findChild<QWidget*>(QString::fromLatin1(objectName));
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button->text();
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    return QStringLiteral("<no %1>").arg(QString::fromLatin1(objectName));
}

TEST_F(LocalizationTest, EveryTextOfKitsSheetsIsArabicWithArabicPreferredAndEnglishOtherwise)
{
    struct Language {
        const char* name;
        std::optional<PlistValue::Array> languages;
        bool arabic;
    };
    // The order matters: the list goes from Arabic to English, then to no list, then back to
    // Arabic, so a language fixed at first use would be caught in either direction.
    const Language languages[] = {
        { "Arabic", PlistValue::Array { "ar" }, true },
        { "English", PlistValue::Array { "en" }, false },
        { "NoList", std::nullopt, false },
        { "BackToArabic", PlistValue::Array { "ar" }, true },
    };
    for (const Language& language : languages) {
        setPreferredLanguages(language.languages);
        for (const KitText& text : kitTexts) {
            // A fresh sheet for every row, built after the language was set: 4 languages by 18
            // texts make 72 sheets, none of which has to change language while it is shown.
            QWidget* sheet = present(makeSheet(text.sheet));
            EXPECT_EQ(drawnText(sheet, text.objectName).toStdString(), language.arabic ? text.arabic : text.english)
                << language.name << " " << text.name;
        }
    }
}

TEST_F(LocalizationTest, TheBackButtonWithoutATitleAndQtsOwnTextsFollowTheList)
{
    struct Case {
        const char* name;
        PlistValue::Array languages;
        const char* back;
        // Qt's Arabic word differs from the one kit draws on its own cancel buttons, so a match
        // shows that Qt's translation was loaded and not that kit's text was reused.
        const char* qtCancel;
    };
    const Case cases[] = {
        { "Arabic", { "ar" }, "رجوع", "ألغِ" },
        { "English", { "en" }, "Back", "Cancel" },
    };
    for (const Case& c : cases) {
        setPreferredLanguages(c.languages);
        auto first = std::make_shared<kit::ViewController>(); // no title, no back item
        auto stack = std::make_shared<kit::NavigationController>(first);
        // Kept in the fixture so that TearDown releases it. On the second round the new window is
        // made before the old one is destroyed.
        window = std::make_unique<kit::Window>(kit::Rect::make(0, 0, 375, 667));
        window->setRootViewController(stack);
        window->makeKeyAndVisible();
        // The second screen is what brings up the back button; with no title to borrow from the
        // first screen, the bar falls back to its general word.
        stack->pushViewController(std::make_shared<kit::ViewController>(), false);
        EXPECT_EQ(stack->navigationBar()->backButtonTitle(), c.back) << c.name;
        // The standard buttons of Qt's own widgets come from Qt's translations.
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel").toStdString(), c.qtCancel) << c.name;
    }
}

TEST_F(LocalizationTest, ErrorsThatKitReportsAreInTheUsersLanguage)
{
    struct Case {
        const char* name;
        PlistValue::Array languages;
        const char* description;
    };
    const Case cases[] = {
        { "Arabic", { "ar" }, "يتعذر الاتصال بالمتجر." },
        { "English", { "en" }, "Cannot connect to the store." },
    };
    // Set once, before any load: from here the test itself decides when queued work runs, through
    // runPending.
    kit::MainQueue::main().useManualClock();
    for (const Case& c : cases) {
        setPreferredLanguages(c.languages);
        auto store = std::make_shared<kit::StoreProductViewController>();
        // Stays empty if the completion does not run or brings no error, and an empty value
        // matches neither expected text. The completion writes to it by reference, so the queue is
        // drained before it goes out of scope.
        std::optional<std::string> description;
        // The empty parameters carry no item identifier, which is what makes the load fail here.
        store->loadProductWithParameters({}, [&](bool, const std::optional<kit::Error>& error) {
            if (error)
                description = error->localizedDescription();
        });
        kit::MainQueue::main().runPending();
        EXPECT_EQ(description, c.description) << c.name;
    }
}

} // namespace
