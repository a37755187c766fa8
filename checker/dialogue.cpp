#include "checker/dialogue.h"

namespace thermocheck {

void run_dialogue(Console& console) { console.termination.stop_program(); }

}  // namespace thermocheck
