/*
 * Builds the UTF-8 wrapper for either encoding, then hands out that wrapper for utf8 and the bare
 * platform device otherwise.
 */
#include "device/platform_console.h"

#include "device/platform_device.h"

namespace thermocheck {

PlatformConsole::PlatformConsole(TextEncoding encoding)
    : translated_(platform_device(), utf8_translated_streams(platform_device())),
      chosen_(encoding == TextEncoding::utf8 ? static_cast<ConsoleDevice&>(translated_)
                                             : platform_device()) {}

}  // namespace thermocheck
