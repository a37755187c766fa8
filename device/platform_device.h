#pragma once

#include "device/console_device.h"
#include "device/utf8_device.h"

namespace thermocheck {

// What each platform's device file gives the platform console; the build links exactly one.

/// The platform's own console device, one object for the process.
ConsoleDevice& platform_device();

/// The streams that need the UTF-8 translation when the dialogue speaks UTF-8.
Utf8Streams utf8_translated_streams(ConsoleDevice& platform);

}  // namespace thermocheck
