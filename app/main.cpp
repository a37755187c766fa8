#include "checker/dialogue.h"
#include "console/posix_device.h"
#include "console/startup.h"

int main() {
  thermocheck::PosixConsoleDevice device;
  thermocheck::run_console_program(device, thermocheck::run_dialogue);
}
