// The mail and text-message composers: the links that Send opens (every field encoded, round-tripped through
// the desktop's handler), the results of Send, Save and Cancel, the draft file, the user's edits, the text
// direction of the fields and the sheet's presentation style.
#include "kit/messages/MailComposeViewController.h"
#include "kit/messages/MessageComposeViewController.h"
#include "kit/messages/MessageLinks.h"
#include "kit/qt/LinkHandOver.h"

#include "kit/ui/Device.h"
#include "kit/ui/View.h"
#include "kit/ui/Window.h"
#include "tests/support/LinkCapture.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestFolder.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <unistd.h>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Stands in for the app's delegate of both composers. The two callbacks are overloads told apart
// by the controller type, and each adds one entry to the same list, so its size is the number of
// reports and its order the order they came in.
struct Recorder : kit::MailComposeViewControllerDelegate, kit::MessageComposeViewControllerDelegate {
    struct Finish {
        // The enum's number, since the two composers have result enums of their own. The same
        // number can mean different things: 2 is a mail sent but a text message failed.
        int result;
        // Empty for a text message in each case, as that delegate method passes no error. For a
        // mail it is whatever the composer gave.
        std::optional<kit::Error> error;
    };
    std::vector<Finish> finishes;
    void didFinishWithResult(kit::MailComposeViewController&, kit::MailComposeResult result,
        const std::optional<kit::Error>& error) override
    {
        finishes.push_back({ static_cast<int>(result), error });
    }
    void didFinishWithResult(kit::MessageComposeViewController&, kit::MessageComposeResult result) override
    {
        finishes.push_back({ static_cast<int>(result), std::nullopt });
    }
};

// Text with the characters that could end a field, start another or add a recipient, control characters and
// mixed scripts. What each part of a link carries after decoding: the subject on one line, the mail body with
// CR LF line breaks (RFC 6068), the text message's body with its line breaks as they were.
struct FieldCase {
    // Printed with each check, because one test walks the whole table and a failure would not
    // otherwise tell the row.
    const char* name;
    // A std::string with its own length, not a C string, so that a row can hold a NUL in the
    // middle.
    std::string text;
    std::string subject;
    std::string mailBody;
    std::string messageBody;
};
// The subject turns each line break into one blank, with CR LF counted as a single break:
// "one\r\ntwo\rthree" gives "one two three", while the two breaks of "term\n\nprompt:" give two
// blanks. In the control row the length 3 keeps the NUL in the string, and the literals are split
// because "\x07c" would read as one hex escape. There U+0085 becomes a blank in the subject and
// vanishes from the bodies; NUL, BEL, DEL and ESC vanish everywhere.
const FieldCase fieldCases[] = {
    { "Ampersand", "salt & pepper", "salt & pepper", "salt & pepper", "salt & pepper" },
    { "Plus", "1+1 = 2", "1+1 = 2", "1+1 = 2", "1+1 = 2" },
    { "Equals", "a=b", "a=b", "a=b", "a=b" },
    { "Hash", "#fragment", "#fragment", "#fragment", "#fragment" },
    { "QuestionMark", "why?really", "why?really", "why?really", "why?really" },
    { "LineFeed", "one\ntwo", "one two", "one\r\ntwo", "one\ntwo" },
    { "TwoLineFeeds", "term\n\nprompt:", "term  prompt:", "term\r\n\r\nprompt:", "term\n\nprompt:" },
    { "CarriageReturnLineFeed", "one\r\ntwo\rthree", "one two three", "one\r\ntwo\r\nthree", "one\r\ntwo\rthree" },
    { "HeaderInjection", "x\r\nBcc: evil@example.com", "x Bcc: evil@example.com", "x\r\nBcc: evil@example.com",
        "x\r\nBcc: evil@example.com" },
    { "FieldInjection", "x&bcc=evil@example.com&to=other@example.com", "x&bcc=evil@example.com&to=other@example.com",
        "x&bcc=evil@example.com&to=other@example.com", "x&bcc=evil@example.com&to=other@example.com" },
    { "Percent", "100% %41", "100% %41", "100% %41", "100% %41" },
    { "NulAndOtherControls",
        std::string("a\0b", 3)
            + "\x07"
              "c\x7f"
              "\u0085"
              "d\x1b",
        "abc d", "abcd", "abcd" },
    { "TabAndUnicodeLineSeparator", "a\tb\u2028c", "a b c", "a\tb\u2028c", "a\tb\u2028c" },
    { "ArabicWithZwnjAndEmoji", "\u0647\u0647\u200c\u06b5\u0647\u200c \U0001F600 atom",
        "\u0647\u0647\u200c\u06b5\u0647\u200c \U0001F600 atom", "\u0647\u0647\u200c\u06b5\u0647\u200c \U0001F600 atom",
        "\u0647\u0647\u200c\u06b5\u0647\u200c \U0001F600 atom" },
};

// Percent-decoding leaves a plus sign as it is, where form decoding would make it a blank. A blank
// that was encoded as '+' would therefore show up as a wrong value. Bytes of zero survive too, as
// the length goes along.
std::string decoded(const QByteArray& encoded)
{
    return QByteArray::fromPercentEncoding(encoded).toStdString();
}

// The link split into its address part and its named fields, still encoded.
struct SplitLink {
    QByteArray scheme;
    // All that stands between the colon and the first question mark, with the commas between
    // several recipients still in it.
    QByteArray addresses;
    // A list of pairs and not a map: a field that appears twice stays twice, and the order in the
    // link can be checked.
    std::vector<std::pair<QByteArray, QByteArray>> fields;
};
SplitLink split(const QByteArray& link)
{
    SplitLink result;
    qsizetype colon = link.indexOf(':');
    result.scheme = link.left(colon);
    QByteArray rest = link.mid(colon + 1);
    qsizetype question = rest.indexOf('?');
    // Without a question mark the whole rest is addresses and the fields stay empty.
    result.addresses = question < 0 ? rest : rest.left(question);
    if (question >= 0) {
        for (const QByteArray& field : rest.mid(question + 1).split('&')) {
            // The first '=' ends the name. A further raw '=' stays in the value, where
            // expectNoRawDelimiters finds it.
            qsizetype equals = field.indexOf('=');
            result.fields.emplace_back(field.left(equals), field.mid(equals + 1));
        }
    }
    return result;
}

