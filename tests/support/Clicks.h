#pragma once

// Clicks on drawn buttons, found as a user finds them: shown, enabled, by their text or their name.
#include "kit/ui/View.h"
#include "kit/ui/ViewController.h"
#include "tests/support/TestEnvironment.h"

#include <QAbstractButton>
#include <QString>
#include <QTest>
#include <QWidget>

#include <string>

namespace testing_support {

// The visible, enabled button inside the widget with that text, accessible name or object name; none when
// there is no such button.
inline QAbstractButton* findButton(QWidget* scope, const QString& name)
{
    for (QAbstractButton* button : scope->findChildren<QAbstractButton*>()) {
        if (button->isVisible() && button->isEnabled()
            && (button->text() == name || button->accessibleName() == name || button->objectName() == name))
            return button;
    }
    return nullptr;
}

// A click on that button once pending events are handled; false when there is none.
inline bool clickButton(QWidget* scope, const QString& name)
{
    pumpEvents();
    QAbstractButton* button = findButton(scope, name);
    if (button)
        QTest::mouseClick(button, Qt::LeftButton);
    return button != nullptr;
}

// A click on that button of a shown screen (an alert's by its title, a sheet's by its name).
inline bool clickButton(kit::ViewController& screen, const std::string& name)
{
    return clickButton(screen.view()->widget(), QString::fromStdString(name));
}

} // namespace testing_support
