/*
 * Shows a dimmed layer with a box of title, message and one button per action, and runs the chosen
 * action's handler. Button clicks and choices by title both go through tapActionAtIndex, which
 * checks the action, and then choose, which closes the alert before the handler runs. loadView
 * builds the buttons from the actions added by then, and each button knows its action only by
 * index, so the order of m_actions must not change afterwards.
 */
#include "kit/ui/AlertController.h"

#include "kit/qt/Convert.h"
#include "kit/ui/Font.h"
#include "kit/ui/View.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kit {
namespace {

constexpr double boxWidth = 270;
const Color dimColor = { 0, 0, 0, 0.4 };
// 59.0 keeps the division out of integers, where 59 / 255 would be 0.
const Color destructiveColor = { 1, 59.0 / 255, 48.0 / 255, 1 };

} // namespace

std::shared_ptr<AlertAction> AlertAction::actionWithTitle(std::optional<std::string> title, AlertActionStyle style,
    Handler handler)
{
    return std::make_shared<AlertAction>(std::move(title), style, std::move(handler));
}

AlertAction::AlertAction(std::optional<std::string> title, AlertActionStyle style, Handler handler)
    : m_title(std::move(title))
    , m_style(style)
    , m_handler(std::move(handler))
{
}

// An action with a handler must be owned by a shared_ptr, as actionWithTitle makes it, or
// shared_from_this has nothing to share. Without a handler the call does nothing.
void AlertAction::run()
{
    if (m_handler) {
        Handler handler = m_handler; // the handler may drop the last reference to this action
        auto keep = std::static_pointer_cast<AlertAction>(shared_from_this());
        handler(*this);
    }
}

// The box in the middle of the dimmed layer: its Qt widgets.
struct AlertController::Parts {
    QFrame* box = nullptr;
    // Stays null after loadView when the alert has no title; message likewise.
    QLabel* title = nullptr;
    QLabel* message = nullptr;
    QWidget* buttons = nullptr;
};

std::shared_ptr<AlertController> AlertController::alertControllerWithTitle(std::optional<std::string> title,
    std::optional<std::string> message, AlertControllerStyle preferredStyle)
{
    auto alert = std::make_shared<AlertController>();
    alert->m_alertTitle = std::move(title);
    alert->m_message = std::move(message);
    alert->m_preferredStyle = preferredStyle;
    return alert;
}

AlertController::AlertController()
    : m_parts(std::make_unique<Parts>())
{
    setModalPresentationStyle(ModalPresentationStyle::OverFullScreen);
}

AlertController::~AlertController() = default;

void AlertController::addAction(std::shared_ptr<AlertAction> action)
{
    // Null is dropped here, so the loops over m_actions needn't test for it.
    if (!action)
        return;
    m_actions.push_back(std::move(action));
}

bool AlertController::tapActionWithTitle(const std::string& title)
{
    for (std::size_t i = 0; i < m_actions.size(); ++i) {
        // The first match decides: if it is disabled the call fails, even when a later action has
        // the same title. An action without a title matches nothing, not even an empty string.
        if (m_actions[i]->title() == title)
            return tapActionAtIndex(i);
    }
    return false;
}

bool AlertController::tapActionAtIndex(std::size_t index)
{
    // A button takes over its action's enabled state once, in loadView; this test reads the
    // current one and also covers calls made without a button.
    if (index >= m_actions.size() || !m_actions[index]->isEnabled())
        return false;
    choose(m_actions[index]);
    return true;
}

void AlertController::choose(const std::shared_ptr<AlertAction>& action)
{
    // The alert closes first; then the handler runs, with the alert and the action kept alive meanwhile.
    auto keepAlert = sharedFromThis();
    // The parameter may refer to an element of m_actions, and a handler that adds an action could
    // move the elements; the copy doesn't depend on them.
    auto keepAction = action;
    dismissViewControllerAnimated(true);
    keepAction->run();
}

