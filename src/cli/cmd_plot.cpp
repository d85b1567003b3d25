// `zrt770 plot FILE -o OUT [--page-width P]`: the printed page of the Print
// command into a PDF or PNG file. The drawing itself is in the plot module,
// loaded only here.
#include <memory>
#include <optional>

#include "cli_common.h"
#include "files/atomic_file.h"
#include "formats/file_format.h"
#include "plot_module.h"
#include "waveform_io.h"

namespace zrt::cli {

namespace {

constexpr int kMaxPageWidth = 20000;  // a PNG page is drawn in strips of bounded memory at any width

struct PlotOptions {
  std::string path;
  std::string out;
  std::string page_width = "4800";
  std::optional<std::string> format;
  ValueFileOptions values;
};

std::optional<PlotFormat> plot_format_name(std::string_view word) {
  if (word == "pdf") return PlotFormat::Pdf;
  if (word == "png") return PlotFormat::Png;
  return std::nullopt;
}

// The output's format: by name, or for `-o -` the --format value (pdf, png).
// --format may instead name the format of FILE `-` (native, text).
std::optional<PlotFormat> output_format(const PlotOptions& o, std::optional<FileFormat>& input_format) {
  input_format.reset();
  const auto named = o.format ? plot_format_name(*o.format) : std::nullopt;
  if (o.format && !named && !read_format_option("plot", o.format, {o.path}, input_format)) return std::nullopt;
  if (o.out == kStandardStream) {
    if (!named) usage_error("plot", "-o - needs --format pdf or --format png");
    return named;
  }
  if (named) {
    usage_error("plot", "--format " + in_quotes(*o.format) + " names the format of -o - only");
    return std::nullopt;
  }
  if (zrt::ends_with_in_any_case(o.out, ".pdf")) return PlotFormat::Pdf;
  if (zrt::ends_with_in_any_case(o.out, ".png")) return PlotFormat::Png;
  usage_error("plot", in_quotes(o.out) + ": the output must end in .pdf or .png");
  return std::nullopt;
}

int run_plot(const PlotOptions& o) {
  const auto page_width = read_number_option("plot", "--page-width", o.page_width, 1, kMaxPageWidth);
  const auto read = read_value_file_options("plot", o.values);
  if (!page_width || !read) return kExitUsage;
  std::optional<FileFormat> input_format;
  const auto format = output_format(o, input_format);
  if (!format) return kExitUsage;
  auto state = std::make_unique<AppState>();
  if (const int status = load_waveform(o.path, *state, format_of(o.path, input_format), *read); status != kExitOk) {
    return status;
  }
  std::string bytes;
  std::string error;
  if (!draw_plot(state->doc, *page_width, *format, bytes, error)) {
    print_error(display_name(o.out, true) + ": " + error);
    return kExitFailed;
  }
  return store_bytes(o.out, bytes);
}

}  // namespace

void add_plot_command(CLI::App& app, int& exit_code) {
  auto* sub = app.add_subcommand("plot", "Draw the printed page of FILE into OUT (.pdf or .png)");
  auto o = std::make_shared<PlotOptions>();
  sub->add_option("FILE", o->path, "Waveform file (format by name: .txt, .csv/.tsv, .wav, .npy, .mat, .npz, else native), or -")
      ->required();
  add_value_file_options(*sub, o->values);
  sub->add_option("-o,--output", o->out, "Output file, .pdf or .png, or - with --format pdf or png")->required();
  sub->add_option("--page-width", o->page_width,
                  "Physical page width in device units, 1 ... " + std::to_string(kMaxPageWidth) + " (default 4800)");
  sub->add_option("--format", o->format, "pdf or png for -o -; native, text, csv, wav, npy, mat or npz for FILE -");
  sub->callback([&exit_code, o] { exit_code = run_plot(*o); });
}

}  // namespace zrt::cli
