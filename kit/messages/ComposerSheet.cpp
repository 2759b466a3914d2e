/*
 * Builds the compose sheet from Qt widgets and returns plain pointers to them, with which the
 * caller can later change texts, mark fields and show a problem. Taps and edits come back through
 * the callbacks in the descriptions. Text that the program sets goes through setQuietly, which
 * raises a property on the widget while the setter runs; the change handlers read it and leave the
 * callback out. The problem line starts hidden, and showLine then decides by its text whether it
 * is seen.
 */
#include "kit/messages/ComposerSheet.h"

#include "kit/qt/BarButtonStyle.h"
#include "kit/qt/Convert.h"
#include "kit/qt/TextEditing.h"
#include "kit/qt/TitleLabel.h"
#include "kit/ui/Device.h"
#include "kit/ui/Font.h"
#include "kit/ui/ViewController.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kit::compose {
namespace {

// The platform's system red, for what keeps a message from going.
QColor problemColor()
{
    return QColor(255, 59, 48);
}

// Programmatic text changes are not the user's edits.
const char* const quietProperty = "kitComposeQuiet";

// The setter is a parameter because the two widget types name it differently. Its textChanged
// signal arrives before it returns, so the property has to be raised around the call and lowered
// only afterwards.
template<typename Widget>
void setQuietly(Widget* widget, const std::string& text, void (Widget::*setText)(const QString&))
{
    widget->setProperty(quietProperty, true);
    QString value = qt::toQString(text);
    (widget->*setText)(value);
    qt::followTextDirection(widget, value);
    widget->setProperty(quietProperty, false);
}

QPushButton* makeButton(QWidget* parent, const ButtonDescription& description, bool bold)
{
    auto* button = new QPushButton(qt::toQString(description.title), parent);
    button->setObjectName(qt::toQString(description.objectName));
    qt::styleBarButton(button, bold);
    // The callback is copied, so the description need not outlive this call. It must hold a
    // function, as it is called without a check.
    auto tapped = description.tapped;
    // The tap runs once the click is over: the delegate may close the sheet and so delete this button.
    QObject::connect(button, &QPushButton::clicked, button, [tapped] {
        // The application object is the receiver because a queued call to the button would be
        // discarded together with the button.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [tapped] { tapped(); }, Qt::QueuedConnection);
    });
    return button;
}

} // namespace

ModalPresentationStyle sheetPresentationStyle()
{
    return Device::currentDevice().userInterfaceIdiom() == UserInterfaceIdiom::Pad ? ModalPresentationStyle::FormSheet
                                                                                   : ModalPresentationStyle::FullScreen;
}

