// `zrt770 measure` and `zrt770 spectrum`: the measurements and the level
// spectrum of a range of samples, from the core's measure subsystem.
#include <iostream>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "cli_common.h"
#include "measure/measurements.h"
#include "measure/spectrum.h"
#include "plot_module.h"
#include "waveform_io.h"

namespace zrt::cli {

namespace {

struct RangeOptions {
  std::string path;
  std::optional<std::string> from;
  std::optional<std::string> to;
  std::optional<std::string> format;
  bool json = false;
  ValueFileOptions values;
};

struct SpectrumOptions : RangeOptions {
  std::string window = "hann";
  std::optional<std::string> out;
};

void add_range_options(CLI::App& sub, RangeOptions& o) {
  sub.add_option("FILE", o.path, "Waveform file (format by name: .txt, .csv/.tsv, .wav, .npy, else native), or -")
      ->required();
  add_value_file_options(sub, o.values);
  sub.add_option("--from", o.from, "First sample index (default 0)");
  sub.add_option("--to", o.to, "Last sample index, inclusive (default the last index)");
  sub.add_flag("--json", o.json, "Print the same keys as one JSON object");
}

std::optional<long long> read_index(std::string_view command, std::string_view option,
                                    const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  const auto value = parse_digits(*text);
  if (!value)
    usage_error(command, std::string(option) + " " + in_quotes(*text) + " is not a sample index (digits only)");
  return value;
}

// The option texts are checked before the file is read; the range against
// the file's length after.
struct IndexTexts {
  std::optional<long long> from, to;
  bool ok = true;
};
IndexTexts read_indices(std::string_view command, const RangeOptions& o) {
  IndexTexts t;
  t.from = read_index(command, "--from", o.from);
  t.to = read_index(command, "--to", o.to);
  t.ok = (!o.from || t.from) && (!o.to || t.to);
  return t;
}

std::optional<SampleRange> checked_range(std::string_view command, const IndexTexts& t, const Document& doc) {
  const long long last = doc.last_index;
  const long long from = t.from.value_or(0);
  const long long to = t.to.value_or(last);
  const auto beyond = [&](std::string_view option, long long value) {
    usage_error(command, std::string(option) + " " + std::to_string(value) + " lies beyond the last index " +
                             std::to_string(last));
    return std::nullopt;
  };
  if (from > last) return beyond("--from", from);
  if (to > last) return beyond("--to", to);
  if (from > to) {
    usage_error(command, "--from " + std::to_string(from) + " lies after --to " + std::to_string(to));
    return std::nullopt;
  }
  if (to - from < 1) {
    usage_error(command,
                "the range " + std::to_string(from) + " ... " + std::to_string(to) + " holds fewer than 2 samples");
    return std::nullopt;
  }
  return SampleRange{static_cast<int>(from), static_cast<int>(to)};
}

using Items = std::vector<std::pair<std::string, std::string>>;

// `key: value` lines, or one JSON object whose values are the texts as they
// stand (numbers, or JSON arrays of numbers).
void print_items(const Items& items, bool json) {
  if (!json) {
    for (const auto& [key, value] : items) std::cout << key << ": " << value << '\n';
    return;
  }
  std::cout << '{';
  for (std::size_t i = 0; i < items.size(); ++i) {
    std::cout << (i == 0 ? "" : ", ") << '"' << items[i].first << "\": " << items[i].second;
  }
  std::cout << "}\n";
}

struct Loaded {
  std::unique_ptr<AppState> state = std::make_unique<AppState>();
  SampleRange range;
};

// Reads FILE and checks the range; the exit status on failure.
int load_range(std::string_view command, const RangeOptions& o, std::optional<FileFormat> input_format, Loaded& out) {
  const auto indices = read_indices(command, o);
  const auto read = read_value_file_options(command, o.values);
  if (!indices.ok || !read) return kExitUsage;
  if (const int status = load_waveform(o.path, *out.state, format_of(o.path, input_format), *read); status != kExitOk) {
    return status;
  }
  const auto range = checked_range(command, indices, out.state->doc);
  if (!range) return kExitUsage;
  out.range = *range;
  return kExitOk;
}

int run_measure(const RangeOptions& o) {
  std::optional<FileFormat> input_format;
  if (!read_format_option("measure", o.format, {o.path}, input_format)) return kExitUsage;
  Loaded loaded;
  if (const int status = load_range("measure", o, input_format, loaded); status != kExitOk) return status;
  const auto m = measure(loaded.state->doc, loaded.range);
  Items items = {{"from", std::to_string(loaded.range.first)}, {"to", std::to_string(loaded.range.last)}};
  for (const auto& [key, value] : measurement_items(m)) items.emplace_back(key, number_text(value));
  print_items(items, o.json);
  return kExitOk;
}

Items summary_items(const PeakSummary& p, bool json) {
  Items items = {{"fundamental", number_text(p.fundamental)}, {"level", number_text(p.level)}};
  for (const auto& h : p.harmonics) {
    const std::string f = number_text(h.frequency);
    const std::string l = number_text(h.level_dbc);
    items.emplace_back("h" + std::to_string(h.order), json ? "[" + f + ", " + l + "]" : f + " " + l);
  }
  if (p.thd_db) {
    items.emplace_back("thd", number_text(*p.thd_db));
    items.emplace_back("thd-percent", number_text(*p.thd_percent));
  }
  if (p.sfdr) items.emplace_back("sfdr", number_text(*p.sfdr));
  return items;
}

enum class SpectrumOut { Csv, Png, Pdf };

std::optional<SpectrumOut> out_format_word(std::string_view word) {
  if (word == "csv") return SpectrumOut::Csv;
  if (word == "png") return SpectrumOut::Png;
  if (word == "pdf") return SpectrumOut::Pdf;
  return std::nullopt;
}

// The output's format by name, or for `-o -` the --format value; --format
// may instead name the format of FILE `-`.
std::optional<SpectrumOut> out_format(const SpectrumOptions& o, std::optional<FileFormat>& input_format) {
  const auto named = o.format ? out_format_word(*o.format) : std::nullopt;
  const bool stdout_out = *o.out == kStandardStream;
  if (o.format && !(named && stdout_out) && !read_format_option("spectrum", o.format, {o.path}, input_format)) {
    return std::nullopt;
  }
  if (stdout_out) {
    if (!named) usage_error("spectrum", "-o - needs --format csv, --format png or --format pdf");
    return named;
  }
  if (ends_with_in_any_case(*o.out, ".csv")) return SpectrumOut::Csv;
  if (ends_with_in_any_case(*o.out, ".png")) return SpectrumOut::Png;
  if (ends_with_in_any_case(*o.out, ".pdf")) return SpectrumOut::Pdf;
  usage_error("spectrum", in_quotes(*o.out) + ": the output must end in .csv, .png or .pdf");
  return std::nullopt;
}

int write_plot(const SpectrumOptions& o, SpectrumOut format, const Spectrum& s,
               const std::optional<PeakSummary>& summary) {
  std::string bytes;
  std::string error;
  if (!draw_spectrum_plot(s, summary, format == SpectrumOut::Pdf ? PlotFormat::Pdf : PlotFormat::Png, bytes, error)) {
    print_error(display_name(*o.out, true) + ": " + error);
    return kExitFailed;
  }
  return store_bytes(*o.out, bytes);
}

int run_spectrum(const SpectrumOptions& o) {
  const auto window = window_from_name(o.window);
  if (!window) {
    return usage_error("spectrum",
                       "--window " + in_quotes(o.window) + " is not a window (rect, hann, blackman-harris or flattop)");
  }
  std::optional<FileFormat> input_format;
  std::optional<SpectrumOut> format;
  if (o.out) {
    format = out_format(o, input_format);
    if (!format) return kExitUsage;
  } else if (!read_format_option("spectrum", o.format, {o.path}, input_format)) {
    return kExitUsage;
  }
  Loaded loaded;
  if (const int status = load_range("spectrum", o, input_format, loaded); status != kExitOk) return status;
  const std::span<const SampleCode> codes(loaded.state->doc.samples.data() + loaded.range.first,
                                          static_cast<std::size_t>(loaded.range.count()));
  const auto spectrum = level_spectrum(codes, loaded.state->doc.sampling_frequency, *window);
  if (format == SpectrumOut::Csv) return store_bytes(*o.out, spectrum_csv_text(spectrum));
  const auto summary = peak_summary(spectrum, codes);
  if (format) return write_plot(o, *format, spectrum, summary);
  if (!summary) {
    print_error(display_name(o.path, false) + ": the range is flat: no fundamental");
    if (o.json) std::cout << "{}\n";
    return kExitOk;
  }
  print_items(summary_items(*summary, o.json), o.json);
  return kExitOk;
}

}  // namespace

void add_measure_command(CLI::App& app, int& exit_code) {
  auto* sub = app.add_subcommand("measure", "Print the measurements of samples I ... J of FILE");
  auto o = std::make_shared<RangeOptions>();
  add_range_options(*sub, *o);
  sub->add_option("--format", o->format, "Format of FILE -: native (default), text, csv, wav or npy");
  sub->callback([&exit_code, o] { exit_code = run_measure(*o); });
}

void add_spectrum_command(CLI::App& app, int& exit_code) {
  auto* sub =
      app.add_subcommand("spectrum", "Print the peak summary of samples I ... J of FILE, or write the spectrum");
  auto o = std::make_shared<SpectrumOptions>();
  add_range_options(*sub, *o);
  sub->add_option("--window", o->window, "rect, hann (default), blackman-harris or flattop");
  sub->add_option("-o,--output", o->out, "Write the spectrum: .csv, .png or .pdf, or - with --format csv|png|pdf");
  sub->add_option("--format", o->format, "csv, png or pdf for -o -; native, text, csv, wav or npy for FILE -");
  sub->callback([&exit_code, o] { exit_code = run_spectrum(*o); });
}

}  // namespace zrt::cli
