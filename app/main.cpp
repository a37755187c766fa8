#include "checker/dialogue.h"
#include "console/platform_console.h"
#include "console/startup.h"

int main() {
  thermocheck::run_console_program(thermocheck::platform_console(thermocheck::TextEncoding::cp866),
                                   thermocheck::run_dialogue);
}
