// Feeds arbitrary bytes to the property-list reader. Whatever it reads must also copy and free cleanly
// (equality is not checked: a real may be NaN); anything it refuses must come with a reason.
#include "kit/foundation/PropertyList.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    kit::PlistReadResult read = kit::readPropertyList(bytes);
    if (!read.value) {
        if (read.error.message.empty())
            std::abort();
        return 0;
    }
    kit::PlistValue copy = *read.value;
    read.value.reset();
    if (copy.type() > kit::PlistValue::Type::Dictionary)
        std::abort();
    return 0;
}
