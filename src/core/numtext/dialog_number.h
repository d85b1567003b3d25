#pragma once
// The digits-and-exponent form in which the dialogs remember numbers:
// (m, e) stands for 0.m x 10^e with the sign of m.
#include <optional>
#include <string>
#include <string_view>

namespace zrt {

/// A remembered dialog number: 0.digits x 10^exponent, sign of digits.
struct DialogNumber {
  int digits = 0;
  int exponent = 0;
  friend bool operator==(const DialogNumber&, const DialogNumber&) = default;
};

DialogNumber dialog_number_from_value(double value);
std::string dialog_number_to_text(DialogNumber number);
float dialog_number_to_value(DialogNumber number);

/// Reads a field text ("15", "0.15", "50%"); nullopt when invalid or empty.
struct FieldNumber {
  DialogNumber number;
  bool percent = false;
};
std::optional<FieldNumber> dialog_number_from_field(std::string_view text);

}  // namespace zrt
