#pragma once

#include "device/console_device.h"
#include "device/utf8_device.h"

namespace thermocheck {

/// How the dialogue's characters travel on standard input and standard output.
enum class TextEncoding {
  cp866,  ///< one CP866 byte a character, untranslated
  utf8,   ///< each character in UTF-8
};

/// The console of the running process, speaking `encoding`: the platform's own device, or that
/// device behind the UTF-8 translation. It lives in main's frame, so start-up runs no guarded
/// initialisation.
class PlatformConsole {
 public:
  explicit PlatformConsole(TextEncoding encoding);

  ConsoleDevice& device() { return chosen_; }

 private:
  Utf8ConsoleDevice translated_;
  ConsoleDevice& chosen_;
};

}  // namespace thermocheck
