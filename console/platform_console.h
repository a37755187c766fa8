#pragma once

#include "console/device.h"

namespace thermocheck {

/// How the dialogue's characters travel on standard input and standard output.
enum class TextEncoding {
  cp866,  ///< one CP866 byte a character, untranslated
  utf8,   ///< each character in UTF-8
};

/// The console of the running process on the platform this program is built for, speaking
/// `encoding`. Each build links exactly one implementation, in its platform's device file.
ConsoleDevice& platform_console(TextEncoding encoding);

}  // namespace thermocheck
