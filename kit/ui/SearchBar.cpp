#include "kit/ui/SearchBar.h"

namespace kit {

SearchBar::Appearance& SearchBar::appearance()
{
    static Appearance proxy;
    return proxy;
}

SearchBar::SearchBar() = default;

} // namespace kit
