/*
 * Hands out one process-wide device, constructed on the first call.
 */
#include "kit/ui/Device.h"

namespace kit {

Device& Device::currentDevice()
{
    static Device device;
    return device;
}

} // namespace kit
