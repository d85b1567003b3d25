#pragma once
// Delimited text files (CSV, TSV, blank-separated) as oscilloscopes,
// simulators, spreadsheets, pandas, numpy and MATLAB write them, and the
// CSV file this program writes.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/app_state.h"
#include "formats/csv_layout.h"
#include "formats/imported_values.h"
#include "formats/text_encoding.h"

namespace zrt {

/// Reads delimited text fed in chunks split anywhere, in bounded memory: the
/// first lines give the layout (see find_csv_layout), then every row is read
/// as it arrives, keeping the first 131072 values and counting the rest.
/// The encoding (UTF-8 with or without its mark, UTF-16 with its mark) and
/// the line ends (LF, CR LF, CR) are taken as they come. A line longer than
/// 256 KiB is read field by field as the file's one row of values. The time
/// column gives the sampling frequency (1 / median step, whole hertz; steps
/// more than 1 % from the median are refused unless `resample` is set, which
/// interpolates linearly onto that grid from the first time); without one, a
/// time step in the header does. The comment line this program writes gives
/// the sampling frequency and the amplitude range.
class CsvReader {
 public:
  explicit CsvReader(CsvOptions options = {});
  void feed(std::string_view chunk);
  /// 131072 values are kept: a stream may stop here.
  bool holds_all_it_keeps() const;
  /// The values, or the refusal. `cut_short`: the stream was stopped, so
  /// more values follow uncounted (said in a warning).
  DecodedFile finish(bool cut_short);
  /// The layout found (after finish; nullopt for a refused file).
  const std::optional<CsvLayout>& layout() const { return layout_; }

 private:
  std::size_t take_lines(std::string_view text);  // the bytes of the whole lines taken
  void take_rest(bool at_end);
  void take_line(std::string_view line);
  void decide_layout(bool at_end);
  void take_data_line(std::size_t number, std::string_view line);
  void take_row(std::size_t number, double time, double value);
  void take_resampled(std::size_t number, double time, double value);
  void keep(double value);
  std::size_t take_long_row_fields(std::string_view text, bool line_ended);  // bytes used
  bool begin_long_row(std::string_view text, std::size_t number);
  void fail(std::string reason);
  DecodedFile finish_sampling();

  CsvOptions options_;
  TextDecoder decoder_;
  std::string text_;  // decoded text not yet split into lines
  bool after_cr_ = false;
  std::size_t line_number_ = 0;
  std::vector<HeadLine> head_;
  std::size_t head_bytes_ = 0;
  std::size_t next_decision_ = 256;
  std::optional<CsvLayout> layout_;
  std::string error_;
  ImportedValues wave_;
  std::vector<double> times_;  // of the kept rows (without resampling)
  std::vector<std::string_view> fields_;
  std::vector<double> block_;
  // Resampling onto the grid first_time + k / resample.
  std::optional<double> previous_time_;
  double previous_value_ = 0;
  double first_time_ = 0;
  double grid_count_ = 0;  // grid points given so far
  double smallest_step_ = 0, largest_step_ = 0;
  // A line too long to hold: read field by field.
  bool long_row_ = false;
  std::size_t long_row_line_ = 0;
  std::size_t long_row_values_ = 0;
};

/// The columns of a CSV file that could be read as its values (empty when
/// the file is refused or is one row).
std::vector<CsvColumn> csv_value_columns(std::string_view bytes);

/// Reads a whole CSV file (one feed, then finish(false)). `column` counts the
/// file's own columns from 1; 0 chooses by the layout.
DecodedFile parse_csv_file(std::string_view bytes, int column = 0);
DecodedFile parse_csv_file(std::string_view bytes, const CsvOptions& options);

/// The comment line "# zrt770 sampling=HZ amplitude=V", the header line
/// "time (s),voltage (V)", then one row per sample: time (index / sampling
/// frequency) and volts, each in the shortest text that reads back the same.
/// Without a positive sampling frequency the time column is left out.
std::string csv_file_bytes(const Document& doc);

}  // namespace zrt
