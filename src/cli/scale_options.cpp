#include "scale_options.h"

#include "cli_common.h"
#include "document/scale_dialog.h"
#include "numtext/number_text.h"
#include "waveform_io.h"

namespace zrt::cli {

namespace {

std::string volts(float value) { return shortest_float_text(value) + " V"; }

void warn_about_sampling(std::string_view option, const std::string& text, const ScaleFieldReading& r) {
  const bool limited = r.sampling != r.sampling_read;
  if (r.sampling_whole && !limited) return;
  std::string message = std::string(option) + " " + in_quotes(text);
  if (!r.sampling_whole) message += " read as " + std::to_string(r.sampling_read) + " Hz,";
  if (limited) message += " limited to " + std::to_string(r.sampling) + " Hz";
  if (message.back() == ',') message.pop_back();
  message += r.sampling_whole ? " (the sampling frequency is 100 ... 9999000 Hz)"
                              : " (the sampling frequency is given in hertz as digits)";
  print_error(message);
}

void warn_about_amplitude(const std::string& text, const ScaleFieldReading& r) {
  if (!r.amplitude_accepted) {
    print_error("--amplitude-range " + in_quotes(text) + " not read, the amplitude range stays " + volts(r.amplitude) +
                " (the amplitude range is given in volts as a decimal number of at most 5 characters)");
    return;
  }
  const bool limited = r.amplitude != r.amplitude_read;
  if (r.amplitude_whole && !limited) return;
  std::string message = "--amplitude-range " + in_quotes(text);
  if (!r.amplitude_whole) message += " read as " + volts(r.amplitude_read) + ",";
  if (limited) message += " limited to " + volts(r.amplitude);
  if (message.back() == ',') message.pop_back();
  message += r.amplitude_whole ? " (the amplitude range is 0.15 ... 15 V)" : " (only the first 5 characters are read)";
  print_error(message);
}

}  // namespace

void warn_about_scale_texts(const AppState& state, const std::optional<std::string>& sampling,
                            const std::optional<std::string>& amplitude_range) {
  if (!sampling && !amplitude_range) return;
  const ScaleFieldTexts opening = scale_dialog_opening_texts(state);
  const ScaleFieldReading reading =
      read_scale_fields(state, {sampling.value_or(opening.sampling), amplitude_range.value_or(opening.amplitude)});
  if (sampling) warn_about_sampling("--sampling", *sampling, reading);
  if (amplitude_range) warn_about_amplitude(*amplitude_range, reading);
}

int read_resample_text(const AppState& state, const std::string& text) {
  const ScaleFieldReading reading = read_scale_fields(state, {text, scale_dialog_opening_texts(state).amplitude});
  warn_about_sampling("--resample", text, reading);
  return reading.sampling;
}

}  // namespace zrt::cli
