// The C++20 library facilities the program uses that libc++ 13, the library of Debian's
// emscripten, does not have yet. The WebAssembly build includes this header ahead of every
// source, so the code itself is written against the full C++20 library; with a newer library
// the header adds nothing.
#pragma once

#include <version>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000
#include <type_traits>

// Inside libc++'s own versioned namespace, so that std::ranges stays one namespace.
_LIBCPP_BEGIN_NAMESPACE_STD

#if !defined(__cpp_lib_bit_cast)
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
#endif

// The range algorithms came with libc++ 15; only all_of is used.
namespace ranges {
inline constexpr auto all_of = [](auto&& range, auto predicate) {
  for (auto&& element : range) {
    if (!predicate(element)) return false;
  }
  return true;
};
}  // namespace ranges

_LIBCPP_END_NAMESPACE_STD
#endif
