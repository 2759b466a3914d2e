#pragma once

#include <optional>

#include "kit/ui/Color.h"
#include "kit/ui/View.h"

namespace kit {

// A search field with its bar.
class SearchBar : public View {
public:
    struct Appearance {
        std::optional<Color> tintColor;
        std::optional<Color> barTintColor;
        void setTintColor(std::optional<Color> color) { tintColor = color; }
        void setBarTintColor(std::optional<Color> color) { barTintColor = color; }
    };
    static Appearance& appearance();

    SearchBar();
};

} // namespace kit
