// `zrt770 info FILE [--json]`: the header values and the length of a
// waveform file.
#include <algorithm>
#include <iostream>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "cli_common.h"
#include "numtext/number_text.h"
#include "waveform_io.h"

namespace zrt::cli {

namespace {

struct InfoOptions {
  std::string path;
  std::optional<std::string> format;
  bool json = false;
  ValueFileOptions values;
};

// The printed items in order: key and value text (numbers only, so the JSON
// form needs no escaping).
std::vector<std::pair<std::string, std::string>> info_items(FileFormat format, const Document& doc) {
  std::vector<std::pair<std::string, std::string>> items = {
      {"format", std::string(format_name(format))},
      {"sampling", std::to_string(doc.sampling_frequency)},
      {"amplitude", shortest_float_text(doc.amplitude_range)},
      {"samples", std::to_string(doc.length())},
  };
  if (doc.length() > 0) {
    const auto first = doc.samples.begin();
    const auto [lowest, highest] = std::minmax_element(first, first + doc.length());
    items.emplace_back("min", std::to_string(*lowest));
    items.emplace_back("max", std::to_string(*highest));
  }
  return items;
}

void print_items(const std::vector<std::pair<std::string, std::string>>& items, bool json) {
  if (!json) {
    for (const auto& [key, value] : items) std::cout << key << ": " << value << '\n';
    return;
  }
  std::cout << '{';
  for (std::size_t i = 0; i < items.size(); ++i) {
    const bool is_text = items[i].first == "format";
    std::cout << (i == 0 ? "" : ", ") << '"' << items[i].first << "\": " << (is_text ? "\"" : "") << items[i].second
              << (is_text ? "\"" : "");
  }
  std::cout << "}\n";
}

}  // namespace

void add_info_command(CLI::App& app, int& exit_code) {
  auto* sub = app.add_subcommand(
      "info", "Print the format, sampling frequency, amplitude range, length and code range of FILE");
  auto o = std::make_shared<InfoOptions>();
  sub->add_option("FILE", o->path,
                  "Waveform file (format by name: .txt, .csv/.tsv, .wav, .npy, .mat, .npz, else native), or - for standard input")
      ->required();
  sub->add_option("--format", o->format, "Format of standard input: native (default), text, csv, wav, npy, mat or npz");
  add_value_file_options(*sub, o->values);
  sub->add_flag("--json", o->json, "Print the same keys as one JSON object");
  sub->callback([&exit_code, o] {
    std::optional<FileFormat> given;
    if (!read_format_option("info", o->format, {o->path}, given)) {
      exit_code = kExitUsage;
      return;
    }
    const auto read_options = read_value_file_options("info", o->values);
    if (!read_options) {
      exit_code = kExitUsage;
      return;
    }
    auto state = std::make_unique<AppState>();
    FileFormat read_as = format_of(o->path, given);
    exit_code = load_waveform(o->path, *state, read_as, *read_options, &read_as);
    if (exit_code != kExitOk) return;
    warn_if_empty_or_zero(o->path, state->doc, read_as);
    print_items(info_items(read_as, state->doc), o->json);
  });
}

}  // namespace zrt::cli
