// The answer key held against a second transcription of the book, made in another form: the
// three answer lists and the no-answer list as the book prints them, parsed here with strtof
// (the nearest single-precision value, ties to even, is how the key holds every decimal).

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "checker/answer_key.h"

namespace thermocheck {
namespace {

// "problem: value; ..." with one, two or three values per problem.
constexpr std::string_view kOneAnswer =
    "1: 131.4; 3: 40; 4: 18.67; 5: 8; 6: 31.8; 11: 49; 12: 9; 13: 0.468; 15: 3.36; 18: 32.7; "
    "20: 35.5; 22: 29; 27: 11.2; 28: 62; 29: 56; 31: 2; 39: 152; 40: 258.3; 41: 112.4; 44: 65; "
    "48: 52; 50: 9; 51: 199.8; 58: 79; 59: 89.6; 60: 16; 121: 353.9; 122: 35817; 123: 0.332; "
    "124: 58691; 125: 8.92; 126: 41.2; 127: 0.777; 128: 156112; 129: 29510000; 130: 5824; "
    "131: 44690; 132: 1175; 133: 142.9; 134: 7217; 135: -125.3; 136: 13.3; 139: 27972; "
    "140: 163.3; 142: 782; 144: 4580; 145: 22097; 147: 664.7; 149: 174.3; 151: 24732; "
    "152: 2304; 153: 672564; 154: 29.9; 155: 285.8; 156: 1970; 157: 234869; 158: 4522; "
    "159: 583; 160: 1002.5; 163: 96.7; 164: 775; 165: 1637; 166: 369; 168: 295.6; 169: 3640; "
    "170: 229; 172: 3310; 173: 475; 174: 26; 175: 199; 176: 229; 177: 38.4; 178: 4.29; "
    "179: 0.25; 180: 316.3; 181: -22.3; 182: -395.2; 183: -601; 184: 230; 185: -1550; "
    "186: -393.5; 187: -100.5; 188: -165.6; 189: -393.5; 190: -173; 191: -110.5; 192: -21; "
    "193: -1144.3; 194: -110.5; 195: -601; 196: -205; 197: -46.2; 198: -62.7; 199: 26; "
    "200: -62.7; 201: -393.5; 202: -826.8; 203: 52.4; 204: 23; 205: -1113; 206: -96; "
    "207: 94.3; 208: -148; 209: -455; 210: -290; 211: -238.7; 212: -94.5; 213: -1387; "
    "214: 226.2; 215: 242; 216: -78.7; 217: -1272; 218: -430; 219: -168.6; 220: -3093; "
    "221: 227.4; 222: 125; 226: 9.56; 227: -24667; 228: 120; 230: 98.15; 231: 118.7; "
    "232: 632.6; 233: 833; 234: -264.6; 235: 168; 236: -2691; 240: 284.5; 241: -61637; "
    "242: 115; 254: 1106; 260: 692; 267: 965; 271: 11521; 272: 2290; 273: 14016; 274: 647; "
    "292: 4565; 295: 692; 298: 57803; 309: -29.1; 310: -2029; 312: -872; 313: 10.7; "
    "314: -355.2; 316: 440; 318: 9.42; 319: -444; 320: 14.6; 321: -1204; 322: -22.4; "
    "324: -521.4; 326: 11.2; 327: 5267; 330: 1594; 333: 472";
constexpr std::string_view kTwoQuestions =
    "7: 13.07, 0.4; 8: 7, 0.533; 10: 87, 63.2; 17: 4.49, 31.7; 21: 57.8, 65.8; 23: 20, 12; "
    "24: 20, 40; 25: 32, 9.02; 26: 24.2, 2.92; 30: 68.7, 137.4; 32: 9, 6.72; 33: 17.3, 0.316; "
    "34: 31.8, 2.82; 35: 16, 124; 43: 36.5, 58.5; 45: 28, 18.7; 49: 9.46, 0.53; 57: 17.3, 52; "
    "138: 78.4, 274.6; 143: 11762, 1350; 148: 851900, 4260; 150: 31.4, 1.23; 161: 5751, 840; "
    "162: 912400, 1187000; 167: 181000, 127000; 171: 1181, 8661; 223: 31250, 36610; "
    "224: 583.3, 385; 225: 325.7, 121.5; 229: 12210, 3333; 237: 2627, 2891; 239: -141.6, 229; "
    "243: -5099, -4483";
constexpr std::string_view kThreeQuestions =
    "9: 32.7, 65.4, 2.06; 37: 12, 20, 0.6; 46: 31.8, 39.8, 3; 54: 20, 28, 40; "
    "244: -86.3, -48.6, 167.3; 245: -41.4, 74.4, 120.3";
// Single problems and ranges "a to b", both ends included.
constexpr std::string_view kNoAnswer =
    "2, 14, 16, 19, 36, 38, 42, 47, 52, 53, 55, 56, 61 to 120, 137, 141, 146, 238, 246 to 253, "
    "255 to 259, 261 to 266, 268 to 270, 275 to 291, 293, 294, 296, 297, 299 to 308, 311, 315, "
    "317, 323, 325, 328, 329, 331, 332, 334 to 336";

static_assert(kProblemCount == 336);

struct BookRow {
  std::int32_t answer_count = 0;
  std::vector<float> values;
  int times_named = 0;
};

/// The book as the four lists say, rows 1..336 (row 0 unused).
struct Book {
  std::array<BookRow, 337> rows{};
  std::array<int, 4> problems_per_count{};
  std::string errors;

