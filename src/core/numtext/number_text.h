#pragma once
// Number texts: unit-prefix quantities, fixed-width integers, engineering
// numbers, saturating conversions. The dialogs' number form is in
// numtext/dialog_number.h.
#include <optional>
#include <string>
#include <string_view>

namespace zrt {

enum class QuantityStyle { Seconds, Volt, Frequency, Percent };

/// Unit-prefix text of `value` with `digits` significant digits, truncated.
/// In the seconds style `previous` is the buffer's current text: a " S",
/// "mS" or "uS" found in it fixes the prefix (see the axis labels).
/// Values too large for the format keep whole decimal digits in each
/// position (15000 V gives " 15000 V"); infinities and NaN give digit texts
/// of bounded length. An unknown style gives an empty text.
std::string format_quantity(float value, int digits, QuantityStyle style, std::string_view previous = {});

/// Right-aligned, blank-padded decimal field of `width` characters; a value
/// of 0 is written as "   0". `nonzero` (if given) receives false for 0.
/// Values outside 0 ... 10^width - 1 are saturated into that range.
std::string format_fixed_width(int value, int width, bool* nonzero = nullptr);

/// Reads an engineering number ("9.999MHz", "-500.0mV", "1.5e3", "12k").
/// Returns nullopt for an empty text; a text without digits gives 0.
/// Overlong mantissas or exponents give infinity or 0, never overflow.
std::optional<double> parse_quantity(std::string_view text);

/// The shortest decimal text that reads back as the same double or float
/// ("15", "0.15"), appended to `out`.
void append_shortest(std::string& out, double value);
void append_shortest(std::string& out, float value);
/// append_shortest of a float into a new text.
std::string shortest_float_text(float value);

/// Truncation toward zero to an int that never overflows: values beyond the
/// int range (and infinities) saturate to INT_MAX / INT_MIN, NaN gives 0.
int saturate_to_int(double value);

/// A double as a float; values beyond the float range saturate to +/-FLT_MAX,
/// NaN gives 0.
float saturate_to_float(double value);

}  // namespace zrt
