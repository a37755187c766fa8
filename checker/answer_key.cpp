/*
 * Turns three hand-typed answer lists into one constant table with a row per problem, and hands
 * out rows by problem number. The lists flow through build_answer_key into kAnswerKey, which
 * problem_entry indexes, so nothing is computed or initialised at run time. The static assertions
 * first check the lists for order, range and coverage, then check the finished table against them,
 * so an edit that breaks one of these rules stops the build. The list of problems without an
 * answer feeds the checks alone; those problems keep the empty row the table starts with.
 */
#include "checker/answer_key.h"

#include <algorithm>
#include <cstddef>
#include <limits>

namespace thermocheck {

namespace {

// The book's three lists, as printed. Each value is the shortest decimal of the stored number;
// a float literal rounds it to the nearest single-precision number, so 3.36F is held as
// 3.3599998950958251953125 and 131.4F as 131.399993896484375. Integers up to 29510000 are
// exact in single precision.

struct OneAnswer {
  std::int32_t problem;
  float answer;
};

// The order of the two values is the order of the questions: build_answer_key puts `first` in
// part_answers[0], and the session generator asks the parts in index order. Swapping them would
// pass every check here except for the problem whose first value is pinned below.
struct TwoAnswers {
  std::int32_t problem;
  float first;
  float second;
};

struct ThreeAnswers {
  std::int32_t problem;
  float first;
  float second;
  float third;
};

/// An inclusive run of problem numbers; a single problem is a run of one.
struct ProblemRun {
  std::int32_t first;
  std::int32_t last;
};

// clang-format off
constexpr OneAnswer kOneAnswer[] = {
    {1, 131.4F}, {3, 40.0F}, {4, 18.67F}, {5, 8.0F}, {6, 31.8F}, {11, 49.0F},
    {12, 9.0F}, {13, 0.468F}, {15, 3.36F}, {18, 32.7F}, {20, 35.5F}, {22, 29.0F},
    {27, 11.2F}, {28, 62.0F}, {29, 56.0F}, {31, 2.0F}, {39, 152.0F}, {40, 258.3F},
    {41, 112.4F}, {44, 65.0F}, {48, 52.0F}, {50, 9.0F}, {51, 199.8F}, {58, 79.0F},
    {59, 89.6F}, {60, 16.0F}, {121, 353.9F}, {122, 35817.0F}, {123, 0.332F}, {124, 58691.0F},
    {125, 8.92F}, {126, 41.2F}, {127, 0.777F}, {128, 156112.0F}, {129, 29510000.0F}, {130, 5824.0F},
    {131, 44690.0F}, {132, 1175.0F}, {133, 142.9F}, {134, 7217.0F}, {135, -125.3F}, {136, 13.3F},
    {139, 27972.0F}, {140, 163.3F}, {142, 782.0F}, {144, 4580.0F}, {145, 22097.0F}, {147, 664.7F},
    {149, 174.3F}, {151, 24732.0F}, {152, 2304.0F}, {153, 672564.0F}, {154, 29.9F}, {155, 285.8F},
    {156, 1970.0F}, {157, 234869.0F}, {158, 4522.0F}, {159, 583.0F}, {160, 1002.5F}, {163, 96.7F},
    {164, 775.0F}, {165, 1637.0F}, {166, 369.0F}, {168, 295.6F}, {169, 3640.0F}, {170, 229.0F},
    {172, 3310.0F}, {173, 475.0F}, {174, 26.0F}, {175, 199.0F}, {176, 229.0F}, {177, 38.4F},
    {178, 4.29F}, {179, 0.25F}, {180, 316.3F}, {181, -22.3F}, {182, -395.2F}, {183, -601.0F},
    {184, 230.0F}, {185, -1550.0F}, {186, -393.5F}, {187, -100.5F}, {188, -165.6F}, {189, -393.5F},
    {190, -173.0F}, {191, -110.5F}, {192, -21.0F}, {193, -1144.3F}, {194, -110.5F}, {195, -601.0F},
    {196, -205.0F}, {197, -46.2F}, {198, -62.7F}, {199, 26.0F}, {200, -62.7F}, {201, -393.5F},
    {202, -826.8F}, {203, 52.4F}, {204, 23.0F}, {205, -1113.0F}, {206, -96.0F}, {207, 94.3F},
    {208, -148.0F}, {209, -455.0F}, {210, -290.0F}, {211, -238.7F}, {212, -94.5F}, {213, -1387.0F},
    {214, 226.2F}, {215, 242.0F}, {216, -78.7F}, {217, -1272.0F}, {218, -430.0F}, {219, -168.6F},
    {220, -3093.0F}, {221, 227.4F}, {222, 125.0F}, {226, 9.56F}, {227, -24667.0F}, {228, 120.0F},
    {230, 98.15F}, {231, 118.7F}, {232, 632.6F}, {233, 833.0F}, {234, -264.6F}, {235, 168.0F},
    {236, -2691.0F}, {240, 284.5F}, {241, -61637.0F}, {242, 115.0F}, {254, 1106.0F}, {260, 692.0F},
    {267, 965.0F}, {271, 11521.0F}, {272, 2290.0F}, {273, 14016.0F}, {274, 647.0F}, {292, 4565.0F},
    {295, 692.0F}, {298, 57803.0F}, {309, -29.1F}, {310, -2029.0F}, {312, -872.0F}, {313, 10.7F},
    {314, -355.2F}, {316, 440.0F}, {318, 9.42F}, {319, -444.0F}, {320, 14.6F}, {321, -1204.0F},
    {322, -22.4F}, {324, -521.4F}, {326, 11.2F}, {327, 5267.0F}, {330, 1594.0F}, {333, 472.0F},
};

constexpr TwoAnswers kTwoAnswers[] = {
    {7, 13.07F, 0.4F}, {8, 7.0F, 0.533F}, {10, 87.0F, 63.2F},
    {17, 4.49F, 31.7F}, {21, 57.8F, 65.8F}, {23, 20.0F, 12.0F},
    {24, 20.0F, 40.0F}, {25, 32.0F, 9.02F}, {26, 24.2F, 2.92F},
    {30, 68.7F, 137.4F}, {32, 9.0F, 6.72F}, {33, 17.3F, 0.316F},
    {34, 31.8F, 2.82F}, {35, 16.0F, 124.0F}, {43, 36.5F, 58.5F},
    {45, 28.0F, 18.7F}, {49, 9.46F, 0.53F}, {57, 17.3F, 52.0F},
    {138, 78.4F, 274.6F}, {143, 11762.0F, 1350.0F}, {148, 851900.0F, 4260.0F},
    {150, 31.4F, 1.23F}, {161, 5751.0F, 840.0F}, {162, 912400.0F, 1187000.0F},
    {167, 181000.0F, 127000.0F}, {171, 1181.0F, 8661.0F}, {223, 31250.0F, 36610.0F},
    {224, 583.3F, 385.0F}, {225, 325.7F, 121.5F}, {229, 12210.0F, 3333.0F},
    {237, 2627.0F, 2891.0F}, {239, -141.6F, 229.0F}, {243, -5099.0F, -4483.0F},
};

constexpr ThreeAnswers kThreeAnswers[] = {
    {9, 32.7F, 65.4F, 2.06F}, {37, 12.0F, 20.0F, 0.6F},
    {46, 31.8F, 39.8F, 3.0F}, {54, 20.0F, 28.0F, 40.0F},
    {244, -86.3F, -48.6F, 167.3F}, {245, -41.4F, 74.4F, 120.3F},
};

/// The problems with no stored answer, listed so that the four lists together can be checked to
/// name every problem exactly once.
constexpr ProblemRun kNoAnswer[] = {
    {2, 2}, {14, 14}, {16, 16}, {19, 19}, {36, 36}, {38, 38}, {42, 42}, {47, 47}, {52, 52},
    {53, 53}, {55, 55}, {56, 56}, {61, 120}, {137, 137}, {141, 141}, {146, 146}, {238, 238},
    {246, 253}, {255, 259}, {261, 266}, {268, 270}, {275, 291}, {293, 293}, {294, 294},
    {296, 296}, {297, 297}, {299, 308}, {311, 311}, {315, 315}, {317, 317}, {323, 323},
    {325, 325}, {328, 328}, {329, 329}, {331, 331}, {332, 332}, {334, 336},
};
// clang-format on

constexpr ProblemEntry& row_of(AnswerKey& key, std::int32_t problem) {
  // Problem numbers start at 1 and rows at 0, so problem 336 is row 335. There is no range test,
  // but the table is built in constant evaluation, where an index outside it is a compile error.
  return key[static_cast<std::size_t>(problem - 1)];
}

// Starts from an all-empty table, so a problem that no list names keeps an answer count of 0. A
// number in two lists would silently take the later list's count; every_problem_listed_once rules
// that out.
constexpr AnswerKey build_answer_key() {
  AnswerKey key{};
  for (const OneAnswer& one : kOneAnswer) {
    ProblemEntry& entry = row_of(key, one.problem);
    entry.answer_count = 1;
    entry.single_answer = one.answer;
  }
  for (const TwoAnswers& two : kTwoAnswers) {
    ProblemEntry& entry = row_of(key, two.problem);
    entry.answer_count = 2;
    // The unused third part is set to zero because values_match_counts requires zero in every part
    // beyond the count.
    entry.part_answers = {two.first, two.second, 0.0F};
  }
  for (const ThreeAnswers& three : kThreeAnswers) {
    ProblemEntry& entry = row_of(key, three.problem);
    entry.answer_count = 3;
    entry.part_answers = {three.first, three.second, three.third};
  }
  // Must follow the loop over kTwoAnswers, since before it part_answers[0] is still zero. The
  // answer count stays 2, so code that goes by the count reads the parts and not this copy.
  ProblemEntry& copy_holder = row_of(key, kProblemWithSingleCopy);
  copy_holder.single_answer = copy_holder.part_answers[0];
  return key;
}

constexpr AnswerKey kAnswerKey = build_answer_key();

// Compile-time checks of the transcription and of what the answer check relies on.

constexpr bool in_book(std::int32_t problem) { return problem >= 1 && problem <= kProblemCount; }

/// Each list is in ascending problem order and inside the book, as the book prints it; a
/// mistyped problem number usually breaks the order.
template <typename List>
constexpr bool ascending_in_book(const List& list) {
  // Starting below the first valid number lets problem 1 pass, and comparing with <= also rejects
  // a repeated number. If 15 were typed as 51, it would pass after 13, but the next entry, 18,
  // would fail against 51.
  std::int32_t previous = 0;
  for (const auto& item : list) {
    if (!in_book(item.problem) || item.problem <= previous) return false;
    previous = item.problem;
  }
  return true;
}

constexpr bool runs_ascending_in_book() {
  std::int32_t previous = 0;
  for (const ProblemRun& run : kNoAnswer) {
    if (!in_book(run.first) || !in_book(run.last) || run.first <= previous ||
        run.last < run.first) {
      return false;
    }
    // Remembers the end of the run and not its start, so overlapping runs are rejected: after 61
    // to 120 the next run must begin at 121 or later. Adjacent runs such as 52 and 53 are allowed.
    previous = run.last;
  }
  return true;
}

static_assert(ascending_in_book(kOneAnswer));
static_assert(ascending_in_book(kTwoAnswers));
static_assert(ascending_in_book(kThreeAnswers));
static_assert(runs_ascending_in_book());

// The order checks look at one list at a time; this one works across all four. Counting instead of
// flagging makes both mistakes show: a forgotten problem ends at 0 and one named in two lists at
// 2.
constexpr bool every_problem_listed_once() {
  std::array<int, kProblemCount> listed{};
  const auto mark = [&listed](std::int32_t problem) {
    ++listed[static_cast<std::size_t>(problem - 1)];
  };
  for (const auto& item : kOneAnswer) mark(item.problem);
  for (const auto& item : kTwoAnswers) mark(item.problem);
  for (const auto& item : kThreeAnswers) mark(item.problem);
  for (const ProblemRun& run : kNoAnswer) {
    for (std::int32_t problem = run.first; problem <= run.last; ++problem) mark(problem);
  }
  return std::ranges::all_of(listed, [](int times) { return times == 1; });
}
static_assert(every_problem_listed_once());

constexpr int problems_with(std::int32_t answer_count) {
  int problems = 0;
  for (const ProblemEntry& entry : kAnswerKey) {
    if (entry.answer_count == answer_count) ++problems;
  }
  return problems;
}
// These totals add up to 336, the whole book. They catch what the coverage check can't, such as a
// problem moved from one list to another, so such a change must update two of them.
static_assert(problems_with(1) == 156);
static_assert(problems_with(2) == 33);
static_assert(problems_with(3) == 6);
static_assert(problems_with(0) == 141);

/// Finite and nonzero, so the answer check never divides by zero. NaN fails both comparisons.
constexpr bool usable(float value) {
  constexpr float kLargest = std::numeric_limits<float>::max();
  return value != 0.0F && value >= -kLargest && value <= kLargest;
}

/// Every value the answer count uses is usable, every other value is zero, except the copy in
/// kProblemWithSingleCopy's single_answer.
constexpr bool values_match_counts() {
  for (std::int32_t problem = 1; problem <= kProblemCount; ++problem) {
    const ProblemEntry& entry = kAnswerKey[static_cast<std::size_t>(problem - 1)];
    const int count = entry.answer_count;
    const bool single_used = count == 1;
    const bool single_is_copy = problem == kProblemWithSingleCopy;
    // A used single answer must be usable and an unused one zero. Problem 161 has a count of 2 and
    // yet holds 5751 here, so it passes only through the copy exception.
    if (single_used ? !usable(entry.single_answer)
                    : (entry.single_answer != 0.0F && !single_is_copy)) {
      return false;
    }
    for (int part = 0; part < 3; ++part) {
      const float value = entry.part_answers[static_cast<std::size_t>(part)];
      // The lower bound on the count matters for single-answer problems: with a count of 1, part 0
      // would otherwise be taken as used and its zero rejected.
      const bool part_used = count >= 2 && part < count;
      if (part_used ? !usable(value) : value != 0.0F) return false;
    }
  }
  return true;
}
static_assert(values_match_counts());

constexpr const ProblemEntry& kCopyHolder = kAnswerKey[kProblemWithSingleCopy - 1];
// The literal ties kProblemWithSingleCopy to problem 161, the only two-answer problem whose first
// value is 5751.
static_assert(kCopyHolder.answer_count == 2 && kCopyHolder.single_answer == 5751.0F &&
              kCopyHolder.single_answer == kCopyHolder.part_answers[0]);

}  // namespace

// The reference points to static storage, so callers may keep it for the whole run. A number
// outside the book gives an empty row, which looks the same as a problem without a stored answer.
const ProblemEntry& problem_entry(std::int32_t number) {
  static constexpr ProblemEntry kNoEntry{};
  // Has to come before the subtraction: 0 would become -1 and convert to a huge unsigned index.
  if (!in_book(number)) return kNoEntry;
  return kAnswerKey[static_cast<std::size_t>(number - 1)];
}

}  // namespace thermocheck
