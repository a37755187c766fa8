#include "console/console_session.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <optional>

#include "device/console_device_fake.h"

namespace thermocheck {
namespace {

using testing::ConsoleDeviceFake;

/// The rounding the last dialogue ran under.
int rounding_seen = -1;

void dialogue_that_returns(ConsoleSession& session) {
  rounding_seen = std::fegetround();
  session.output().write_message(" open");
}

TEST(RunConsoleProgramTest, ADialogueThatReturnsEndsInTheNormalStop) {
  ConsoleDeviceFake console;
  std::fesetround(FE_DOWNWARD);
  const std::optional<int> status =
      testing::exit_status_of([&] { run_console_program(console, dialogue_that_returns); });
  EXPECT_EQ(rounding_seen, FE_TONEAREST) << "the dialogue ran before the start-up";
  EXPECT_EQ(status, 0);
  // The message's line end, the stop text and the closing step's line end.
  EXPECT_EQ(console.written(Stream::output), " open\r\nStop - Program terminated.\r\n\r\n");
  EXPECT_EQ(console.written(Stream::error), "");
}

}  // namespace
}  // namespace thermocheck
