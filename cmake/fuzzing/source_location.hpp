// Forced into every translation unit of the fuzz build when clang is older than 15. libstdc++
// 12 declares std::source_location only for compilers with __builtin_source_location, which
// clang 14 lacks; its experimental source_location reads the same file, function and line
// from the older builtins that clang 14 has.
#pragma once

#include <source_location>

#if !defined(__cpp_lib_source_location)
#include <experimental/source_location>
namespace std {
using source_location = experimental::source_location;
}  // namespace std
#endif