// sheet.root belongs to parent and owns the other widgets, so the returned pointers end with it.
// Empty changed or bodyChanged callbacks are allowed and skipped.
Sheet buildSheet(QWidget* parent, const std::string& title, const ButtonDescription& cancel,
    const std::vector<ButtonDescription>& buttons, std::vector<FieldDescription> fields, const std::string& bodyText,
    std::function<void(const std::string&)> bodyChanged)
{
    Sheet sheet;
    sheet.root = new QWidget(parent);
    sheet.root->setObjectName(QStringLiteral("composeSheet"));
    sheet.root->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(sheet.root);
    column->setContentsMargins(12, 8, 12, 12);
    column->setSpacing(6);

    auto* bar = new QHBoxLayout;
    sheet.cancel = makeButton(sheet.root, cancel, false);
    bar->addWidget(sheet.cancel);
    auto* heading = new qt::TitleLabel(qt::toQString(title), sheet.root);
    heading->setObjectName(QStringLiteral("composeTitle"));
    heading->setFont(qt::toQFont(*Font::boldSystemFontOfSize(17)));
    bar->addWidget(heading, 1);
    for (const auto& description : buttons) {
        sheet.buttons.push_back(makeButton(sheet.root, description, &description == &buttons.back()));
        bar->addWidget(sheet.buttons.back());
    }
    column->addLayout(bar);

    // The fields line up in one column beside their labels, whatever the labels' widths. As on the platform's
    // composers, a row is its grey label and a frameless field over one hairline that runs the sheet's width.
    auto* grid = new QGridLayout;
    // Label and field each draw their own piece of the bottom border with the same padding. Any
    // horizontal spacing would show as a gap in the line between them.
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(0);
    const QString hairline = QStringLiteral("border: none; border-bottom: 1px solid #c8c7cc; padding: 6px 4px;");
    int row = 0;
    for (auto& description : fields) {
        auto* label = new QLabel(qt::toQString(description.label), sheet.root);
        label->setObjectName(qt::toQString(description.objectName + "Label"));
        label->setTextFormat(Qt::PlainText);
        label->setStyleSheet(QStringLiteral("QLabel { %1 color: #8e8e93; }").arg(hairline));
        grid->addWidget(label, row, 0);
        auto* field = new QLineEdit(sheet.root);
        field->setObjectName(qt::toQString(description.objectName));
        field->setFrame(false);
        field->setStyleSheet(QStringLiteral("QLineEdit { %1 background: transparent; }").arg(hairline));
        setFieldText(field, description.text);
        // fields is taken by value, so the callback can be moved out; the handler keeps its own
        // copy for as long as the field lives.
        auto changed = std::move(description.changed);
        QObject::connect(field, &QLineEdit::textChanged, field, [field, changed](const QString& text) {
            qt::followTextDirection(field, text);
            if (!field->property(quietProperty).toBool() && changed)
                changed(qt::toStdString(text));
        });
        // The label has already used this row, so the row number may only go up here, with the
        // second of the two cells.
        grid->addWidget(field, row++, 1);
        sheet.fields.push_back(field);
    }
    grid->setColumnStretch(1, 1);
    column->addLayout(grid);

    sheet.problem = problemLine(sheet.root, "problemLabel");
    column->addWidget(sheet.problem);

    sheet.body = new QPlainTextEdit(sheet.root);
    sheet.body->setObjectName(QStringLiteral("bodyField"));
    sheet.body->setFrameShape(QFrame::NoFrame);
    setBodyText(sheet.body, bodyText);
    QPlainTextEdit* body = sheet.body;
    QObject::connect(body, &QPlainTextEdit::textChanged, body, [body, bodyChanged] {
        // The direction follows programmatic changes too; only the report to the caller depends on
        // the property.
        QString text = body->toPlainText();
        qt::followTextDirection(body, text);
        if (!body->property(quietProperty).toBool() && bodyChanged)
            bodyChanged(qt::toStdString(text));
    });
    column->addWidget(sheet.body, 1);
    return sheet;
}

// rootWidget becomes the parent of sheet.root through the layout, and must not have a layout of
// its own yet.
void fillView(QWidget* rootWidget, const Sheet& sheet)
{
    auto* layout = new QVBoxLayout(rootWidget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(sheet.root);
}

// A field that was never marked has no "invalid" property, which reads as false, so clearing it
// returns at once and leaves its palette alone.
void markInvalid(QLineEdit* field, bool invalid)
{
    if (field->property("invalid").toBool() == invalid)
        return;
    field->setProperty("invalid", invalid);
    QPalette palette = field->palette();
    // Clearing the mark takes the text colour from the application's palette for this field; a
    // colour set on the field earlier does not come back.
    palette.setColor(QPalette::Text, invalid ? problemColor() : QApplication::palette(field).color(QPalette::Text));
    field->setPalette(palette);
}

void showProblem(const Sheet& sheet, const std::string& text)
{
    showLine(sheet.problem, text);
}

QLabel* problemLine(QWidget* parent, const char* objectName)
{
    auto* line = new QLabel(parent);
    line->setObjectName(QString::fromLatin1(objectName));
    line->setTextFormat(Qt::PlainText);
    line->setWordWrap(true);
    // name() gives the colour as hexadecimal text, so 255, 59, 48 becomes "color: #ff3b30;".
    line->setStyleSheet(QStringLiteral("color: %1;").arg(problemColor().name()));
    // Hidden explicitly, so that it stays out of sight when the parent is shown, and takes no room
    // in the layout.
    line->hide();
    return line;
}

void showLine(QLabel* line, const std::string& text)
{
    // A Sheet's problem pointer is null until buildSheet fills it; showProblem passes it on
    // unchecked, so the check is made here.
    if (!line)
        return;
    line->setText(qt::toQString(text));
    line->setVisible(!text.empty());
}

void setFieldText(QLineEdit* field, const std::string& text)
{
    setQuietly(field, text, &QLineEdit::setText);
}

void setBodyText(QPlainTextEdit* body, const std::string& text)
{
    setQuietly(body, text, &QPlainTextEdit::setPlainText);
}

} // namespace kit::compose
