# Writes a package's changelog from the project's CHANGELOG.md, so that they always tell the
# same story: the Debian changelog, or with -DFORMAT=rpm the %changelog of the RPM package.
#
#   cmake -DCHANGELOG=CHANGELOG.md -DOUTPUT=changelog -DPACKAGE=thermocheck -DVERSION=1.1.0 \
#         -DMAINTAINER="Name <address>" [-DFORMAT=rpm] -P cmake/package_changelog.cmake
#
# CHANGELOG.md holds the releases newest first, each headed "## <version> (<yyyy-mm-dd>)" and
# followed by "- " items (continued on lines indented by two blanks) or plain paragraphs; text
# above the first heading is the file's title. Every item or paragraph becomes one "  * "
# change, rewrapped to 79 columns (counted in bytes, so non-ASCII text wraps early).
#
# A Debian changelog dates each entry to the second, CHANGELOG.md only to the day. An entry is
# stamped at 12:00 UTC, which is the same calendar day from UTC-12 to UTC+11; releases made on
# one day are a minute apart, oldest first, so that each entry is later than the one below it.
#
# The newest entry must be VERSION, versions must fall and dates must not rise from one entry
# to the next: anything else stops with a message that names the line.
#
# An RPM changelog dates an entry to the day and names the package's version and release
# (always 1 here): "* Wed Dec 23 2026 Name <address> - 1.2.0-1", its changes as "- " items,
# with every % doubled.
cmake_minimum_required(VERSION 3.25)

foreach(input CHANGELOG OUTPUT PACKAGE VERSION MAINTAINER)
  if(NOT DEFINED ${input})
    message(FATAL_ERROR "package_changelog: -D${input}=... is missing")
  endif()
endforeach()
if(NOT MAINTAINER MATCHES "^[^<>]+ <[^<> ]+@[^<> ]+>$")
  message(FATAL_ERROR "package_changelog: the maintainer '${MAINTAINER}' is not 'Name <address>'")
endif()

if(NOT DEFINED FORMAT)
  set(FORMAT debian)
endif()
if(FORMAT STREQUAL "debian")
  set(item_mark "  *")
  set(item_indent "   ")
elseif(FORMAT STREQUAL "rpm")
  set(item_mark "-")
  set(item_indent " ")
else()
  message(FATAL_ERROR "package_changelog: -DFORMAT=${FORMAT} is neither debian nor rpm")
endif()

set(width 79)

function(fail line_number message)
  message(FATAL_ERROR "${CHANGELOG}:${line_number}: ${message}")
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/days_since_1970.cmake)

function(check_date line_number year month day)
  set(month_days 31 28 31 30 31 30 31 31 30 31 30 31)
  if(month LESS 1 OR month GREATER 12)
    fail(${line_number} "month ${month} does not exist")
  endif()
  math(EXPR index "${month} - 1")
  list(GET month_days ${index} last_day)
  math(EXPR by_4 "${year} % 4")
  math(EXPR by_100 "${year} % 100")
  math(EXPR by_400 "${year} % 400")
  if(month EQUAL 2 AND by_4 EQUAL 0 AND (NOT by_100 EQUAL 0 OR by_400 EQUAL 0))
    set(last_day 29)
  endif()
  if(day LESS 1 OR day GREATER last_day)
    fail(${line_number} "day ${day} does not exist in ${year}-${month}")
  endif()
  if(year LESS 1970)
    fail(${line_number} "the year ${year} is before 1970")
  endif()
endfunction()

# Splits the text held in the variable named TEXT_VARIABLE at its first SEPARATOR: what comes
# before it goes to the variable named PIECE_VARIABLE, what comes after stays in TEXT_VARIABLE.
# Without a separator the whole text is the piece and nothing stays.
function(take_until separator text_variable piece_variable)
  set(text "${${text_variable}}")
  string(FIND "${text}" "${separator}" at)
  if(at EQUAL -1)
    set(${piece_variable} "${text}" PARENT_SCOPE)
    set(${text_variable} "" PARENT_SCOPE)
  else()
    string(SUBSTRING "${text}" 0 ${at} piece)
    math(EXPR after "${at} + 1")
    string(SUBSTRING "${text}" ${after} -1 text)
    set(${piece_variable} "${piece}" PARENT_SCOPE)
    set(${text_variable} "${text}" PARENT_SCOPE)
  endif()
endfunction()

# The item mark ("  *" or "-") and the words of TEXT, broken into lines of at most `width`
# bytes where it can be; a word longer than a line stands alone.
function(wrap_change text out)
  set(result "")
  set(line "${item_mark}")
  set(rest "${text}")
  while(NOT rest STREQUAL "")
    take_until(" " rest word)
    string(LENGTH "${line} ${word}" length)
    if(length GREATER width AND NOT line STREQUAL item_mark AND NOT line STREQUAL item_indent)
      string(APPEND result "${line}\n")
      set(line "${item_indent}")
    endif()
    string(APPEND line " ${word}")
  endwhile()
  set(${out} "${result}${line}\n" PARENT_SCOPE)
endfunction()

file(READ "${CHANGELOG}" text)