// Characters that must never appear raw inside an encoded value.
void expectNoRawDelimiters(const QByteArray& value, const char* name)
{
    // A raw '&' cannot get here by way of split, which has already cut there; it shows as a
    // surplus field in the tests' field counts instead. The others would stay inside the value and
    // be caught here.
    for (char c : { '&', '=', '#', '?', '+', '\r', '\n', ' ', ',' })
        EXPECT_EQ(value.indexOf(c), -1) << name << ": raw '" << c << "' in " << value.toStdString();
}

// Gives each test an empty drafts folder and a device that answers as a tablet. A test that
// expects links to go out calls catchLinks() first; one that looks at the sheet's fields calls
// present(), since the widgets are read from the presented view.
class ComposersFixture : public testing::Test {
protected:
    void SetUp() override
    {
        // The device object is shared by the whole process, so an idiom set by one test would
        // reach the next. It is put back in TearDown as well, for tests outside this fixture.
        kit::Device::currentDevice().setUserInterfaceIdiom(kit::UserInterfaceIdiom::Pad);
        std::error_code ignored;
        // Draft numbers follow from the files already in the folder, and several tests count the
        // files, so leftovers would change both. The error code keeps a failure from throwing; a
        // folder that is not there is no error at all.
        fs::remove_all(draftsFolder(), ignored);
    }
    void TearDown() override
    {
        // Ends the capture before the next test, which may need the desktop to have no handler.
        catcher.reset();
        kit::Device::currentDevice().setUserInterfaceIdiom(kit::UserInterfaceIdiom::Pad);
    }
    // Takes the links that the composers hand to the desktop, in place of a mail or messaging program.
    void catchLinks() { catcher.emplace(QStringList { QStringLiteral("mailto"), QStringLiteral("sms") }); }
    // Only valid after catchLinks(): with no catcher this reads an empty optional. Tests that run
    // with and without a handler look at the catcher first.
    const std::vector<std::string>& links() const { return catcher->links; }
    // A screen in a window that presents the composer, as an app does.
    void present(const std::shared_ptr<kit::ViewController>& composer, kit::Size size = { 1024, 768 })
    {
        // Each call builds a new presenter and a new window in place of the former ones, so a loop
        // can present composer after composer without closing the last sheet. The window is on
        // screen with its root controller before the composer is presented on it.
        presenter = std::make_shared<kit::ViewController>();
        window = std::make_unique<kit::Window>(kit::Rect { {}, size });
        window->setRootViewController(presenter);
        window->makeKeyAndVisible();
        presenter->presentViewController(composer, true);
    }
    static std::string draftsFolder() { return testing_support::temporaryHome() + "/data/Ruverezu/drafts"; }
    // The files in the folder by name, or an empty list if the folder does not exist: the iterator
    // made with an error code is then simply at its end.
    static std::vector<fs::path> draftFiles()
    {
        std::vector<fs::path> files;
        std::error_code ignored;
        for (const auto& item : fs::directory_iterator(draftsFolder(), ignored))
            files.push_back(item.path());
        // A directory is listed in no fixed order, and a test that picks files by index needs one.
        // The order is that of the text, not of the numbers: "draft-10.eml" would come before
        // "draft-2.eml".
        std::sort(files.begin(), files.end());
        return files;
    }
    // Empty means that the test offers no program for mailto and sms links, which is how the rows
    // without a handler make Send fail.
    std::optional<testing_support::LinkCapture> catcher;
    // The composers get a pointer to it. Declared before the window, it is destroyed after it, so
    // it outlasts the sheets shown there.
    Recorder recorder;
    std::shared_ptr<kit::ViewController> presenter;
    std::unique_ptr<kit::Window> window;
};

// Sends a mail whose subject and body hold the same awkward text and takes the caught link apart
// again. Both values must decode to the text in its expected form, and nothing in the text may
// have added a field or ended one. The composer is never presented: the taps work without a sheet.
TEST_F(ComposersFixture, MailLinkCarriesEveryFieldEncodedAndUnchanged)
{
    catchLinks();
    for (const FieldCase& c : fieldCases) {
        // The catcher goes on collecting, so the list is emptied for each row and its size is the
        // number of links from this row alone.
        catcher->links.clear();
        auto mail = std::make_shared<kit::MailComposeViewController>();
        mail->setMailComposeDelegate(&recorder);
        mail->setToRecipients({ "reports@ruverezu.org" });
        mail->setSubject(c.text);
        mail->setMessageBody(c.text, false);
        mail->tapSend();
        ASSERT_EQ(links().size(), 1u) << c.name;
        QByteArray link = QByteArray::fromStdString(links()[0]);
        // What arrives at the handler is byte for byte what the composer says it sends; the way
        // through the desktop neither decodes nor encodes it again.
        EXPECT_EQ(link.toStdString(), mail->mailtoLink()) << c.name;
        SplitLink parts = split(link);
        EXPECT_EQ(parts.scheme, "mailto") << c.name;
        EXPECT_EQ(decoded(parts.addresses), "reports@ruverezu.org") << c.name;
        // This count catches an injected field. With the text "x&bcc=...&to=..." left raw in both
        // values, split would find six fields instead of two.
        ASSERT_EQ(parts.fields.size(), 2u) << c.name << ": " << link.toStdString();
        EXPECT_EQ(parts.fields[0].first, "subject") << c.name;
        EXPECT_EQ(parts.fields[1].first, "body") << c.name;
        for (const auto& field : parts.fields)
            expectNoRawDelimiters(field.second, c.name);
        EXPECT_EQ(decoded(parts.fields[0].second), c.subject) << c.name;
        EXPECT_EQ(decoded(parts.fields[1].second), c.mailBody) << c.name;
        // The subject holds no control character; a line break is CR LF in the mail body.
        std::string subject = decoded(parts.fields[0].second);
        // The test for b >= 0 is needed where char is signed: there the bytes of UTF-8 letters are
        // negative and would pass for control characters.
        EXPECT_TRUE(std::none_of(subject.begin(), subject.end(), [](char b) { return b >= 0 && b < 0x20; })) << c.name;
        // Each line feed must be the end of a CR LF pair. "term\r\n\r\nprompt:" has two of each; a
        // lone %0A would make the first count the larger one.
        EXPECT_EQ(parts.fields[1].second.count("%0A"), parts.fields[1].second.count("%0D%0A")) << c.name;
        // The recorder is not emptied between rows, so the result of this row is the last entry.
        // The assertion keeps back() from being called on an empty list.
        ASSERT_FALSE(recorder.finishes.empty());
        EXPECT_EQ(recorder.finishes.back().result, static_cast<int>(kit::MailComposeResult::Sent)) << c.name;
    }
}

