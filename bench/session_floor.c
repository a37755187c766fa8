/* The floor of the scripted-session benchmark: the same read and write system calls as the
 * program makes for a session file (see session_format.h), with nothing else around them.
 * Input is read in pieces of 132 bytes, each only when the next character is needed; every
 * record is one write and every held-back line end one more, written in front of the next
 * record. Fed a lone 0 line it writes the opening screen, the number prompt and the stop, so it
 * also serves as the start-up floor. Only decimal problem numbers are understood. */

#include <unistd.h>

#include "floor_data.h"

enum { kReadSize = 132 };

static char input[kReadSize];
static long input_count;
static long input_position;
static int line_end_pending;

static void write_out(const char* bytes, unsigned long length) {
  ssize_t written = write(1, bytes, length);
  (void)written;
}

static void record(const struct floor_text* text) {
  if (line_end_pending) write_out("\r\n", 2);
  write_out(text->bytes, text->length);
  line_end_pending = 1;
}

static void blank_record(unsigned long count) {
  const struct floor_text blanks = {floor_blanks.bytes, count};
  record(&blanks);
}

static char next_char(void) {
  if (input_position == input_count) {
    input_count = (long)read(0, input, kReadSize);
    input_position = 0;
    if (input_count <= 0) _exit(1);
  }
  return input[input_position++];
}

/* Takes one line; returns its first character. */
static char take_line(long* number) {
  const char first = next_char();
  char c = first;
  *number = 0;
  while (c != '\n') {
    if (c >= '0' && c <= '9') *number = *number * 10 + (c - '0');
    c = next_char();
  }
  return first;
}

static void ask(const struct floor_question* question) {
  long unused;
  record(question->prompt);
  blank_record(question->blanks_before_read);
  const int wrong = take_line(&unused) == ' ';
  if (question->blanks_after_read != 0) blank_record(question->blanks_after_read);
  record(wrong ? &floor_wrong : &floor_correct);
}

static void stop(void) {
  if (line_end_pending) write_out("\r\n", 2);
  write_out(floor_stop_text.bytes, floor_stop_text.length);
  if (line_end_pending) write_out("\r\n", 2);
  _exit(0);
}

int main(void) {
  /* The program's terminal test: standard output is asked only when input is a terminal. */
  if (isatty(0)) (void)isatty(1);
  for (unsigned long i = 0; i < sizeof floor_opening_screen / sizeof floor_opening_screen[0]; ++i) {
    record(&floor_opening_screen[i]);
  }
  for (;;) {
    long problem;
    blank_record(FLOOR_BLANKS_BEFORE_NUMBER_PROMPT);
    record(&floor_number_prompt);
    record(&floor_number_prompt_stop);
    blank_record(FLOOR_BLANKS_BEFORE_NUMBER_READ);
    (void)take_line(&problem);
    if (problem == 0) stop();
    blank_record(FLOOR_BLANKS_AFTER_NUMBER_READ);
    if (problem > FLOOR_PROBLEM_COUNT) {
      record(&floor_no_such_problem);
      continue;
    }
    switch (floor_answer_count[problem]) {
      case 0:
        record(&floor_no_answer);
        break;
      case 1:
        ask(&floor_single_answer);
        break;
      default:
        ask(&floor_first_part);
        blank_record(FLOOR_BLANKS_BEFORE_SECOND_QUESTION);
        ask(&floor_second_part);
        if (floor_answer_count[problem] == 2) break;
        blank_record(FLOOR_BLANKS_BEFORE_THIRD_QUESTION);
        ask(&floor_third_part);
        break;
    }
  }
}
