#include "numbers/real_conversion.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

#include "numbers/real_conversion_cases.h"

namespace thermocheck {
namespace {

static_assert(0x1.16c2p-133F == 71362.0F * 0x1p-149F);
static_assert(std::bit_cast<std::uint32_t>(0x1.056e1p+80F) == 0x6782B708);
static_assert(std::bit_cast<std::uint32_t>(0x1.2ced32p+126F) == 0x7E967699);
static_assert(std::bit_cast<std::uint32_t>(0x1.75201p-70F) == 0x1CBA9008);

// Every notation, zeros, the syntax errors, the length limit, the single range at both ends,
// rounding and the digits dropped after the eighteenth: the value bit for bit, or the error.
// Each text is read from a buffer in which a digit follows it, as the input's buffer may hold
// the rest of a repeat count there: the conversion looks at nothing past its text.
TEST(ConvertReal, WorkedTexts) {
  for (const testing::WorkedText& worked : testing::worked_texts()) {
    SCOPED_TRACE("text «" + worked.text + "»");
    const std::string buffer = worked.text + "7";
    const RealConversion result = convert_real(std::string_view(buffer.data(), worked.text.size()));
    EXPECT_EQ(result.error, worked.error);
    if (worked.error != 0) continue;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(result.value),
              std::bit_cast<std::uint32_t>(worked.value))
        << std::hexfloat << result.value << " instead of " << worked.value;
  }
}

}  // namespace
}  // namespace thermocheck
