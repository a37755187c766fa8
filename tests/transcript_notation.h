#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace thermocheck::end_to_end {

/// Where the notation finds its named pieces.
struct NotationContext {
  std::filesystem::path fragment_dir;  ///< holds name.fragment for each {@name}
  std::string reveal_code;             ///< the digits that {reveal code} stands for
  std::string version;                 ///< the release that {version} stands for
};

/// Turns one line of transcript notation into the exact bytes it stands for.
///
/// The text is UTF-8 and becomes CP866; nothing is implied at the end of the line.
///   \r \n \t \\ \{ \# \xHH   the byte itself
///   {21 blanks} {1 blank}    that many blanks, so blank records can be counted
///   {@number_prompt}         the bytes of number_prompt.fragment in the fragment directory
///   {reveal code}            the access code of the answer display
///   {version}                the program's release, as 1.2.0
/// Throws std::invalid_argument on a malformed line.
std::string decode_notation(std::string_view line, const NotationContext& context);

/// Decodes every line of a .fragment file ('#' lines are comments) and joins the bytes.
std::string load_fragment(std::string_view name, const NotationContext& context);

/// Writes bytes back in the notation, one output line after each LF, for failure messages.
std::string render_notation(std::string_view bytes);

}  // namespace thermocheck::end_to_end
