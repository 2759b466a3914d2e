#include "glossary/DeviceFamily.h"

#include "kit/ui/Device.h"

DeviceFamily currentDeviceFamily()
{
    const kit::Device& device = kit::Device::currentDevice();
    if (!device.respondsToUserInterfaceIdiom())
        return DeviceFamily::Phone;
    switch (device.userInterfaceIdiom()) {
    case kit::UserInterfaceIdiom::Pad:
        return DeviceFamily::Tablet;
    case kit::UserInterfaceIdiom::Phone:
        return DeviceFamily::Phone;
    default:
        return DeviceFamily::Other;
    }
}
