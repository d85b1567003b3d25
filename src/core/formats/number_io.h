#pragma once
// Locale-free number texts for the value formats.
#include <optional>
#include <string>
#include <string_view>

namespace zrt {

/// Reads a whole field as a finite decimal number: blanks around it and one
/// pair of double quotes are ignored, a leading '+' is allowed, and
/// `decimal_mark` (',' or '.') is the decimal separator. nullopt for
/// anything else (including an empty field, "inf" and "nan").
std::optional<double> parse_number_field(std::string_view field, char decimal_mark = '.');

}  // namespace zrt
