// `zrt770 info FILE`: the header values and the length of a waveform file.
#include <algorithm>
#include <iostream>
#include <memory>

#include "cli_common.h"
#include "waveform_io.h"

namespace zrt::cli {

void add_info_command(CLI::App& app, int& exit_code) {
  auto* sub = app.add_subcommand("info", "Print the format, sampling frequency, amplitude range, length and code range of FILE");
  auto path = std::make_shared<std::string>();
  sub->add_option("FILE", *path, "Waveform file (text when it ends in .txt, else native)")->required();
  sub->callback([&exit_code, path] {
    auto state = std::make_unique<AppState>();
    exit_code = load_waveform(*path, *state);
    if (exit_code != kExitOk) return;
    const Document& doc = state->doc;
    std::cout << "format: " << (format_of(*path) == FileFormat::Text ? "text" : "native") << '\n'
              << "sampling: " << doc.sampling_frequency << '\n'
              << "amplitude: " << shortest_float_text(doc.amplitude_range) << '\n'
              << "samples: " << doc.length() << '\n';
    if (doc.length() > 0) {
      const auto first = doc.samples.begin();
      const auto [lowest, highest] = std::minmax_element(first, first + doc.length());
      std::cout << "min: " << *lowest << '\n' << "max: " << *highest << '\n';
    }
  });
}

}  // namespace zrt::cli