  void name(long problem, std::int32_t answer_count, std::vector<float> values) {
    if (problem < 1 || problem > 336) {
      errors += " problem " + std::to_string(problem) + " is outside the book;";
      return;
    }
    BookRow& row = rows[static_cast<std::size_t>(problem)];
    row.answer_count = answer_count;
    row.values = std::move(values);
    ++row.times_named;
    ++problems_per_count[static_cast<std::size_t>(answer_count)];
  }
};

/// Reads "n: v, v; n: v, v; ..." in which every problem has `answer_count` values.
void read_answer_list(std::string_view list, std::int32_t answer_count, Book& book) {
  const std::string text(list);
  const char* cursor = text.c_str();
  while (*cursor != '\0') {
    char* end = nullptr;
    const long problem = std::strtol(cursor, &end, 10);
    if (end == cursor || *end != ':') {
      book.errors += " bad entry at \"" + std::string(cursor).substr(0, 20) + "\";";
      return;
    }
    std::vector<float> values;
    for (cursor = end + 1;;) {
      const float value = std::strtof(cursor, &end);
      if (end == cursor) {
        book.errors += " bad value for problem " + std::to_string(problem) + ";";
        return;
      }
      values.push_back(value);
      cursor = end;
      if (*cursor != ',') break;
      ++cursor;
    }
    if (values.size() != static_cast<std::size_t>(answer_count))
      book.errors += " problem " + std::to_string(problem) + " has the wrong number of values;";
    book.name(problem, answer_count, std::move(values));
    if (*cursor == ';') ++cursor;
    while (*cursor == ' ') ++cursor;
  }
}

/// Reads "a, b, c to d, ..." where "c to d" names every problem from c to d.
void read_no_answer_list(std::string_view list, Book& book) {
  const std::string text(list);
  const char* cursor = text.c_str();
  while (*cursor != '\0') {
    char* end = nullptr;
    const long first = std::strtol(cursor, &end, 10);
    if (end == cursor) {
      book.errors += " bad entry at \"" + std::string(cursor).substr(0, 20) + "\";";
      return;
    }
    long last = first;
    cursor = end;
    if (std::string_view(cursor).starts_with(" to ")) {
      last = std::strtol(cursor + 4, &end, 10);
      cursor = end;
    }
    for (long problem = first; problem <= last; ++problem) book.name(problem, 0, {});
    if (*cursor == ',') ++cursor;
    while (*cursor == ' ') ++cursor;
  }
}

Book read_book() {
  Book book;
  read_answer_list(kOneAnswer, 1, book);
  read_answer_list(kTwoQuestions, 2, book);
  read_answer_list(kThreeQuestions, 3, book);
  read_no_answer_list(kNoAnswer, book);
  return book;
}

TEST(AnswerKeyTranscription, ListsNameEveryProblemOnce) {
  const Book book = read_book();
  EXPECT_EQ(book.errors, "");
  EXPECT_EQ(book.problems_per_count, (std::array<int, 4>{141, 156, 33, 6}));
  for (std::int32_t problem = 1; problem <= kProblemCount; ++problem)
    EXPECT_EQ(book.rows[static_cast<std::size_t>(problem)].times_named, 1) << "problem " << problem;
}

// All 336 rows: the count and all four values, bit for bit. Unused values are +0, except
// problem 161, which also holds its first answer, 5751, in single_answer.
TEST(AnswerKeyTranscription, EveryRowMatchesTheBook) {
  const Book book = read_book();
  for (std::int32_t problem = 1; problem <= kProblemCount; ++problem) {
    SCOPED_TRACE("problem " + std::to_string(problem));
    const BookRow& row = book.rows[static_cast<std::size_t>(problem)];
    float single = 0.0F;
    std::array<float, 3> parts{};
    if (row.answer_count == 1 && !row.values.empty()) single = row.values[0];
    if (row.answer_count >= 2)
      for (std::size_t i = 0; i < row.values.size() && i < parts.size(); ++i)
        parts[i] = row.values[i];
    if (problem == 161) single = 5751.0F;

    const ProblemEntry& entry = problem_entry(problem);
    EXPECT_EQ(entry.answer_count, row.answer_count);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(entry.single_answer),
              std::bit_cast<std::uint32_t>(single))
        << "single_answer " << entry.single_answer << ", book " << single;
    for (std::size_t i = 0; i < parts.size(); ++i)
      EXPECT_EQ(std::bit_cast<std::uint32_t>(entry.part_answers[i]),
                std::bit_cast<std::uint32_t>(parts[i]))
          << "part_answers[" << i << "] " << entry.part_answers[i] << ", book " << parts[i];
  }
}

// The key holds the nearest single-precision value, not the decimal: the exact values the
// book's readers are told about.
TEST(AnswerKeyTranscription, HeldValuesAreTheNearestFloats) {
  EXPECT_EQ(static_cast<double>(problem_entry(15).single_answer), 3.3599998950958251953125);
  EXPECT_EQ(static_cast<double>(problem_entry(1).single_answer), 131.399993896484375);
  EXPECT_EQ(static_cast<double>(problem_entry(10).part_answers[1]), 63.200000762939453125);
  EXPECT_EQ(static_cast<double>(problem_entry(129).single_answer), 29510000.0);
  EXPECT_EQ(static_cast<double>(problem_entry(179).single_answer), 0.25);
}

}  // namespace
}  // namespace thermocheck
