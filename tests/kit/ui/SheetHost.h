#pragma once

// A window whose screen presents kit's sheets, as the app's screens do; for the tests that look at a sheet
// as drawn.

#include "kit/ui/View.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/Window.h"
#include "tests/support/TestEnvironment.h"

#include <QWidget>

#include <memory>

namespace testing_support {

struct SheetHost {
    std::unique_ptr<kit::Window> window;

    // Presents the sheet from a screen in a new window of the size and answers the sheet's widget.
    QWidget* present(const std::shared_ptr<kit::ViewController>& sheet, kit::Size size = { 375, 667 })
    {
        auto presenter = std::make_shared<kit::ViewController>();
        window = std::make_unique<kit::Window>(kit::Rect { {}, size });
        window->setRootViewController(presenter);
        window->makeKeyAndVisible();
        presenter->presentViewController(sheet, false);
        pumpEvents();
        return sheet->view()->widget();
    }
};

} // namespace testing_support
