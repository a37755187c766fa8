# The session shared by the package and archive checks, to be sourced: «0» at the first number
# prompt, with input and output redirected.
#
#   check_zero_session WORK_DIR COMMAND...   # 0 when COMMAND's bytes are the expected ones
#
# With input and output redirected every record's line end is written in front of the next
# record; the stop then ends the last prompt line, writes its text and one more line end. The
# records are the opening screen and the number prompt.

zero_session_blanks() { printf "%$1s\n" ''; }
zero_session_records() {
  zero_session_blanks 21
  echo ' ПРОГРАММА ДЛЯ КОНТРОЛЯ ПРАВИЛЬНОСТИ РЕШЕНИЯ ЗАДАЧ'
  zero_session_blanks 23
  echo '     ИНДИВИДУАЛЬНЫХ ЗАДАНИЙ ПО ТЕРМОДИНАМИКЕ'
  zero_session_blanks 21
  echo ' ПРАВИЛА РАБОТЫ С ПРОГРАММОЙ'
  zero_session_blanks 27
  echo ' Если в условии задачи не задано иное, то'
  echo ' ответы вводятся в следующих единицах измерений:'
  echo ' масса (г), массовая доля (в долях единицы),'
  echo ' объем (л), температура (К),'
  echo ' теплота, энтальпия (кДж,кДж/моль),'
  echo ' энтропия (Дж/К, Дж/моль.К).'
  zero_session_blanks 25
  echo ' Вводится численный ответ задачи,'
  echo ' содержащий не менее трех значащих цифр,'
  echo ' например, 0.00102 или 1.02e-3.'
  echo ' Размерности величин не вводятся.'
  zero_session_blanks 21
  echo ' Количество теплоты, независимо от того поглощается она'
  echo ' или выделяется, вводится как положительная величина.'
  zero_session_blanks 21
  echo ' Введите номер задачи'
  echo ' или 0 для завершения работы с программой'
  zero_session_blanks 22
}
# Record lengths in characters, the same in CP866 bytes; a slip in the texts above shows here.
zero_session_lengths=(21 50 23 44 21 28 27 41 48 44 28 35 28 25 33 40 31 33 21 55 53 21 21 41 22)

check_zero_session() {
  local work=$1
  shift
  zero_session_records | iconv -f UTF-8 -t CP866 > "$work/records"
  local lengths
  lengths=$(LC_ALL=C awk '{ printf "%s%d", (NR > 1 ? " " : ""), length($0) }' "$work/records")
  if [[ $lengths != "${zero_session_lengths[*]}" ]]; then
    echo "golden record lengths $lengths differ from ${zero_session_lengths[*]}" >&2
    return 1
  fi
  {
    sed 's/$/\r/' "$work/records"
    printf 'Stop - Program terminated.\r\n\r\n'
  } > "$work/expected.out"

  local status=0
  printf '0\n' | "$@" > "$work/actual.out" 2> "$work/actual.err" || status=$?
  if [[ $status -ne 0 ]]; then
    echo "exit status $status, expected 0; stderr: $(cat -v "$work/actual.err")" >&2
    return 1
  fi
  if [[ -s $work/actual.err ]]; then
    echo "standard error is not empty: $(cat -v "$work/actual.err")" >&2
    return 1
  fi
  if ! cmp -s "$work/expected.out" "$work/actual.out"; then
    cmp "$work/expected.out" "$work/actual.out" >&2 || true
    diff <(od -An -c "$work/expected.out") <(od -An -c "$work/actual.out") | head -20 >&2 || true
    echo "standard output differs from the expected transcript" >&2
    return 1
  fi
}