# Reading: entry_<i>_version, _year, _month, _day, _line, _changes and change_<i>_<j>.
set(entries 0)
set(line_number 0)
set(previous_blank TRUE)
while(NOT text STREQUAL "")
  take_until("\n" text line)
  math(EXPR line_number "${line_number} + 1")
  string(REGEX REPLACE "[ \t]+$" "" line "${line}")

  if(line MATCHES "^## ")
    if(NOT line MATCHES "^## ([0-9]+(\\.[0-9]+)*) \\(([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])\\)$")
      fail(${line_number} "a release heading is '## <version> (<yyyy-mm-dd>)', not '${line}'")
    endif()
    math(EXPR entries "${entries} + 1")
    set(entry_${entries}_version "${CMAKE_MATCH_1}")
    # Leading zeros stripped: math() would not take 08 for eight.
    math(EXPR entry_${entries}_year "1${CMAKE_MATCH_3} - 10000")
    math(EXPR entry_${entries}_month "1${CMAKE_MATCH_4} - 100")
    math(EXPR entry_${entries}_day "1${CMAKE_MATCH_5} - 100")
    set(entry_${entries}_line ${line_number})
    set(entry_${entries}_changes 0)
    set(previous_blank TRUE)
    continue()
  endif()
  if(entries EQUAL 0)
    continue()  # the title above the releases
  endif()

  set(changes ${entry_${entries}_changes})
  if(line STREQUAL "")
    set(previous_blank TRUE)
    continue()
  elseif(line MATCHES "^#")
    fail(${line_number} "only '## ' release headings are understood, not '${line}'")
  elseif(line MATCHES "^- +(.*)$")
    math(EXPR changes "${changes} + 1")
    set(change_${entries}_${changes} "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^  +(.*)$")
    if(changes EQUAL 0)
      fail(${line_number} "an indented line continues no item")
    endif()
    string(APPEND change_${entries}_${changes} " ${CMAKE_MATCH_1}")
  elseif(previous_blank OR changes EQUAL 0)
    math(EXPR changes "${changes} + 1")
    set(change_${entries}_${changes} "${line}")
  else()
    string(APPEND change_${entries}_${changes} " ${line}")
  endif()
  set(entry_${entries}_changes ${changes})
  set(previous_blank FALSE)
endwhile()

if(entries EQUAL 0)
  fail(1 "no release heading '## <version> (<yyyy-mm-dd>)'")
endif()
if(NOT entry_1_version STREQUAL VERSION)
  fail(${entry_1_line} "the newest release is ${entry_1_version}, the project's version is ${VERSION}")
endif()
foreach(entry RANGE 1 ${entries})
  set(line_number ${entry_${entry}_line})
  check_date(${line_number} ${entry_${entry}_year} ${entry_${entry}_month} ${entry_${entry}_day})
  thermocheck_days_since_1970(
    ${entry_${entry}_year} ${entry_${entry}_month} ${entry_${entry}_day} days)
  set(entry_${entry}_days ${days})
  if(entry_${entry}_changes EQUAL 0)
    fail(${line_number} "release ${entry_${entry}_version} lists no changes")
  endif()
  if(entry GREATER 1)
    math(EXPR newer "${entry} - 1")
    if(NOT entry_${newer}_version VERSION_GREATER entry_${entry}_version)
      fail(${line_number}
        "release ${entry_${entry}_version} is not older than ${entry_${newer}_version} above it")
    endif()
    if(entry_${newer}_days LESS entry_${entry}_days)
      fail(${line_number}
        "release ${entry_${entry}_version} is dated after ${entry_${newer}_version} above it")
    endif()
  endif()
endforeach()

# Minutes after noon: the number of older releases made on the same day.
set(minutes 0)
set(entry ${entries})
while(entry GREATER 0)
  math(EXPR older "${entry} + 1")
  if(entry LESS entries AND entry_${older}_days EQUAL entry_${entry}_days)
    math(EXPR minutes "${minutes} + 1")
  else()
    set(minutes 0)
  endif()
  if(minutes GREATER 719)
    fail(${entry_${entry}_line} "more than 720 releases on one day")
  endif()
  set(entry_${entry}_minutes ${minutes})
  math(EXPR entry "${entry} - 1")
endwhile()

set(weekday_names Thu Fri Sat Sun Mon Tue Wed)  # 1970-01-01 was a Thursday
set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
set(result "")
foreach(entry RANGE 1 ${entries})
  if(entry GREATER 1)
    string(APPEND result "\n")
  endif()
  math(EXPR weekday "${entry_${entry}_days} % 7")
  list(GET weekday_names ${weekday} weekday_name)
  math(EXPR month_index "${entry_${entry}_month} - 1")
  list(GET month_names ${month_index} month_name)
  math(EXPR day "100 + ${entry_${entry}_day}")
  string(SUBSTRING "${day}" 1 2 day)
  if(FORMAT STREQUAL "rpm")
    string(APPEND result "* ${weekday_name} ${month_name} ${day} ${entry_${entry}_year}"
      " ${MAINTAINER} - ${entry_${entry}_version}-1\n")
  else()
    string(APPEND result "${PACKAGE} (${entry_${entry}_version}) unstable; urgency=medium\n\n")
  endif()
  foreach(change RANGE 1 ${entry_${entry}_changes})
    string(REGEX REPLACE " +" " " words "${change_${entry}_${change}}")
    if(FORMAT STREQUAL "rpm")
      string(REPLACE "%" "%%" words "${words}")  # rpmbuild expands macros in the changelog
    endif()
    wrap_change("${words}" wrapped)
    string(APPEND result "${wrapped}")
  endforeach()
  if(FORMAT STREQUAL "rpm")
    continue()
  endif()
  math(EXPR hour "12 + ${entry_${entry}_minutes} / 60")
  math(EXPR minute "${entry_${entry}_minutes} % 60")
  math(EXPR minute "100 + ${minute}")  # two digits, as 1xx without its 1
  string(SUBSTRING "${minute}" 1 2 minute)
  string(APPEND result "\n -- ${MAINTAINER}  ${weekday_name}, ${day} ${month_name}"
    " ${entry_${entry}_year} ${hour}:${minute}:00 +0000\n")
endforeach()
file(WRITE "${OUTPUT}" "${result}")
