#pragma once

#include <memory>

#include "kit/ui/View.h"

namespace kit {

// kit-internal: what lies behind a form sheet that is smaller than the window. It fills the window under
// the sheet, dims everything behind the sheet, draws the sheet's edge and shadow, and takes every click and key
// meant for a view behind it until it goes (when the sheet is dismissed). Views stacked above it (the sheet,
// and what is presented over the sheet) stay live.
class SheetBackdrop : public View {
public:
    SheetBackdrop(const Rect& frame, const View& sheet);
    ~SheetBackdrop() override;

private:
    class Widget;
    struct InputGuard;
    std::unique_ptr<InputGuard> m_guard;
};

// kit-internal: moves the keyboard focus out of the views a newly presented view covers, so that keys
// no longer reach them.
void takeKeyboardFocusFrom(const View& presented);

} // namespace kit
