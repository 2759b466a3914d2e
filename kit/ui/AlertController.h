#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/foundation/Object.h"
#include "kit/ui/ViewController.h"

namespace kit {

// The platform's alert styles and action styles.
enum class AlertControllerStyle : int { ActionSheet = 0, Alert = 1 };
enum class AlertActionStyle : int { Default = 0, Cancel = 1, Destructive = 2 };

// One button of an alert; its handler runs after the alert has closed.
class AlertAction : public Object {
public:
    using Handler = std::function<void(AlertAction& action)>;

    static std::shared_ptr<AlertAction> actionWithTitle(std::optional<std::string> title, AlertActionStyle style,
        Handler handler = {});

    const std::optional<std::string>& title() const { return m_title; }
    AlertActionStyle style() const { return m_style; }
    bool hasHandler() const { return static_cast<bool>(m_handler); }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

    // kit-internal: runs the handler.
    void run();

    AlertAction(std::optional<std::string> title, AlertActionStyle style, Handler handler);

private:
    std::optional<std::string> m_title;
    AlertActionStyle m_style;
    Handler m_handler;
    bool m_enabled = true;
};

// An alert: a title and a message (either may be absent) and its actions in the order they were added,
// shown as a sheet over the presenting screen, which stays visible behind a dimmed layer. Choosing an action
// closes the alert, then runs the action's handler. No nested event loop: the app goes on at once.
class AlertController : public ViewController {
public:
    static std::shared_ptr<AlertController> alertControllerWithTitle(std::optional<std::string> title,
        std::optional<std::string> message, AlertControllerStyle preferredStyle);

    AlertController();
    ~AlertController() override;

    const std::optional<std::string>& alertTitle() const { return m_alertTitle; }
    const std::optional<std::string>& message() const { return m_message; }
    AlertControllerStyle preferredStyle() const { return m_preferredStyle; }
    void addAction(std::shared_ptr<AlertAction> action);
    const std::vector<std::shared_ptr<AlertAction>>& actions() const { return m_actions; }

    // User action: chooses the action with that title (the first, if several have it); false when there is none
    // or it is disabled.
    bool tapActionWithTitle(const std::string& title);
    bool tapActionAtIndex(std::size_t index);

    void loadView() override;
    void viewDidLayoutSubviews() override;

private:
    void choose(const std::shared_ptr<AlertAction>& action);
    std::optional<std::string> m_alertTitle;
    std::optional<std::string> m_message;
    AlertControllerStyle m_preferredStyle = AlertControllerStyle::Alert;
    std::vector<std::shared_ptr<AlertAction>> m_actions;
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

} // namespace kit
