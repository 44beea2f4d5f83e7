#pragma once
// Composite formatting with the format texts of the system's designers:
// numbered placeholders "{0}", "{1,8}" (alignment), "{0:pattern}" (a format for
// that argument), and "{{" / "}}" for literal braces.
//
// Index:
//   Format(text, args...)            the whole composite text
//   FormatValue(arg, pattern)           one value with one format pattern
//
// Specifiers, with English culture (comma groups, point decimals):
//   numbers   standard: D[n] (integers), N[n], F[n], X[n] (integers), G, P[n];
//             custom: 0 # , . % ; sections, 'quoted' and \escaped literals,
//             e.g. "00", "#,##0", "$#,##0.00", "(###) ###-####".
//             Rounding is half away from zero on the decimal digits (doubles
//             go through their 15 significant digits first); decimals
//             (DecimalValue) and 64-bit integers are exact.
//   TimeSpan  "c" (default) and custom d h hh m mm s ss f.. with \: escapes,
//             e.g. "mm\:ss"; an unescaped literal is an error.
//   DateTime  O, s, u, d, D, t, T, g, G and custom d..dddd M..MMMM y..yyyy
//             h hh H HH m mm s ss f.. t tt, e.g. "ddd", "h:mmt".
//   others    texts, bools ("True"/"False"), nulls ("") ignore the pattern;
//             an exception shows as "<type>: <message>".
//
// Every ill-formed format raises FormatException with the reason; nothing
// else is thrown and nothing is read out of bounds.

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "src/Shared/Utils/FormatArg.h"
#include "src/Shared/Utils/FormatException.h"

namespace Quorvel::Common::Utils {

std::string FormatArgs(std::string_view format, std::span<const FormatArg> args);
// The same appended to `out` (a caller's reused buffer); on a format error
// `out` may hold part of the text.
void FormatArgsInto(std::string& out, std::string_view format, std::span<const FormatArg> args);
std::string FormatValue(const FormatArg& arg, std::string_view pattern);

template <typename... A>
std::string Format(std::string_view format, const A&... args) {
    const FormatArg list[] = {FormatArg(args)..., FormatArg()};
    return FormatArgs(format, std::span<const FormatArg>(list, sizeof...(A)));
}

}  // namespace Quorvel::Common::Utils