// The same trip for a text message. Unlike the mail, its link has a body and no subject, and the
// line breaks must come out as they went in, a lone line feed or carriage return included.
TEST_F(ComposersFixture, MessageLinkCarriesTheBodyEncodedAndUnchanged)
{
    catchLinks();
    for (const FieldCase& c : fieldCases) {
        catcher->links.clear();
        auto message = std::make_shared<kit::MessageComposeViewController>();
        message->setMessageComposeDelegate(&recorder);
        message->setRecipients({ "07501234567" });
        message->setBody(c.text);
        message->tapSend();
        ASSERT_EQ(links().size(), 1u) << c.name;
        QByteArray link = QByteArray::fromStdString(links()[0]);
        EXPECT_EQ(link.toStdString(), message->smsLink()) << c.name;
        SplitLink parts = split(link);
        EXPECT_EQ(parts.scheme, "sms") << c.name;
        EXPECT_EQ(decoded(parts.addresses), "07501234567") << c.name;
        ASSERT_EQ(parts.fields.size(), 1u) << c.name << ": " << link.toStdString();
        EXPECT_EQ(parts.fields[0].first, "body") << c.name;
        expectNoRawDelimiters(parts.fields[0].second, c.name);
        EXPECT_EQ(decoded(parts.fields[0].second), c.messageBody) << c.name;
    }
}

// A recipient is one address: anything a mail or messaging program could read as several, or as a header of
// its own, once it decodes the link is shown as invalid and nothing goes.
struct RecipientCase {
    const char* name;
    std::string text;
    // Whether the text counts as one e-mail address; the next flag says the same for a phone
    // number. No row sets both, and a row with neither must be refused by both composers.
    bool mailAddress;
    bool phoneNumber;
};
// The lengths sit on the limits: a local part of 64 characters passes and one of 65 does not. In
// "AddressTooLong" each label has 63 characters, the most that DNS allows, so it is the total of 2
// + 4 * 63 + 3 = 257 that rules it out. The NUL rows add '\0' as a character, because inside a
// literal it would cut the text short. Blanks, brackets, hyphens and dots may part the digits of a
// phone number, but a plus may only lead it.
const RecipientCase recipientCases[] = {
    { "PlainAddress", "reports@ruverezu.org", true, false },
    { "DotsPlusAndHyphen", "first.last+tag@mail.example-site.co.uk", true, false },
    { "AtomSymbols", "o'neil!#$%&*/=?^_`{|}~@example.org", true, false },
    { "ArabicScriptAddress", "\u0647\u06d5\u06b5@\u0645\u062b\u0627\u0644.\u0639\u0631\u0627\u0642", true, false },
    { "LongestLocalPart", std::string(64, 'a') + "@example.org", true, false },
    { "LocalPartTooLong", std::string(65, 'a') + "@example.org", false, false },
    { "AddressTooLong",
        "a@" + std::string(63, 'b') + "." + std::string(63, 'c') + "." + std::string(63, 'd') + "."
            + std::string(63, 'e'),
        false, false },
    { "Comma", "a@example.org, evil@example.com", false, false },
    { "CommaWithoutBlank", "a@example.org,evil@example.com", false, false },
    { "Semicolon", "a@example.org;evil@example.com", false, false },
    { "LineFeed", "a@example.org\nBcc: evil@example.com", false, false },
    { "CarriageReturnLineFeed", "a@example.org\r\n", false, false },
    { "Nul", std::string("a@example.org") + '\0' + "evil@example.com", false, false },
    { "LinkFields", "odd,name?subject=x&body=y@example.org", false, false },
    { "DisplayName", "Name <a@example.org>", false, false },
    { "QuotedLocalPart", "\"odd,name\"@example.org", false, false },
    { "Blank", "a b@example.org", false, false },
    { "NoBreakSpace", "a@exa\u00a0mple.org", false, false },
    { "LeftToRightMark", "a\u200e@example.org", false, false },
    { "BrokenUtf8", "\xff@example.org", false, false },
    { "NoLocalPart", "@example.org", false, false },
    { "NoDomain", "a@", false, false },
    { "NoAt", "example.org", false, false },
    { "TwoAts", "a@b@example.org", false, false },
    { "DoubleDot", "a..b@example.org", false, false },
    { "LeadingDot", ".a@example.org", false, false },
    { "DomainLabelHyphen", "a@-example.org", false, false },
    { "EmptyDomainLabel", "a@example..org", false, false },
    { "AddressLiteral", "a@[127.0.0.1]", false, false },
    { "ElevenDigits", "07501234567", false, true },
    { "International", "+9647501234567", false, true },
    { "VisualSeparators", "+964 (750) 123-45.67", false, true },
    { "TwoNumbersByComma", "07501234567,07507654321", false, false },
    { "TwoNumbersBySemicolon", "07501234567;07507654321", false, false },
    { "NumberWithLineFeed", "07501234567\n07507654321", false, false },
    { "NumberWithNul", std::string("0750") + '\0' + "1234567", false, false },
    { "NumberWithField", "07501234567?body=x", false, false },
    { "PlusAlone", "+", false, false },
    { "PlusInside", "0750+1234567", false, false },
    { "Letters", "ruverezu", false, false },
};

TEST_F(ComposersFixture, ARecipientIsOneAddress)
{
    for (const RecipientCase& c : recipientCases) {
        // Both predicates see every row, so a valid phone number is also checked not to pass as an
        // address, and the other way round.
        EXPECT_EQ(kit::compose::isMailAddress(c.text), c.mailAddress) << c.name;
        EXPECT_EQ(kit::compose::isPhoneNumber(c.text), c.phoneNumber) << c.name;
    }
}

