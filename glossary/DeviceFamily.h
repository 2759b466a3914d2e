#pragma once

// The device-family test of the definition screen and the mistake reports: tablet, phone, or another
// family. A device that does not answer the idiom question counts as a phone.
enum class DeviceFamily { Tablet, Phone, Other };

DeviceFamily currentDeviceFamily();