void AlertController::loadView()
{
    ViewController::loadView();
    view()->setBackgroundColor(dimColor);
    QWidget* layer = view()->widget();

    m_parts->box = new QFrame(layer);
    m_parts->box->setObjectName(QStringLiteral("alertBox"));
    m_parts->box->setStyleSheet(
        QStringLiteral("#alertBox { background: rgba(248, 248, 248, 245); border-radius: 13px; }"));
    auto* column = new QVBoxLayout(m_parts->box);
    column->setContentsMargins(16, 18, 16, 0);
    column->setSpacing(6);

    // Tests for absence, not emptiness: an empty title still gets a label.
    auto addText = [&](const std::optional<std::string>& text, bool bold) -> QLabel* {
        if (!text)
            return nullptr;
        auto* label = new QLabel(qt::toQString(*text), m_parts->box);
        // Without PlainText a QLabel guesses the format and could render the app's text as markup.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignHCenter);
        label->setFont(qt::toQFont(*(bold ? Font::boldSystemFontOfSize(17) : Font::systemFontOfSize(13))));
        column->addWidget(label);
        return label;
    };
    m_parts->title = addText(m_alertTitle, true);
    m_parts->message = addText(m_message, false);

    // Two actions sit side by side, more stack up, as on the platform.
    m_parts->buttons = new QWidget(m_parts->box);
    // A single action goes in the column too. The casts give both branches one type, which the
    // conditional operator needs.
    QBoxLayout* row = m_actions.size() == 2 ? static_cast<QBoxLayout*>(new QHBoxLayout(m_parts->buttons))
                                            : static_cast<QBoxLayout*>(new QVBoxLayout(m_parts->buttons));
    // With buttons the 12 goes above them, to part them from the text; without any it goes below,
    // where the box has no margin of its own.
    row->setContentsMargins(0, m_actions.empty() ? 0 : 12, 0, m_actions.empty() ? 12 : 0);
    row->setSpacing(0);
    for (std::size_t i = 0; i < m_actions.size(); ++i) {
        const auto& action = m_actions[i];
        auto* button = new QPushButton(qt::toQString(action->title().value_or("")), m_parts->buttons);
        button->setFlat(true);
        button->setMinimumHeight(44);
        button->setEnabled(action->isEnabled());
        QFont font = qt::toQFont(*(action->style() == AlertActionStyle::Cancel ? Font::boldSystemFontOfSize(17)
                                                                               : Font::systemFontOfSize(17)));
        button->setFont(font);
        QColor colour = qt::toQColor(action->style() == AlertActionStyle::Destructive ? destructiveColor
                                                                                      : Color::systemBlueColor());
        button->setStyleSheet(QStringLiteral("QPushButton { border: none; border-top: 1px solid #d0d0d4; color: %1; }")
                                  .arg(colour.name()));
        // The index is captured by value, and since addAction only appends, it still names the
        // same action at the click.
        std::weak_ptr<Object> weakSelf = weak_from_this();
        QObject::connect(button, &QPushButton::clicked, [this, weakSelf, i] {
            if (weakSelf.lock())
                tapActionAtIndex(i);
        });
        row->addWidget(button);
    }
    column->addWidget(m_parts->buttons);
    viewDidLayoutSubviews();
}

void AlertController::viewDidLayoutSubviews()
{
    if (!m_parts->box || !isViewLoaded())
        return;
    Rect bounds = view()->bounds();
    QSize hint = m_parts->box->sizeHint();
    int width = qRound(boxWidth);
    // Wrapped labels need the height for this exact width, which the size hint doesn't go by;
    // where nothing wraps, heightForWidth gives -1 and the hint wins.
    int height = std::max(hint.height(), m_parts->box->heightForWidth(width));
    // In a view of 390 by 844 a box 144 high lands at x = (390 - 270) / 2 = 60 and y = (844 - 144)
    // / 2 = 350.
    m_parts->box->setGeometry(qRound((bounds.width() - width) / 2), qRound((bounds.height() - height) / 2), width,
        height);
}

} // namespace kit