TEST_F(ComposersFixture, ARecipientThatIsNotOneAddressIsShownAsInvalidAndNothingGoes)
{
    catchLinks();
    // Checks the marks of a refused recipient on either sheet, or their absence. An ASSERT inside
    // the lambda leaves only the lambda, and the test goes on with the next check.
    auto expectSheet = [](QWidget* sheet, const char* fieldName, bool invalid, const std::string& recipient,
                           const char* name) {
        auto* field = sheet->findChild<QLineEdit*>(QString::fromLatin1(fieldName));
        auto* problem = sheet->findChild<QLabel*>(QStringLiteral("problemLabel"));
        ASSERT_TRUE(field && problem) << name;
        EXPECT_EQ(field->property("invalid").toBool(), invalid) << name;
        // Asks whether the label would show if the sheet did, so the answer does not depend on
        // whether the window is really on the screen.
        EXPECT_EQ(problem->isVisibleTo(sheet), invalid) << name;
        if (invalid) {
            // The label is searched for the text as headerFieldText gives it, not for the raw
            // text, because rows with a NUL or a line feed are not shown as they stand.
            EXPECT_NE(problem->text().toStdString().find(kit::compose::headerFieldText(recipient)), std::string::npos)
                << name << ": " << problem->text().toStdString();
        }
    };
    for (const RecipientCase& c : recipientCases) {
        catcher->links.clear();
        recorder.finishes.clear();
        // In the mail's To, beside a good address; and alone in the Cc.
        for (bool cc : { false, true }) {
            auto mail = std::make_shared<kit::MailComposeViewController>();
            mail->setMailComposeDelegate(&recorder);
            // The mail is presented before it gets its recipients and the text message below
            // after, so the marks must appear both when a setter changes an open sheet and when a
            // sheet opens with the recipient already set.
            present(mail);
            if (cc) {
                // With no To at all, a good address in the Cc is still enough for the mail to be
                // sent and saved; the counts below depend on it.
                mail->setCcRecipients({ c.text });
            } else {
                mail->setToRecipients({ "reports@ruverezu.org", c.text });
            }
            expectSheet(mail->view()->widget(), cc ? "ccField" : "toField", !c.mailAddress, c.text, c.name);
            // Send does not use the composer up: Save on the same mail is answered as well. With
            // an invalid recipient neither may do anything, so a refused mail leaves no draft
            // behind.
            mail->tapSend();
            mail->tapSave();
        }
        auto message = std::make_shared<kit::MessageComposeViewController>();
        message->setMessageComposeDelegate(&recorder);
        message->setRecipients({ c.text });
        present(message);
        expectSheet(message->view()->widget(), "toField", !c.phoneNumber, c.text, c.name);
        message->tapSend();

        // Two mails and one text message are tried per row. "PlainAddress" gives 2 + 0 links,
        // "ElevenDigits" 0 + 1, "Comma" none.
        std::size_t sent = (c.mailAddress ? 2u : 0u) + (c.phoneNumber ? 1u : 0u);
        EXPECT_EQ(links().size(), sent) << c.name;
        // A refused message tells the delegate nothing: the sheet stays up for the user to mend.
        std::size_t saved = c.mailAddress ? 2u : 0u;
        // For "PlainAddress" that is two reports of sending and two of saving, 4 in all; for
        // "ElevenDigits" just the one of the text message.
        EXPECT_EQ(recorder.finishes.size(), sent + saved) << c.name;
    }
    // The folder is not emptied between rows, so the drafts add up: one for the To and one for the
    // Cc of each of the five valid addresses, 10 files. A draft written for a refused recipient
    // would raise the number.
    EXPECT_EQ(draftFiles().size(),
        2u * std::count_if(std::begin(recipientCases), std::end(recipientCases), [](const RecipientCase& c) {
            return c.mailAddress;
        }));
}

// Follows one sheet from a good recipient to a bad one and back. The marks must change with the
// text of the field itself, before anything is tapped.
TEST_F(ComposersFixture, AnInvalidRecipientTheUserTypesIsShownUntilMended)
{
    catchLinks();
    auto mail = std::make_shared<kit::MailComposeViewController>();
    mail->setMailComposeDelegate(&recorder);
    mail->setToRecipients({ "reports@ruverezu.org" });
    present(mail);
    QWidget* sheet = mail->view()->widget();
    auto* toField = sheet->findChild<QLineEdit*>(QStringLiteral("toField"));
    auto* problem = sheet->findChild<QLabel*>(QStringLiteral("problemLabel"));
    ASSERT_TRUE(toField && problem);
    EXPECT_FALSE(toField->property("invalid").toBool());
    EXPECT_FALSE(problem->isVisibleTo(sheet));

    // setText makes a line edit send textChanged but not textEdited, so the sheet has to react to
    // any change of the text and not to keystrokes alone. The good address before the comma does
    // not save the bad one after it.
    toField->setText(QStringLiteral("reports@ruverezu.org, not an address"));
    EXPECT_TRUE(toField->property("invalid").toBool());
    EXPECT_TRUE(problem->isVisibleTo(sheet));
    // Only the faulty part is quoted, and without the blank that followed the comma.
    EXPECT_EQ(problem->text(), QStringLiteral("\u201cnot an address\u201d is not one e-mail address."));
    mail->tapSend();
    EXPECT_TRUE(links().empty());
    // The delegate hears nothing of a refused Send, not even a failure, as it might close the
    // sheet on one.
    EXPECT_TRUE(recorder.finishes.empty());

    // Separated by commas or semicolons, each address is a recipient of its own.
    toField->setText(QStringLiteral("reports@ruverezu.org; second@example.org"));
    EXPECT_FALSE(toField->property("invalid").toBool());
    EXPECT_FALSE(problem->isVisibleTo(sheet));
    mail->tapSend();
    ASSERT_EQ(links().size(), 1u);
    // Whatever separator was typed, the link joins the addresses with a comma. With neither
    // subject nor body there is no question mark either.
    EXPECT_EQ(links()[0], "mailto:reports@ruverezu.org,second@example.org");
}

TEST_F(ComposersFixture, AnEmptyRecipientIsNoRecipient)
{
    catchLinks();
    auto mail = std::make_shared<kit::MailComposeViewController>();
    mail->setMailComposeDelegate(&recorder);
    mail->setToRecipients({ "" });
    mail->setSubject("Ruverezu");
    mail->tapSend();
    auto message = std::make_shared<kit::MessageComposeViewController>();
    message->setMessageComposeDelegate(&recorder);
    message->setRecipients({ "" });
    message->setBody("body");
    message->tapSend();
    // One catcher takes both schemes, so the two links stand in one list in the order they were
    // sent. A field that was not set, such as this mail's body, is left out of the link.
    EXPECT_EQ(links(), (std::vector<std::string> { "mailto:?subject=Ruverezu", "sms:?body=body" }));
    mail->tapSave();
    ASSERT_EQ(draftFiles().size(), 1u);
    EXPECT_EQ(testing_support::readBytes(draftFiles()[0].string()).find("To:"), std::string::npos);
}

