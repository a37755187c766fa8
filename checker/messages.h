#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "text/cp866_literal.h"

namespace thermocheck::messages {

// Every text is written in UTF-8 here and stored as CP866 bytes, one byte a character; each
// length is the one the screen layout counts on.

/// A record of `count` blanks, the spacing between the dialogue's texts (19 to 27 blanks).
constexpr std::string_view blank_record(std::size_t count) {
  constexpr std::string_view kBlanks = "                           ";
  static_assert(kBlanks.size() == 27);
  return kBlanks.substr(0, count);
}

inline constexpr std::array kOpeningScreen = {
    blank_record(21),
    cp866<u8" ПРОГРАММА ДЛЯ КОНТРОЛЯ ПРАВИЛЬНОСТИ РЕШЕНИЯ ЗАДАЧ">(),
    blank_record(23),
    cp866<u8"     ИНДИВИДУАЛЬНЫХ ЗАДАНИЙ ПО ТЕРМОДИНАМИКЕ">(),
    blank_record(21),
    cp866<u8" ПРАВИЛА РАБОТЫ С ПРОГРАММОЙ">(),
    blank_record(27),
    cp866<u8" Если в условии задачи не задано иное, то">(),
    cp866<u8" ответы вводятся в следующих единицах измерений:">(),
    cp866<u8" масса (г), массовая доля (в долях единицы),">(),
    cp866<u8" объем (л), температура (К),">(),
    cp866<u8" теплота, энтальпия (кДж,кДж/моль),">(),
    cp866<u8" энтропия (Дж/К, Дж/моль.К).">(),
    blank_record(25),
    cp866<u8" Вводится численный ответ задачи,">(),
    cp866<u8" содержащий не менее трех значащих цифр,">(),
    cp866<u8" например, 0.00102 или 1.02e-3.">(),
    cp866<u8" Размерности величин не вводятся.">(),
    blank_record(21),
    cp866<u8" Количество теплоты, независимо от того поглощается она">(),
    cp866<u8" или выделяется, вводится как положительная величина.">(),
};

constexpr bool has_lengths(std::span<const std::string_view> texts,
                           std::span<const std::size_t> lengths) {
  if (texts.size() != lengths.size()) return false;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (texts[i].size() != lengths[i]) return false;
  }
  return true;
}

static_assert(has_lengths(kOpeningScreen,
                          std::array<std::size_t, 21>{21, 50, 23, 44, 21, 28, 27, 41, 48, 44, 28,
                                                      35, 28, 25, 33, 40, 31, 33, 21, 55, 53}));

inline constexpr std::string_view kNumberPrompt = cp866<u8" Введите номер задачи">();
inline constexpr std::string_view kNumberPromptStop =
    cp866<u8" или 0 для завершения работы с программой">();
inline constexpr std::string_view kNoSuchProblem =
    cp866<u8" Задачи с таким номером в задании нет!">();
inline constexpr std::string_view kNoAnswer = cp866<u8" Ответ для данной задачи не приведен">();

inline constexpr std::string_view kSingleQuestion = cp866<u8" Введите ответ задачи">();
inline constexpr std::string_view kFirstQuestion =
    cp866<u8" Введите ответ на первый вопрос задачи">();
inline constexpr std::string_view kSecondQuestion =
    cp866<u8" Введите ответ на второй вопрос задачи">();
inline constexpr std::string_view kThirdQuestion =
    cp866<u8" Введите ответ на третий вопрос задачи">();

inline constexpr std::string_view kCorrect = cp866<u8" Ответ правильный">();
inline constexpr std::string_view kWrong = cp866<u8" Ответ неправильный">();

static_assert(kNumberPrompt.size() == 21 && kNumberPromptStop.size() == 41);
static_assert(kNoSuchProblem.size() == 38 && kNoAnswer.size() == 36);
static_assert(kSingleQuestion.size() == 21 && kFirstQuestion.size() == 38 &&
              kSecondQuestion.size() == 38 && kThirdQuestion.size() == 38);
static_assert(kCorrect.size() == 17 && kWrong.size() == 19);

// The dialogue's spacing: the width of each blank record it writes between these texts.

/// Before the number prompt's two records, and after them, just before the number is read.
inline constexpr std::size_t kBlanksBeforeNumberPrompt = 21;
inline constexpr std::size_t kBlanksBeforeNumberRead = 22;
/// After the number is read, before the problem's first text (or the end of the answer display).
inline constexpr std::size_t kBlanksAfterNumberRead = 21;
/// Between one question's verdict and the next question of the same problem.
inline constexpr std::size_t kBlanksBeforeSecondQuestion = 19;
inline constexpr std::size_t kBlanksBeforeThirdQuestion = 20;

/// How one question is asked: its prompt and the blank records around the read (0: none).
struct Question {
  std::string_view prompt;
  std::size_t blanks_before_read;
  std::size_t blanks_after_read;
};

inline constexpr Question kSingleAnswer{kSingleQuestion, 25, 25};
inline constexpr Question kFirstPart{kFirstQuestion, 24, 25};
inline constexpr Question kSecondPart{kSecondQuestion, 22, 22};
// The third verdict follows its read directly.
inline constexpr Question kThirdPart{kThirdQuestion, 21, 0};

}  // namespace thermocheck::messages
