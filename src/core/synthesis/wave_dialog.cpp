#include "synthesis/wave_dialog.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <span>

#include "numtext/dialog_number.h"
#include "numtext/number_text.h"
#include "synthesis/generators.h"

namespace zrt {

namespace {

constexpr int kMinLength = 8;
constexpr int kMaxLength = kBufferSize;
constexpr std::size_t kFieldReadLimit = 99;  // characters of a field that are read
constexpr std::size_t kFilterReadLimit = 9;  // characters the field filter sees
constexpr int kPreviewWidth = 180;
constexpr int kPreviewCentre = 59;
constexpr int kPreviewBottom = 120;

std::size_t index_of(WaveField field) { return static_cast<std::size_t>(field); }

std::string format_one_decimal(double value) {
  char text[400];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

std::string format_percent(int percentage) { return std::to_string(percentage) + "%"; }

std::string format_unsigned(int value) { return std::to_string(static_cast<unsigned>(value)); }

bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A field read as a decimal number: the value and the first character after
// it ('\0' when the number ends the text).
struct FieldReading {
  double value = 0;
  char next = '\0';
};

// Reads leading white space, an optional sign, digits with an optional
// point and an optional exponent, like strtod but never locale-dependent
// and without strtod's "inf", "nan" and hexadecimal forms. Text that does
// not start a number reads as 0 followed by its own first character. An
// overflowing exponent gives an infinite value, as strtod does.
FieldReading read_field_number(std::string_view text) {
  if (text.size() > kFieldReadLimit) text = text.substr(0, kFieldReadLimit);
  const auto at = [&](std::size_t i) { return i < text.size() ? text[i] : '\0'; };
  std::size_t i = 0;
  while (is_space(at(i))) ++i;
  bool negative = false;
  if (at(i) == '+' || at(i) == '-') {
    negative = at(i) == '-';
    ++i;
  }
  const std::size_t mantissa = i;
  std::size_t digits = 0;
  std::size_t leading_integer_digits = 0;  // significant digits before the point
  bool significant = false;
  while (is_digit(at(i))) {
    if (at(i) != '0') significant = true;
    if (significant) ++leading_integer_digits;
    ++digits;
    ++i;
  }
  if (at(i) == '.') {
    ++i;
    while (is_digit(at(i))) {
      ++digits;
      ++i;
    }
  }
  if (digits == 0) return {0.0, at(0)};
  long exponent = 0;
  if (at(i) == 'e' || at(i) == 'E') {
    std::size_t j = i + 1;
    bool exponent_negative = false;
    if (at(j) == '+' || at(j) == '-') {
      exponent_negative = at(j) == '-';
      ++j;
    }
    if (is_digit(at(j))) {
      while (is_digit(at(j))) {
        if (exponent < 100000) exponent = exponent * 10 + (at(j) - '0');
        ++j;
      }
      if (exponent_negative) exponent = -exponent;
      i = j;
    }
  }
  double value = 0;
  const char* first = text.data() + mantissa;
  const char* last = text.data() + i;
  auto [end, error] = std::from_chars(first, last, value);
  if (error == std::errc::result_out_of_range) {
    const long magnitude = static_cast<long>(leading_integer_digits) + exponent;
    value = magnitude > 0 ? HUGE_VAL : 0.0;
  } else if (error != std::errc() || end != last) {
    value = 0;  // not reachable: the span was checked above
  }
  return {negative ? -value : value, at(i)};
}

// Volts or a whole percentage of the amplitude and offset fields, with
// their limits. Returns the half-scale value (a or o).
struct LevelField {
  bool& percent;
  DialogNumber& number;
  double percent_min;
  double volt_min;
};

float read_level_field(LevelField field, std::string& text, double amplitude_range) {
  const FieldReading r = read_field_number(text);
  if (r.next == '%') {
    const bool rewrite = r.value != static_cast<double>(field.number.digits);
    field.percent = true;
    double p = r.value;
    if (p < field.percent_min) p = field.percent_min;
    if (p > 10000) p = 10000;
    const int percentage = static_cast<int>(std::trunc(p));
    field.number.digits = percentage;  // the exponent stays as it was
    if (rewrite) text = format_percent(percentage);
    return static_cast<float>(percentage * 2.0 / 100);
  }
  field.percent = false;
  double v = r.value;
  bool limited = false;
  if (v > 1000) {
    v = 1000;
    limited = true;
  } else if (v < field.volt_min) {
    v = field.volt_min;
    limited = true;
  }
  if (limited) text = format_one_decimal(v);
  field.number = dialog_number_from_value(v);
  if (amplitude_range == 0) return 0.0f;
  return static_cast<float>(v * 2 / amplitude_range);
}

// Truncated integer field with limits; the field shows the integer when
// limited.
int read_integer_field(std::string& text, int min, int max) {
  double v = std::trunc(read_field_number(text).value);
  bool limited = true;
  if (v > max) {
    v = max;
  } else if (v < min) {
    v = min;
  } else {
    limited = false;
  }
  const int value = static_cast<int>(v);
  if (limited) text = std::to_string(value);
  return value;
}

// Repeated steps of 360 as the dialog reduces the phase; values so large
// that a step no longer changes them are brought near the range first.
double reduce_phase(double phase) {
  if (!std::isfinite(phase)) return 0;
  constexpr double kLoopLimit = 1e9;
  if (phase >= 360) {
    if (phase >= kLoopLimit) phase = std::fmod(phase, 360.0);
    while (phase >= 360) phase -= 360;
  } else if (phase <= -360) {
    if (phase <= -kLoopLimit) phase = std::fmod(phase, 360.0);
    while (phase <= -360) phase += 360;
  }
  return phase;
}

double document_amplitude_range(const AppState& state) {
  return state.document_open ? state.doc.amplitude_range : state.default_amplitude_range;
}

GeneratorArgs generator_args(const AppState& state, double full_scale) {
  const WaveWorkingValues& w = state.wave.working;
  GeneratorArgs args;
  args.full_scale = full_scale;
  args.offset = w.offset;
  args.cycles = w.cycles;
  args.phase = w.phase;
  args.amplitude = w.amplitude;
  args.duty = w.duty;
  args.zero_crossings = state.wave.zero_crossings;
  args.damping = w.damping;
  return args;
}

bool is_filtered(WaveField field) { return field != WaveField::Length && field != WaveField::ZeroCrossings; }

}  // namespace

int wave_field_control_id(WaveField field) {
  switch (field) {
    case WaveField::Length: return 102;
    case WaveField::Cycles: return 101;
    case WaveField::Amplitude: return 104;
    case WaveField::Offset: return 108;
    case WaveField::Phase: return 106;
    case WaveField::Duty: return 112;
    case WaveField::ZeroCrossings: return 105;
    case WaveField::Damping: return 109;
  }
  return 0;
}

WaveFieldTexts wave_dialog_opening_texts(const AppState& state) {
  const WaveParams& w = state.wave;
  WaveFieldTexts texts;
  texts[index_of(WaveField::Length)] = format_unsigned(state.standard_length);
  texts[index_of(WaveField::Cycles)] = dialog_number_to_text(w.cycles);
  texts[index_of(WaveField::Amplitude)] =
      w.amplitude_percent ? format_percent(state.amplitude_text.digits) : dialog_number_to_text(state.amplitude_text);
  texts[index_of(WaveField::Offset)] =
      w.offset_percent ? format_percent(w.offset.digits) : dialog_number_to_text(w.offset);
  texts[index_of(WaveField::Phase)] = dialog_number_to_text(w.phase);
  texts[index_of(WaveField::Duty)] = dialog_number_to_text(w.duty);
  texts[index_of(WaveField::ZeroCrossings)] = format_unsigned(w.zero_crossings);
  texts[index_of(WaveField::Damping)] = dialog_number_to_text(w.damping);
  return texts;
}

WaveFieldEnables wave_field_enables(int shape) {
  WaveFieldEnables e;  // every parameter but the shape extras
  e.duty = e.zero_crossings = e.damping = true;
  switch (shape) {
    case Sine:
    case Ramp: e.duty = e.zero_crossings = e.damping = false; break;
    case Square:
    case Triangle: e.zero_crossings = e.damping = false; break;
    case SinX: e.duty = e.damping = false; break;
    case ExpRise:
    case ExpFall: e.duty = e.zero_crossings = false; break;
    case Noise: e.cycles = e.phase = e.duty = e.zero_crossings = e.damping = false; break;
    case Dc: e.cycles = e.amplitude = e.phase = e.duty = e.zero_crossings = e.damping = false; break;
    default: break;  // no shape: all seven stay set
  }
  return e;
}

int read_wave_length_field(std::string& text) { return read_integer_field(text, kMinLength, kMaxLength); }

void read_wave_fields(AppState& state, WaveFieldTexts& texts) {
  WaveParams& w = state.wave;
  const double range = document_amplitude_range(state);
  auto text = [&](WaveField f) -> std::string& { return texts[index_of(f)]; };

  state.standard_length = read_wave_length_field(text(WaveField::Length));

  {
    double c = read_field_number(text(WaveField::Cycles)).value;
    bool limited = true;
    if (c > 100) {
      c = 100;
    } else if (!(c > 0)) {
      c = 1.0;  // not a small positive value
    } else {
      limited = false;
    }
    if (limited) text(WaveField::Cycles) = format_one_decimal(c);
    w.cycles = dialog_number_from_value(c);
    w.working.cycles = static_cast<float>(c);
  }

  w.working.amplitude =
      read_level_field({w.amplitude_percent, state.amplitude_text, 0, 0}, text(WaveField::Amplitude), range);
  w.working.offset = read_level_field({w.offset_percent, w.offset, 0, -1000}, text(WaveField::Offset), range);

  {
    const double phase = reduce_phase(read_field_number(text(WaveField::Phase)).value);
    w.phase = dialog_number_from_value(phase);
    w.working.phase = static_cast<float>(phase);
  }

  {
    double d = read_field_number(text(WaveField::Duty)).value;
    bool limited = true;
    if (d >= 100) {
      d = 99;
    } else if (d <= 0) {
      d = 1;
    } else {
      limited = false;
    }
    if (limited) text(WaveField::Duty) = format_one_decimal(d);
    w.duty = dialog_number_from_value(d);
    w.working.duty = static_cast<float>(d / 100);
  }

  w.zero_crossings = read_integer_field(text(WaveField::ZeroCrossings), 1, 100);

  {
    double k = read_field_number(text(WaveField::Damping)).value;
    bool limited = true;
    if (k > 500) {
      k = 500;
    } else if (k < -500) {
      k = -500;
    } else {
      limited = false;
    }
    if (limited) text(WaveField::Damping) = format_one_decimal(k);
    w.damping = dialog_number_from_value(k);
    w.working.damping = static_cast<float>(k);
  }
}

std::optional<std::string> filter_wave_field(const std::string& text) {
  const std::string_view seen = std::string_view(text).substr(0, kFilterReadLimit);
  std::string filtered;
  bool removed = false;
  bool point = false;
  for (std::size_t i = 0; i < seen.size(); ++i) {
    const char c = seen[i];
    if (c == '%') return std::nullopt;  // a percentage is left as typed
    const bool keep = is_digit(c) || ((c == '+' || c == '-') && i == 0) || (c == '.' && !point);
    if (c == '.') point = true;
    if (keep) {
      filtered += c;
    } else {
      removed = true;
    }
  }
  if (!removed) return std::nullopt;
  return filtered;
}

void choose_wave_shape(AppState& state, int shape) {
  state.wave.shape = shape;
  state.wave.enables = wave_field_enables(shape);
}

void confirm_wave_dialog(AppState& state, WaveFieldTexts& texts) {
  read_wave_fields(state, texts);
  const auto count = static_cast<std::size_t>(state.standard_length);
  generate_shape(state.wave.shape, std::span(state.standard).first(count), generator_args(state, 2047.0),
                 state.noise_state);
}

std::array<int, 180> wave_preview_rows(AppState& state) {
  // The generators write into a cleared scratch array, as the dialog does;
  // an unknown shape leaves it 0 (the centre line).
  std::array<SampleCode, 500> codes{};
  generate_shape(state.wave.shape, std::span(codes).first(kPreviewWidth), generator_args(state, 59.0),
                 state.noise_state);
  std::array<int, 180> rows{};
  for (std::size_t x = 0; x < rows.size(); ++x) {
    int y = kPreviewCentre - codes[x];
    if (y < 0) y = 0;
    if (y > kPreviewBottom) y = kPreviewBottom;
    rows[x] = y;
  }
  return rows;
}

WaveDialogSession open_wave_dialog(AppState& state) {
  WaveDialogSession session;
  session.initialised = false;
  session.last_control = 1;
  session.shape_seen_last = state.wave.shape;
  session.texts = wave_dialog_opening_texts(state);
  read_wave_fields(state, session.texts);
  session.initialised = true;
  return session;
}

bool wave_dialog_notified(AppState& state, WaveDialogSession& session, int control) {
  if (!session.initialised || control == session.last_control) return false;
  read_wave_fields(state, session.texts);
  session.last_control = control;
  return true;
}

bool wave_dialog_shape_selected(AppState& state, WaveDialogSession& session, int shape) {
  bool changed = false;
  if (shape != session.shape_seen_last) {
    choose_wave_shape(state, shape);
    session.shape_seen_last = shape;
    changed = true;
  }
  const bool read = wave_dialog_notified(state, session, kIdWaveShapeList);
  return changed || read;
}

bool paste_wave_field(AppState& state, WaveDialogSession& session, WaveField field, const std::string& text) {
  std::string& slot = session.texts[index_of(field)];
  slot = text;
  if (session.initialised && is_filtered(field)) {
    if (auto filtered = filter_wave_field(slot)) slot = *filtered;
  }
  return wave_dialog_notified(state, session, wave_field_control_id(field));
}

std::optional<WaveFieldTexts> fill_wave_dialog_with(AppState& state, int shape,
                                                    const std::vector<std::pair<WaveField, std::string>>& texts) {
  if (shape < 0 || shape >= kShapeCount) return std::nullopt;
  WaveDialogSession session = open_wave_dialog(state);
  wave_dialog_shape_selected(state, session, shape);
  for (const auto& [field, text] : texts) paste_wave_field(state, session, field, text);
  return session.texts;
}

bool confirm_wave_dialog_with(AppState& state, int shape, const std::vector<std::pair<WaveField, std::string>>& texts) {
  auto filled = fill_wave_dialog_with(state, shape, texts);
  if (!filled) return false;
  confirm_wave_dialog(state, *filled);
  return true;
}

std::optional<int> shape_from_word(std::string_view word) {
  constexpr std::string_view kWords[kShapeCount] = {"sine",     "square",   "triangle", "ramp", "sinc",
                                                    "exp-rise", "exp-fall", "noise",    "dc"};
  for (int i = 0; i < kShapeCount; ++i) {
    if (word == kWords[i]) return i;
  }
  return std::nullopt;
}

std::optional<WaveField> wave_field_from_word(std::string_view word) {
  constexpr std::string_view kWords[kWaveFieldCount] = {"length", "cycles", "ampl",      "offset",
                                                        "phase",  "duty",   "zerocross", "damp"};
  for (int i = 0; i < kWaveFieldCount; ++i) {
    if (word == kWords[i]) return static_cast<WaveField>(i);
  }
  return std::nullopt;
}

}  // namespace zrt