// Goes through the buttons of both composers, with and without a program that takes the link. Each
// tap must give exactly one report, and the sheet must still be up afterwards.
TEST_F(ComposersFixture, EachUserActionReportsItsResultAndTheSheetStaysUntilTheDelegateCloses)
{
    enum class Tap { Send, Save, Cancel };
    struct Case {
        const char* name;
        bool mail;
        Tap tap;
        // Whether a program is there to take the link. "MailSaved" has none and succeeds all the
        // same, since a draft goes to a file.
        bool handler;
        // Written as plain numbers, so that a change in the order of either enum fails here. Mail:
        // 0 cancelled, 1 saved, 2 sent, 3 failed. Text message: 0 cancelled, 1 sent, 2 failed.
        int result;
        // Set only where a mail fails. The failed text message has none, since its delegate method
        // has no place for an error.
        std::optional<int> errorCode;
    };
    const Case cases[] = {
        { "MailSent", true, Tap::Send, true, 2, std::nullopt },
        { "MailWithoutHandlerFails", true, Tap::Send, false, 3, 1 },
        { "MailSaved", true, Tap::Save, false, 1, std::nullopt },
        { "MailCancelled", true, Tap::Cancel, true, 0, std::nullopt },
        { "MessageSent", false, Tap::Send, true, 1, std::nullopt },
        { "MessageWithoutHandlerFails", false, Tap::Send, false, 2, std::nullopt },
        { "MessageCancelled", false, Tap::Cancel, true, 0, std::nullopt },
    };
    for (const Case& c : cases) {
        // Dropped for each row, so that a row without a handler does not inherit the catcher of
        // the row before.
        catcher.reset();
        if (c.handler)
            catchLinks();
        recorder.finishes.clear();
        std::shared_ptr<kit::ViewController> composer;
        if (c.mail) {
            auto mail = std::make_shared<kit::MailComposeViewController>();
            mail->setMailComposeDelegate(&recorder);
            mail->setToRecipients({ "reports@ruverezu.org" });
            mail->setSubject("Subject");
            composer = mail;
            present(composer);
            c.tap == Tap::Send ? mail->tapSend() : c.tap == Tap::Save ? mail->tapSave() : mail->tapCancel();
        } else {
            auto message = std::make_shared<kit::MessageComposeViewController>();
            message->setMessageComposeDelegate(&recorder);
            message->setRecipients({ "07501234567" });
            composer = message;
            present(composer);
            // A text message has no Save, so every tap other than Send is a cancel here; the table
            // must not pair Save with a text message.
            c.tap == Tap::Send ? message->tapSend() : message->tapCancel();
        }
        ASSERT_EQ(recorder.finishes.size(), 1u) << c.name;
        EXPECT_EQ(recorder.finishes[0].result, c.result) << c.name;
        EXPECT_EQ(recorder.finishes[0].error.has_value(), c.errorCode.has_value()) << c.name;
        if (c.errorCode && recorder.finishes[0].error) {
            EXPECT_EQ(recorder.finishes[0].error->domain(), "MFMailComposeErrorDomain") << c.name;
            EXPECT_EQ(recorder.finishes[0].error->code(), *c.errorCode) << c.name;
            EXPECT_FALSE(recorder.finishes[0].error->localizedDescription().empty()) << c.name;
        }
        // The catcher is looked at first because links() needs one. A cancelled composer must hand
        // over nothing even though a program is waiting.
        EXPECT_EQ(catcher ? links().size() : 0u, c.handler && c.tap == Tap::Send ? 1u : 0u) << c.name;
        // The composer does not close itself.
        EXPECT_EQ(presenter->presentedViewController(), composer.get()) << c.name;
    }
}

TEST_F(ComposersFixture, ALinkLongerThanTheDesktopTakesFailsAsTooLong)
{
    // One argument of a command line: 32 pages, less the closing NUL.
    const std::size_t longest = kit::qt::longestHandedOverLink();
    // With pages of 4096 bytes that is 32 * 4096 - 1 = 131071. The page size is asked for at run
    // time, so the check also holds on systems with larger pages.
    EXPECT_EQ(longest, static_cast<std::size_t>(32 * ::sysconf(_SC_PAGESIZE)) - 1);
    struct Case {
        const char* name;
        bool mail;
        // The length of the whole link, address and field name included, not of the body.
        std::size_t linkLength;
        bool handler;
        std::optional<std::string> failure; // the mail's error, or the text message's platform-log line
    };
    // The limit itself still passes and one byte more does not. The refused rows use a short link
    // and no handler, so the two reasons for a failure are seen to give different texts.
    const Case cases[] = {
        { "MailAtTheLimit", true, longest, true, std::nullopt },
        { "MailOneOver", true, longest + 1, true, "The message is too long to hand to a mail application." },
        { "MailFarOver", true, 8 * longest, true, "The message is too long to hand to a mail application." },
        { "MailRefused", true, 100, false, "No mail application took the message." },
        { "MessageAtTheLimit", false, longest, true, std::nullopt },
        { "MessageOneOver", false, longest + 1, true, "The message is too long to hand to a messaging application." },
        { "MessageRefused", false, 100, false, "No messaging application took the message." },
    };
    for (const Case& c : cases) {
        catcher.reset();
        if (c.handler)
            catchLinks();
        recorder.finishes.clear();
        // A new capture for each row, so the count of log lines at the end covers this row only.
        testing_support::LogCapture log;
        std::string link;
        if (c.mail) {
            // Everything in the link before the body's value. These are 33 characters, so a link
            // of 100 needs a body of 67. An 'x' is not percent-encoded and adds exactly one byte
            // to the link.
            std::string start = "mailto:reports@ruverezu.org?body=";
            auto mail = std::make_shared<kit::MailComposeViewController>();
            mail->setMailComposeDelegate(&recorder);
            mail->setToRecipients({ "reports@ruverezu.org" });
            mail->setMessageBody(std::string(c.linkLength - start.size(), 'x'), false);
            link = mail->mailtoLink();
            mail->tapSend();
        } else {
            // Here the start has 21 characters, which leaves 79 for the body of a link of 100.
            std::string start = "sms:07501234567?body=";
            auto message = std::make_shared<kit::MessageComposeViewController>();
            message->setMessageComposeDelegate(&recorder);
            message->setRecipients({ "07501234567" });
            message->setBody(std::string(c.linkLength - start.size(), 'x'));
            link = message->smsLink();
            message->tapSend();
        }
        // Checks the sum above: should the form of the link change, the rows would miss the limit
        // by a few bytes and prove nothing.
        ASSERT_EQ(link.size(), c.linkLength) << c.name;
        ASSERT_EQ(recorder.finishes.size(), 1u) << c.name;
        const auto& finish = recorder.finishes[0];
        if (!c.failure) {
            EXPECT_EQ(finish.result, c.mail ? 2 : 1) << c.name;
            ASSERT_EQ(links().size(), 1u) << c.name;
            EXPECT_EQ(links()[0].size(), c.linkLength) << c.name;
            continue;
        }
        EXPECT_EQ(finish.result, c.mail ? 3 : 2) << c.name;
        // A link that is too long must be held back before the desktop sees it, so the catcher,
        // where there is one, stays empty.
        EXPECT_TRUE(!catcher || links().empty()) << c.name << ": a link that fails is not handed over";
        if (c.mail) {
            // The reason reaches the app by one way only: a mail gives it in the error and logs
            // nothing, while a text message, whose delegate gets no error, writes it once to the
            // platform log.
            ASSERT_TRUE(finish.error) << c.name;
            EXPECT_EQ(finish.error->localizedDescription(), *c.failure) << c.name;
            EXPECT_TRUE(log.platformLog().empty()) << c.name;
        } else {
            EXPECT_EQ(log.platformLogCount(*c.failure), 1) << c.name;
        }
    }
}

