#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/ui/Color.h"
#include "kit/ui/Control.h"

namespace kit {

class Font;

// A button with a title; a tap (or a click) sends "touchUpInside".
class Button : public Control {
public:
    Button();
    explicit Button(const Rect& frame);

    const std::string& title() const { return m_title; }
    void setTitle(const std::string& title);
    // Without a colour of its own the title takes the tint colour, as the platform's system button does.
    std::optional<Color> titleColor() const { return m_titleColor; }
    void setTitleColor(std::optional<Color> color);
    // Never null: the system font of 15 points unless given another.
    std::shared_ptr<Font> font() const { return m_font; }
    void setFont(std::shared_ptr<Font> font);

    // User action: a tap inside the button.
    void tap();

protected:
    void applyStyle() override;

private:
    void refresh();

    std::string m_title;
    std::optional<Color> m_titleColor;
    std::shared_ptr<Font> m_font;
};

} // namespace kit
