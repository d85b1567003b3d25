#include "formats/csv_layout.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "formats/number_io.h"

namespace zrt {
namespace {

constexpr std::array<Dialect, 6> kDialects{
    {{'\t', '.'}, {'\t', ','}, {';', '.'}, {';', ','}, {',', '.'}, {kBlanks, '.'}}};

std::string_view trimmed(std::string_view s) {
  const std::size_t first = s.find_first_not_of(" \t\r\"");
  if (first == std::string_view::npos) return {};
  const std::size_t last = s.find_last_not_of(" \t\r\"");
  return s.substr(first, last - first + 1);
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool is_empty_field(std::string_view f) { return trimmed(f).empty(); }

// A name without its units: "Time (ms)" -> "time"; and the units, if any.
struct NameParts {
  std::string name;  // lower case
  std::string unit;  // as written inside the last (...) or [...]
};

NameParts name_parts(std::string_view field) {
  const std::string_view text = trimmed(field);
  NameParts parts;
  const std::size_t close = text.find_last_of(")]");
  if (close != std::string_view::npos && close + 1 == text.size()) {
    const char open_char = text[close] == ')' ? '(' : '[';
    const std::size_t open = text.rfind(open_char, close);
    if (open != std::string_view::npos) {
      parts.unit = std::string(trimmed(text.substr(open + 1, close - open - 1)));
      parts.name = lower(trimmed(text.substr(0, open)));
      return parts;
    }
  }
  parts.name = lower(text);
  return parts;
}

// Seconds per unit of a time unit word, volts per unit of a voltage word.
std::optional<double> time_unit_scale(std::string_view unit) {
  const std::string u = lower(trimmed(unit));
  if (u == "s" || u == "sec" || u == "second" || u == "seconds") return 1.0;
  if (u == "ms") return 1e-3;
  if (u == "us" || u == "\xc2\xb5s" || u == "\xce\xbcs") return 1e-6;
  if (u == "ns") return 1e-9;
  return std::nullopt;
}

std::optional<double> value_unit_scale(std::string_view unit) {
  const std::string u = lower(trimmed(unit));
  if (u == "v" || u == "volt" || u == "volts") return 1.0;
  if (u == "mv") return 1e-3;
  if (u == "uv" || u == "\xc2\xb5v" || u == "\xce\xbcv") return 1e-6;
  return std::nullopt;
}

bool is_unit_word(std::string_view field) { return time_unit_scale(field) || value_unit_scale(field); }

bool is_time_name(const NameParts& p) {
  if (p.name.starts_with("time")) return true;
  static constexpr std::array<std::string_view, 6> kNames{"t", "x-axis", "sec", "second", "seconds", "s"};
  return std::find(kNames.begin(), kNames.end(), p.name) != kNames.end() || (p.name.empty() && time_unit_scale(p.unit));
}

bool is_value_name(const NameParts& p) {
  return value_unit_scale(p.unit) || value_unit_scale(p.name) || p.name.starts_with("ch") || p.name.starts_with("v(") ||
         p.name.find("volt") != std::string::npos;
}

bool is_index_name(std::string_view name) {
  static constexpr std::array<std::string_view, 9> kNames{"",    "index", "sequence", "sample", "samples",
                                                          "no.", "no",    "point",    "x"};
  return std::find(kNames.begin(), kNames.end(), name) != kNames.end();
}

// A header key that gives the time step (or, `per_second`, the sampling rate).
bool is_step_key(const std::string& key, bool& per_second) {
  static constexpr std::array<std::string_view, 12> kSteps{
      "increment",     "xincrement",      "x increment", "xinc",    "sample interval", "sampling interval",
      "sample period", "sampling period", "dt",          "delta t", "time step",       "timestep"};
  static constexpr std::array<std::string_view, 3> kRates{"sample rate", "sampling rate", "sampling frequency"};
  per_second = std::find(kRates.begin(), kRates.end(), key) != kRates.end();
  return per_second || std::find(kSteps.begin(), kSteps.end(), key) != kSteps.end();
}

std::string key_of(std::string_view field) {
  std::string key = lower(trimmed(field));
  while (!key.empty() && (key.back() == ':' || key.back() == '=' || key.back() == ' ')) key.pop_back();
  return key;
}

struct Row {
  std::vector<std::string_view> fields;
  std::vector<bool> numeric;
  bool any_number = false;
};

Row analyse(std::string_view line, Dialect d) {
  Row row;
  split_fields(line, d, row.fields);
  while (!row.fields.empty() && is_empty_field(row.fields.back())) row.fields.pop_back();
  row.numeric.resize(row.fields.size());
  for (std::size_t j = 0; j < row.fields.size(); ++j) {
    row.numeric[j] = parse_number_field(row.fields[j], d.decimal_mark).has_value();
    row.any_number = row.any_number || row.numeric[j];
  }
  return row;
}

bool numeric_on(const Row& row, std::size_t begin, std::size_t end) {
  if (row.fields.size() < end) return false;
  for (std::size_t j = begin; j < end; ++j) {
    if (!row.numeric[j]) return false;
  }
  return true;
}

// One dialect's reading of the head: the data rows and their block.
struct Candidate {
  Dialect dialect;
  std::vector<Row> rows;  // one per head line (comments: empty)
  std::size_t first = 0, last = 0, begin = 0, end = 0;
  std::size_t good_rows = 0;
};

std::optional<Candidate> candidate(const std::vector<HeadLine>& head, Dialect d) {
  Candidate c;
  c.dialect = d;
  c.rows.reserve(head.size());
  bool last = false;
  for (std::size_t i = 0; i < head.size(); ++i) {
    c.rows.push_back(head[i].comment ? Row{} : analyse(head[i].text, d));
    last = last || c.rows.back().any_number;
  }
  if (!last) return std::nullopt;
  // The block: the run of numbers that ends most rows of numbers (the
  // wider, then the later, of equally common ones).
  std::vector<std::pair<std::pair<std::size_t, std::size_t>, std::size_t>> runs;  // (begin, end), rows
  for (const Row& row : c.rows) {
    // A row's block ends at its last field: metadata comes first.
    if (!row.any_number || !row.numeric.back()) continue;
    const std::size_t end = row.fields.size();
    std::size_t begin = end;
    while (begin > 0 && row.numeric[begin - 1]) --begin;
    auto it = std::find_if(runs.begin(), runs.end(), [&](const auto& r) { return r.first == std::pair{begin, end}; });
    if (it == runs.end()) {
      runs.push_back({{begin, end}, 1});
    } else {
      ++it->second;
    }
  }
  if (runs.empty()) {
    // Numbers, but no row ends in them: kept for the refusal.
    for (std::size_t i = c.rows.size(); i-- > 0 && c.last == 0;) c.last = c.rows[i].any_number ? i : 0;
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
      if (c.rows[i].any_number) {
        c.first = i;
        break;
      }
    }
    return c;
  }
  const auto chosen = std::max_element(runs.begin(), runs.end(), [](const auto& a, const auto& b) {
    if (a.second != b.second) return a.second < b.second;
    return a.first.second - a.first.first < b.first.second - b.first.first;
  });
  const auto [begin, end] = chosen->first;
  c.begin = begin;
  c.end = end;
  for (std::size_t i = c.rows.size(); i-- > 0;) {
    if (numeric_on(c.rows[i], begin, end)) {
      c.last = i;
      break;
    }
  }
  for (std::size_t i = 0; i <= c.last; ++i) {
    if (numeric_on(c.rows[i], begin, end)) {
      c.first = i;
      break;
    }
  }
  // A delimiter that no row of numbers holds is no reading of them (a
  // single column is read under the first dialect).
  if (d.delimiter != kBlanks && d.decimal_mark != '.' && c.rows[c.last].fields.size() < 2) {
    return std::nullopt;
  }
  for (std::size_t i = c.first; i <= c.last; ++i) c.good_rows += numeric_on(c.rows[i], begin, end) ? 1 : 0;
  return c;
}

bool better(const Candidate& a, const Candidate& b) {
  if (a.good_rows != b.good_rows) return a.good_rows > b.good_rows;
  if (a.good_rows == 0) return a.rows[a.first].fields.size() > b.rows[b.first].fields.size();
  return a.end - a.begin > b.end - b.begin;
}

// The reason the rows first ... last are no block of numbers.
std::string block_refusal(const Candidate& c, const std::vector<HeadLine>& head) {
  std::size_t start = c.first;
  for (std::size_t i = 0; i < c.first; ++i) {
    if (c.rows[i].any_number) {
      start = i;
      break;
    }
  }
  bool same_count = true;
  std::vector<bool> common;
  for (std::size_t i = start; i <= c.last; ++i) {
    const Row& r = c.rows[i];
    if (head[i].comment) continue;
    if (common.empty()) common = r.numeric;
    if (r.fields.size() != common.size()) same_count = false;
    for (std::size_t j = 0; j < common.size() && j < r.numeric.size(); ++j) common[j] = common[j] && r.numeric[j];
  }
  if (same_count && std::find(common.begin(), common.end(), true) == common.end()) {
    return "rows " + std::to_string(head[start].number) + " \u2026 " + std::to_string(head[c.last].number) + " hold " +
           std::to_string(common.size()) + " fields and no column is numeric on every row";
  }
  if (c.begin == c.end) return "line " + std::to_string(head[start].number) + " is not a row of numbers";
  for (std::size_t i = c.first; i <= c.last; ++i) {
    if (!head[i].comment && c.rows[i].fields.size() < c.end) {
      return "line " + std::to_string(head[i].number) + " has no column " + std::to_string(c.end);
    }
    if (!head[i].comment && !numeric_on(c.rows[i], c.begin, c.end)) {
      return "line " + std::to_string(head[i].number) + " is not a row of numbers";
    }
  }
  return "no numbers";
}

// Fields between any delimiter (no comma where it is the decimal mark).
void split_at_any_delimiter(std::string_view line, char decimal_mark, std::vector<std::string_view>& fields) {
  fields.clear();
  const std::string_view delimiters = decimal_mark == ',' ? ";\t" : ",;\t";
  std::size_t start = 0;
  while (true) {
    const std::size_t end = line.find_first_of(delimiters, start);
    fields.push_back(line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return;
    start = end + 1;
  }
}

// The time step the header gives: "Increment,1e-6", "dt = 1e-6", or a key
// in one row over its value in the next (extra header columns).
std::optional<double> header_step(const Candidate& c, const std::vector<HeadLine>& head) {
  std::vector<std::string_view> words;
  for (std::size_t i = 0; i <= c.last && i < head.size(); ++i) {
    const bool data_row = i >= c.first;
    std::vector<std::string_view> fields = c.rows[i].fields;
    // A header line may use another delimiter than the data ("Sample
    // Interval,1e-5" over tab-separated rows).
    if (!data_row) split_at_any_delimiter(head[i].text, c.dialect.decimal_mark, fields);
    const std::size_t limit = data_row ? std::min(fields.size(), c.begin) : fields.size();
    for (std::size_t j = 0; j < limit; ++j) {
      std::string_view field = fields[j];
      std::optional<double> value;
      std::string key = key_of(field);
      const std::size_t sep = field.find_first_of(":=");
      if (sep != std::string_view::npos) {
        key = key_of(field.substr(0, sep));
        key.erase(0, key.find_first_not_of("# "));
        value = parse_number_field(field.substr(sep + 1), c.dialect.decimal_mark);
      }
      bool per_second = false;
      if (!is_step_key(key, per_second)) continue;
      if (!value && j + 1 < fields.size()) value = parse_number_field(fields[j + 1], c.dialect.decimal_mark);
      if (!value && i + 1 < c.rows.size() && j < c.rows[i + 1].fields.size()) {
        value = parse_number_field(c.rows[i + 1].fields[j], c.dialect.decimal_mark);
      }
      if (value && *value > 0) return per_second ? 1.0 / *value : *value;
    }
  }
  return std::nullopt;
}

// Units from the header's key-value pairs ("Horizontal Units,S").
void header_units(const Candidate& c, const std::vector<HeadLine>& head, std::string& time_unit,
                  std::string& value_unit) {
  for (std::size_t i = 0; i <= c.last && i < head.size(); ++i) {
    const auto& fields = c.rows[i].fields;
    const std::size_t limit = i >= c.first ? std::min(fields.size(), c.begin) : fields.size();
    for (std::size_t j = 0; j + 1 < limit; ++j) {
      const std::string key = key_of(fields[j]);
      if (key == "horizontal units") time_unit = std::string(trimmed(fields[j + 1]));
      if (key == "vertical units") value_unit = std::string(trimmed(fields[j + 1]));
    }
  }
}

// Whether column `j` counts 0, 1, 2 ... or 1, 2, 3 ... on the data rows.
bool counts_samples(const Candidate& c, std::size_t j) {
  std::optional<double> expected;
  for (std::size_t i = c.first; i <= c.last; ++i) {
    if (c.rows[i].fields.empty()) continue;
    const double v = *parse_number_field(c.rows[i].fields[j], c.dialect.decimal_mark);
    if (!expected) {
      if (v != 0 && v != 1) return false;
      expected = v;
    }
    if (v != *expected) return false;
    *expected += 1;
  }
  return true;
}

std::string column_text(std::size_t j) { return "column " + std::to_string(j + 1); }

bool is_own_comment(std::string_view text) { return text.find("zrt770 ") != std::string_view::npos; }
bool is_own_names(std::string_view text) {
  const std::string_view t = trimmed(text);
  return t == "time (s),voltage (V)" || t == "voltage (V)";
}

struct Names {
  std::optional<std::size_t> names_row;  // head index
  std::optional<std::size_t> units_row;
  std::vector<NameParts> parts;  // per file column
};

Names find_names(const Candidate& c, const std::vector<HeadLine>& head) {
  Names names;
  std::optional<std::size_t> above;  // the nearest non-comment line above the data
  for (std::size_t i = c.first; i-- > 0;) {
    if (!head[i].comment) {
      above = i;
      break;
    }
  }
  if (!above) return names;
  const Row& row = c.rows[*above];
  bool units = false;
  bool names_only = false;  // a field that names a column ("time"), not its unit
  bool numbers = false;
  for (std::size_t j = c.begin; j < c.end && j < row.fields.size(); ++j) {
    units = units || is_unit_word(row.fields[j]);
    const std::string name = name_parts(row.fields[j]).name;
    names_only = names_only || name.starts_with("time") || name == "t" || name == "x-axis";
    numbers = numbers || row.numeric[j];
  }
  const bool line_above = std::any_of(head.begin(), head.begin() + static_cast<std::ptrdiff_t>(*above),
                                      [](const HeadLine& h) { return !h.comment; });
  std::optional<std::size_t> names_row = above;
  if (units && !names_only && !numbers && line_above) {
    names.units_row = above;
    names_row.reset();
    for (std::size_t i = *above; i-- > 0;) {
      if (!head[i].comment) {
        names_row = i;
        break;
      }
    }
  }
  names.names_row = names_row;
  if (names_row) {
    for (const std::string_view f : c.rows[*names_row].fields) names.parts.push_back(name_parts(f));
  }
  if (names.units_row) {
    const auto& fields = c.rows[*names.units_row].fields;
    if (names.parts.size() < fields.size()) names.parts.resize(fields.size());
    for (std::size_t j = 0; j < fields.size(); ++j) {
      if (is_unit_word(fields[j])) names.parts[j].unit = std::string(trimmed(fields[j]));
    }
  }
  return names;
}

const NameParts& part(const Names& names, std::size_t j) {
  static const NameParts kNone;
  return j < names.parts.size() ? names.parts[j] : kNone;
}

// The value column the options ask for, or the refusal.
std::optional<std::size_t> chosen_column(const Candidate& c, const std::vector<HeadLine>& head, const Names& names,
                                         const CsvOptions& options, std::string& error) {
  const Row& first = c.rows[c.first];
  std::size_t j = 0;
  if (!options.column_name.empty()) {
    const std::string wanted = lower(trimmed(options.column_name));
    const std::vector<std::string_view>* fields = names.names_row ? &c.rows[*names.names_row].fields : nullptr;
    std::optional<std::size_t> found;
    for (std::size_t k = 0; fields && k < fields->size() && !found; ++k) {
      if (lower(trimmed((*fields)[k])) == wanted || names.parts[k].name == wanted) found = k;
    }
    if (!found) {
      error = "no column is named \"" + options.column_name + "\"";
      if (fields) {
        std::string list;
        for (const std::string_view f : *fields) list += (list.empty() ? "" : ", ") + std::string(trimmed(f));
        error += " (the names are: " + list + ")";
      } else {
        error += " (the file has no row of column names)";
      }
      return std::nullopt;
    }
    j = *found;
  } else {
    j = static_cast<std::size_t>(options.column - 1);
    if (j >= first.fields.size()) {
      error = "line " + std::to_string(head[c.first].number) + " has no column " + std::to_string(j + 1);
      return std::nullopt;
    }
  }
  if (j < c.begin || j >= c.end) {
    error = column_text(j) + " is not numeric on every row (columns " + std::to_string(c.begin + 1) + " \u2026 " +
            std::to_string(c.end) + " are)";
    return std::nullopt;
  }
  return j;
}

}  // namespace

bool is_blank_line(std::string_view line) { return line.find_first_not_of(" \t\r") == std::string_view::npos; }

bool is_comment_line(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t");
  return first != std::string_view::npos && line[first] == '#';
}

void split_fields(std::string_view line, Dialect dialect, std::vector<std::string_view>& fields) {
  fields.clear();
  if (dialect.delimiter == kBlanks) {
    std::size_t i = 0;
    while (i < line.size()) {
      while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
      if (i == line.size()) break;
      const std::size_t start = i;
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
      fields.push_back(line.substr(start, i - start));
    }
    return;
  }
  std::size_t start = 0;
  while (true) {
    const std::size_t end = line.find(dialect.delimiter, start);
    if (end == std::string_view::npos) {
      fields.push_back(line.substr(start));
      return;
    }
    fields.push_back(line.substr(start, end - start));
    start = end + 1;
  }
}

LayoutFinding find_csv_layout(const std::vector<HeadLine>& head, const CsvOptions& options, bool at_end) {
  std::optional<Candidate> best;
  for (const Dialect d : kDialects) {
    auto c = candidate(head, d);
    if (c && (!best || better(*c, *best))) best = std::move(c);
  }
  if (!best) return {std::nullopt, at_end ? "no numbers" : ""};
  const Candidate& c = *best;
  if (c.begin == c.end) return {std::nullopt, block_refusal(c, head)};
  if (c.good_rows != c.last - c.first + 1 -
                         static_cast<std::size_t>(std::count_if(head.begin() + static_cast<std::ptrdiff_t>(c.first),
                                                                head.begin() + static_cast<std::ptrdiff_t>(c.last + 1),
                                                                [](const HeadLine& h) { return h.comment; }))) {
    return {std::nullopt, block_refusal(c, head)};
  }
  // Lines after the last row of numbers: the reader refuses them as it reads.
  CsvLayout layout;
  layout.dialect = c.dialect;
  layout.first_data = c.first;
  layout.block_begin = c.begin;
  layout.block_end = c.end;
  const std::size_t width = c.end - c.begin;
  const Names names = find_names(c, head);
  layout.time_step = header_step(c, head);
  if (at_end && c.first == c.last && width >= 3) {
    layout.single_row = true;
    layout.holds_more = c.begin > 0 || c.first > 0;
    layout.warnings.push_back("line " + std::to_string(head[c.first].number) + " is the only row of numbers: its " +
                              std::to_string(width) + " values are read as the waveform");
    return {std::move(layout), {}};
  }
  // Columns of the block left for time and values.
  std::size_t begin = c.begin;
  const NameParts& first_name = part(names, c.begin);
  if (width >= 2 && counts_samples(c, c.begin) &&
      (layout.time_step || (names.names_row && is_index_name(first_name.name)))) {
    layout.warnings.push_back(column_text(c.begin) + " counts the samples and is not read as time");
    ++begin;
  }
  for (std::size_t j = begin; j < c.end && !layout.time_column; ++j) {
    if (is_time_name(part(names, j))) layout.time_column = j;
  }
  if (!layout.time_column && c.end - begin >= 2 && !is_value_name(part(names, begin))) layout.time_column = begin;
  if (options.column > 0 || !options.column_name.empty()) {
    std::string error;
    const auto j = chosen_column(c, head, names, options, error);
    if (!j) return {std::nullopt, error};
    layout.value_column = *j;
  } else {
    layout.value_column = begin;
    while (layout.value_column + 1 < c.end && layout.time_column == layout.value_column) ++layout.value_column;
  }
  for (std::size_t j = begin; j < c.end; ++j) {
    if (layout.time_column == j) continue;
    const std::string_view name = names.names_row && j < c.rows[*names.names_row].fields.size()
                                      ? trimmed(c.rows[*names.names_row].fields[j])
                                      : "";
    layout.value_columns.push_back({static_cast<int>(j + 1), name.empty() ? column_text(j) : std::string(name)});
  }
  std::string time_unit = layout.time_column ? part(names, *layout.time_column).unit : "";
  std::string value_unit = part(names, layout.value_column).unit;
  if (layout.time_column && time_unit.empty() && names.units_row) time_unit = part(names, *layout.time_column).name;
  if (time_unit.empty() || value_unit.empty()) {
    std::string t, v;
    header_units(c, head, t, v);
    if (time_unit.empty()) time_unit = t;
    if (value_unit.empty()) value_unit = v;
  }
  if (const auto s = time_unit_scale(time_unit)) layout.time_scale = *s;
  if (const auto s = value_unit_scale(value_unit)) layout.value_scale = *s;
  if (names.units_row) {
    layout.warnings.push_back("line " + std::to_string(head[*names.units_row].number) + " is read as the units row");
  }
  if (layout.time_scale != 1 || layout.value_scale != 1) {
    std::string read;
    if (layout.time_scale != 1) read = "the time in " + time_unit;
    if (layout.value_scale != 1) read += (read.empty() ? "the values in " : " and the values in ") + value_unit;
    layout.warnings.push_back(read + ", as the header gives them");
  }
  // What a CSV write would not give back.
  for (std::size_t i = 0; i < c.first; ++i) {
    if (!(head[i].comment ? is_own_comment(head[i].text) : is_own_names(head[i].text))) layout.holds_more = true;
  }
  const std::size_t used = layout.time_column && *layout.time_column != layout.value_column ? 2 : 1;
  if (c.rows[c.first].fields.size() > used) layout.holds_more = true;
  if (c.begin > 0) {
    layout.warnings.push_back("columns 1 \u2026 " + std::to_string(c.begin) +
                              " are not numeric on every row (metadata) and are not read");
  }
  return {std::move(layout), {}};
}

}  // namespace zrt