// A button's report must wait until the click is over, because a delegate may close the sheet in
// answer, and with it the button whose click is still running. The first half checks the delay,
// the second a delegate that does close the sheet.
TEST_F(ComposersFixture, SheetButtonsReportAfterTheClickHasFinished)
{
    auto mail = std::make_shared<kit::MailComposeViewController>();
    mail->setMailComposeDelegate(&recorder);
    present(mail);
    auto* cancel = mail->view()->widget()->findChild<QPushButton*>(QStringLiteral("cancelButton"));
    ASSERT_NE(cancel, nullptr);
    ASSERT_NE(mail->view()->widget()->findChild<QPushButton*>(QStringLiteral("saveButton")), nullptr);
    ASSERT_NE(mail->view()->widget()->findChild<QPushButton*>(QStringLiteral("sendButton")), nullptr);
    cancel->click();
    // click() runs the button's handlers before it returns, so an empty list here means that the
    // report was put off; the event loop delivers it in the pump below.
    EXPECT_TRUE(recorder.finishes.empty());
    EXPECT_TRUE(testing_support::pumpUntil([&] { return !recorder.finishes.empty(); }));
    EXPECT_EQ(recorder.finishes[0].result, 0);

    // A delegate that closes the sheet from the button's tap deletes the button safely.
    auto message = std::make_shared<kit::MessageComposeViewController>();
    // Closes the sheet from inside the callback, the earliest moment a delegate can.
    struct Closer : kit::MessageComposeViewControllerDelegate {
        int calls = 0;
        void didFinishWithResult(kit::MessageComposeViewController& controller, kit::MessageComposeResult) override
        {
            ++calls;
            controller.dismissViewControllerAnimated(true);
        }
    } closer;
    message->setMessageComposeDelegate(&closer);
    present(message);
    // Watches the composer without keeping it alive. Once the test drops its own pointer below,
    // only what the presentation and the pending report hold can keep the composer.
    std::weak_ptr<kit::Object> weakMessage = message;
    auto* send = message->view()->widget()->findChild<QPushButton*>(QStringLiteral("cancelButton"));
    message.reset();
    // The button is a plain pointer into the sheet. It must not be used after the pump, which runs
    // the dismissal.
    send->click();
    EXPECT_TRUE(testing_support::pumpUntil([&] { return closer.calls == 1; }));
    EXPECT_EQ(presenter->presentedViewController(), nullptr);
    // Fails if anything, the delayed report included, still holds the composer after the sheet has
    // closed.
    EXPECT_TRUE(weakMessage.expired());
}

// Saves the same mail twice beside an older draft, then reads the first new file back as a mail
// program would: headers up to the empty line, encoded words in the subject, Base64 in the body.
TEST_F(ComposersFixture, SaveWritesANewDraftFileAndNeverReplacesOne)
{
    fs::create_directories(draftsFolder());
    {
        // The unnamed stream is closed at the end of the statement, so the text is in the file
        // before the composer looks at the folder.
        std::ofstream(draftsFolder() + "/draft-1.eml") << "an older draft";
    }
    const std::string subject = "\u0647\u0647\u200c\u06b5\u0647\u200c \U0001F600\r\nBcc: evil@example.com";
    const std::string body = "line one\nline two & \u0647\u0647\u200c";
    // Equal content must not lead to an equal name: the first round finds draft-1 and takes 2, the
    // second takes 3.
    for (int round = 0; round < 2; ++round) {
        auto mail = std::make_shared<kit::MailComposeViewController>();
        mail->setMailComposeDelegate(&recorder);
        mail->setToRecipients({ "reports@ruverezu.org" });
        mail->setCcRecipients({ "copy@example.org", "" });
        mail->setSubject(subject);
        mail->setMessageBody(body, false);
        mail->tapSave();
        ASSERT_EQ(recorder.finishes.back().result, static_cast<int>(kit::MailComposeResult::Saved));
    }
    std::vector<fs::path> files = draftFiles();
    ASSERT_EQ(files.size(), 3u); // no temporary file is left behind
    EXPECT_EQ(testing_support::readBytes(files[0].string()), "an older draft");
    EXPECT_EQ(files[1].filename(), "draft-2.eml");
    EXPECT_EQ(files[2].filename(), "draft-3.eml");

    std::string draft = testing_support::readBytes(files[1].string());
    // The first empty line ends the headers. A line break let through from the subject could move
    // it or add a line before it.
    std::size_t headerEnd = draft.find("\r\n\r\n");
    ASSERT_NE(headerEnd, std::string::npos);
    // The two extra characters keep the CR LF of the last header line, so the searches below match
    // that line too.
    std::string headers = draft.substr(0, headerEnd + 2);
    EXPECT_NE(headers.find("To: reports@ruverezu.org\r\n"), std::string::npos);
    EXPECT_NE(headers.find("Cc: copy@example.org\r\n"), std::string::npos);
    EXPECT_NE(headers.find("Content-Type: text/plain; charset=UTF-8\r\n"), std::string::npos);
    EXPECT_NE(headers.find("X-Unsent: 1\r\n"), std::string::npos);
    // No value starts a header line of its own.
    EXPECT_EQ(headers.find("\r\nBcc:"), std::string::npos);
    // The subject's encoded words give it back.
    std::size_t subjectStart = headers.find("Subject: ");
    ASSERT_NE(subjectStart, std::string::npos);
    std::string decodedSubject;
    // Collects all encoded words from the subject on, as a long subject is spread over several.
    // The opening "=?UTF-8?B?" has 10 characters, hence at + 10. With "=?UTF-8?B?YWI=?=" at 0, the
    // end is found at 14, the 4 characters from 10 are "YWI=", and they decode to "ab". Each word
    // is decoded by itself, since each may have its own padding.
    for (std::size_t at = headers.find("=?UTF-8?B?", subjectStart); at != std::string::npos;
         at = headers.find("=?UTF-8?B?", at)) {
        std::size_t end = headers.find("?=", at + 10);
        decodedSubject
            += QByteArray::fromBase64(QByteArray::fromStdString(headers.substr(at + 10, end - at - 10))).toStdString();
        at = end;
    }
    // On one line: the subject's line break is a blank.
    EXPECT_EQ(decodedSubject, "\u0647\u0647\u200c\u06b5\u0647\u200c \U0001F600 Bcc: evil@example.com");
    // The 4 skips the CR LF of the last header and the empty line after it.
    std::string encodedBody = draft.substr(headerEnd + 4);
    // Qt's decoder passes over characters outside the Base64 alphabet, so the line breaks that
    // wrap the encoded body do not matter. The decoded text has CR LF where the composer was given
    // a lone line feed.
    EXPECT_EQ(QByteArray::fromBase64(QByteArray::fromStdString(encodedBody)).toStdString(),
        "line one\r\nline two & \u0647\u0647\u200c");
}

TEST_F(ComposersFixture, DraftNumbersAtTheTopOfTheRangeNeitherOverflowNorTurnNegative)
{
    // A new draft takes the highest number plus one. 9223372036854775807 is the largest signed
    // 64-bit number, so the next one needs an unsigned type. 18446744073709551615 is the largest
    // unsigned one, and adding 1 would wrap to 0; the lowest free number is taken instead, which
    // is 2 because 1 is in use. Names whose number does not fit, or has a sign, do not count, so
    // those rows begin at 1.
    const struct {
        const char* name;
        std::vector<std::string> existing;
        std::string saved;
    } cases[] = {
        { "FormerSignedTop", { "draft-9223372036854775807.eml" }, "draft-9223372036854775808.eml" },
        { "TheTopGivesTheLowestFree", { "draft-18446744073709551615.eml", "draft-1.eml" }, "draft-2.eml" },
        { "BeyondTheRangeIsNotANumber", { "draft-99999999999999999999999.eml" }, "draft-1.eml" },
        { "SignIsNotANumber", { "draft--4.eml" }, "draft-1.eml" },
    };
    for (const auto& c : cases) {
        std::error_code ignored;
        // Each row needs a folder of its own making: a high number left by the row before would
        // decide the next name.
        fs::remove_all(draftsFolder(), ignored);
        fs::create_directories(draftsFolder());
        // Each file holds its own name, so the check at the end can tell that none was overwritten
        // or swapped.
        for (const std::string& name : c.existing)
            testing_support::writeBytes(draftsFolder() + "/" + name, name);
        auto mail = std::make_shared<kit::MailComposeViewController>();
        mail->setMailComposeDelegate(&recorder);
        mail->tapSave();
        ASSERT_EQ(recorder.finishes.back().result, static_cast<int>(kit::MailComposeResult::Saved)) << c.name;
        EXPECT_TRUE(fs::exists(draftsFolder() + "/" + c.saved)) << c.name;
        // One file more and no other: a temporary file left behind would be counted here.
        EXPECT_EQ(draftFiles().size(), c.existing.size() + 1) << c.name;
        for (const std::string& name : c.existing)
            EXPECT_EQ(testing_support::readBytes(draftsFolder() + "/" + name), name) << c.name;
    }
}

TEST_F(ComposersFixture, ADraftFollowsTheUmask)
{
    // Not the fixed 0600 of a temporary file: the umask's own 0644.
    auto mail = std::make_shared<kit::MailComposeViewController>();
    mail->setMailComposeDelegate(&recorder);
    {
        // The mask is 022 for the save only, whatever the test run was started with; 0666 without
        // these bits is 0644. The block ends its effect before the checks.
        testing_support::ScopedUmask umask(022);
        mail->tapSave();
    }
    ASSERT_EQ(draftFiles().size(), 1u);
    EXPECT_EQ(fs::status(draftFiles()[0]).permissions(),
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

TEST_F(ComposersFixture, SaveFailsWithAnErrorWhenTheDraftCannotBeWritten)
{
    // The drafts folder's place is taken by a file.
    fs::create_directories(testing_support::temporaryHome() + "/data/Ruverezu");
    {
        // With a file of that name in the way, the folder can neither be made nor written into.
        // This also holds for root, whom a folder's permissions would not stop.
        std::ofstream(draftsFolder()) << "not a folder";
    }
    auto mail = std::make_shared<kit::MailComposeViewController>();
    mail->setMailComposeDelegate(&recorder);
    mail->tapSave();
    ASSERT_EQ(recorder.finishes.size(), 1u);
    EXPECT_EQ(recorder.finishes[0].result, static_cast<int>(kit::MailComposeResult::Failed));
    ASSERT_TRUE(recorder.finishes[0].error);
    // A failed save has code 0 and a failed send code 1, so the app can tell them apart although
    // both have the result Failed.
    EXPECT_EQ(recorder.finishes[0].error->code(), 0);
    fs::remove(draftsFolder());
}

// Fills both composers in code, changes them in the open sheet, and checks that the getters and
// the link follow the last edit and not the first values.
TEST_F(ComposersFixture, TheUsersEditsReachTheLink)
{
    catchLinks();
    auto mail = std::make_shared<kit::MailComposeViewController>();
    mail->setMailComposeDelegate(&recorder);
    mail->setToRecipients({ "reports@ruverezu.org" });
    mail->setSubject("prefilled");
    mail->setMessageBody("prefilled body", false);
    present(mail);
    QWidget* sheet = mail->view()->widget();
    auto* subjectField = sheet->findChild<QLineEdit*>(QStringLiteral("subjectField"));
    auto* toField = sheet->findChild<QLineEdit*>(QStringLiteral("toField"));
    auto* bodyField = sheet->findChild<QPlainTextEdit*>(QStringLiteral("bodyField"));
    ASSERT_TRUE(subjectField && toField && bodyField);
    EXPECT_EQ(subjectField->text(), "prefilled");
    EXPECT_EQ(toField->text(), "reports@ruverezu.org");
    EXPECT_EQ(bodyField->toPlainText(), "prefilled body");

    // Each of these goes through the widget, as typing would; the getters are read next, with no
    // tap in between, so the composer may not wait for Send to take the fields over.
    subjectField->setText(QStringLiteral("typed & more"));
    toField->setText(QStringLiteral("reports@ruverezu.org, second@example.org"));
    bodyField->setPlainText(QStringLiteral("typed\nbody"));
    EXPECT_EQ(mail->subject(), "typed & more");
    EXPECT_EQ(mail->toRecipients(), (std::vector<std::string> { "reports@ruverezu.org", "second@example.org" }));
    // The body keeps its plain line feed while it is edited. CR LF appears only in the link, as
    // %0D%0A.
    EXPECT_EQ(mail->messageBody(), "typed\nbody");
    // The other way round: an edit made on the composer has to show in the field, and it replaces
    // what was typed there.
    mail->editSubject("through editSubject");
    EXPECT_EQ(subjectField->text(), "through editSubject");
    mail->tapSend();
    ASSERT_EQ(links().size(), 1u);
    // The '@' and the comma between the addresses stay raw, while a blank in a value is %20 and
    // not '+'.
    EXPECT_EQ(links()[0],
        "mailto:reports@ruverezu.org,second@example.org?subject=through%20editSubject&body=typed%0D%0Abody");

    auto message = std::make_shared<kit::MessageComposeViewController>();
    message->setMessageComposeDelegate(&recorder);
    message->setRecipients({ "07501234567" });
    message->setBody("prefilled");
    present(message);
    message->editBody("typed = here");
    auto* recipientsField = message->view()->widget()->findChild<QLineEdit*>(QStringLiteral("toField"));
    ASSERT_NE(recipientsField, nullptr);
    recipientsField->setText(QStringLiteral("07500000000"));
    EXPECT_EQ(message->recipients(), (std::vector<std::string> { "07500000000" }));
    message->tapSend();
    // The list was not emptied after the mail, so the text message's link is the second entry.
    ASSERT_EQ(links().size(), 2u);
    EXPECT_EQ(links()[1], "sms:07500000000?body=typed%20%3D%20here");
}

// The direction comes from the text of each field and not from the sheet as a whole: on one sheet
// the subject and body run right to left and the address left to right. No delegate is set, as
// nothing is tapped.
TEST_F(ComposersFixture, FieldsReadInTheDirectionOfTheirOwnText)
{
    auto mail = std::make_shared<kit::MailComposeViewController>();
    mail->setToRecipients({ "reports@ruverezu.org" });
    mail->setSubject("\u0632\u0627\u0631\u0627\u0648\u0647\u200c\u06cc: atom");
    mail->setMessageBody("\u062a\u0643\u0627\u06cc\u0647\u200c atom", false);
    present(mail);
    QWidget* sheet = mail->view()->widget();
    auto* subjectField = sheet->findChild<QLineEdit*>(QStringLiteral("subjectField"));
    auto* toField = sheet->findChild<QLineEdit*>(QStringLiteral("toField"));
    auto* bodyField = sheet->findChild<QPlainTextEdit*>(QStringLiteral("bodyField"));
    ASSERT_TRUE(subjectField && toField && bodyField);
    // The subject also holds the Latin word "atom"; the letters it begins with decide.
    EXPECT_EQ(subjectField->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(toField->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(bodyField->layoutDirection(), Qt::RightToLeft);
    // The text block has a direction of its own, apart from the widget's, and it is the one that
    // lays out the paragraph.
    EXPECT_EQ(bodyField->document()->firstBlock().textDirection(), Qt::RightToLeft);
    // An edit to English text turns the field round.
    subjectField->setText(QStringLiteral("atom: \u0632\u0627\u0631\u0627"));
    // Arabic letters follow later in this text, but it begins with Latin ones.
    EXPECT_EQ(subjectField->layoutDirection(), Qt::LeftToRight);
}

// The style is chosen from the device's idiom. A device that gives no idiom is treated like a
// phone, so the sheet fills the screen.
TEST_F(ComposersFixture, TheSheetIsAFormSheetOnATabletAndFullScreenOnAPhone)
{
    struct Case {
        const char* name;
        std::optional<kit::UserInterfaceIdiom> idiom;
        kit::ModalPresentationStyle style;
        kit::Rect frame;
    };
    // All rows use the default window of 1024 by 768. The tablet's sheet of 540 by 620 stands in
    // its middle: (1024 - 540) / 2 = 242 and (768 - 620) / 2 = 74.
    const Case cases[] = {
        { "Tablet", kit::UserInterfaceIdiom::Pad, kit::ModalPresentationStyle::FormSheet,
            kit::Rect::make(242, 74, 540, 620) },
        { "Phone", kit::UserInterfaceIdiom::Phone, kit::ModalPresentationStyle::FullScreen,
            kit::Rect::make(0, 0, 1024, 768) },
        { "DeviceThatDoesNotAnswer", std::nullopt, kit::ModalPresentationStyle::FullScreen,
            kit::Rect::make(0, 0, 1024, 768) },
    };
    for (const Case& c : cases) {
        // Set before the composers are made, so that they meet the row's idiom from the start;
        // TearDown puts the tablet back.
        kit::Device::currentDevice().setUserInterfaceIdiom(c.idiom);
        auto mail = std::make_shared<kit::MailComposeViewController>();
        auto message = std::make_shared<kit::MessageComposeViewController>();
        // Read before anything is presented: the composer has its style without the app setting
        // one.
        EXPECT_EQ(mail->modalPresentationStyle(), c.style) << c.name;
        EXPECT_EQ(message->modalPresentationStyle(), c.style) << c.name;
        present(mail);
        EXPECT_EQ(mail->view()->frame(), c.frame) << c.name;
    }
}

} // namespace
