#include "script/script.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <utility>

#include "document/command_ids.h"
#include "document/document.h"
#include "document/math_ops.h"
#include "document/scale_dialog.h"
#include "files/atomic_file.h"
#include "formula/formula_dialog.h"
#include "measure/measurements.h"
#include "numtext/number_text.h"
#include "shell/command_router.h"
#include "shell/command_table.h"
#include "synthesis/wave_dialog.h"

namespace zrt::script {
namespace {

// How a line runs: through the router (Routed, and Scale, Form and Resize
// with their dialog texts) or by the script itself.
enum class Verb { Routed, Scale, Form, Formula, Wave, Resize, Select, Mark, Dump, Status, Measure };

struct VerbInfo {
  std::string_view word;
  Verb verb;
  int id;  // the editor's command id where there is one
  int min_args;
  int max_args;  // -1: any number
  // Skipped, with a message, while no document is open (the editor
  // ignores the command then).
  bool needs_document;
};

// How a routed command's line answers its dialog.
Verb routed_verb(int id) {
  switch (id) {
    case cmd::SelectScale: return Verb::Scale;
    case cmd::AddWaveForm:
    case cmd::SubWaveForm:
    case cmd::MulWaveForm:
    case cmd::WaveForms: return Verb::Form;
    case cmd::Formula: return Verb::Formula;
    case cmd::Resize: return Verb::Resize;
    default: return Verb::Routed;
  }
}

// The words of the command table, then the script's own.
std::vector<VerbInfo> build_verbs() {
  std::vector<VerbInfo> verbs;
  for (const CommandRow& row : command_table()) {
    if (row.script.word == nullptr) continue;
    verbs.push_back({row.script.word, routed_verb(row.id), row.id, row.script.min_args, row.script.max_args,
                     !row.runs_without_document});
  }
  verbs.push_back({"wave", Verb::Wave, 0, 1, -1, false});
  verbs.push_back({"select", Verb::Select, 0, 2, 5, true});
  verbs.push_back({"mark", Verb::Mark, 0, 2, 5, true});
  verbs.push_back({"dump", Verb::Dump, 0, 1, 1, false});
  verbs.push_back({"status", Verb::Status, 0, 0, 0, false});
  verbs.push_back({"measure", Verb::Measure, 0, 0, 1, true});
  return verbs;
}

const VerbInfo* find_verb(std::string_view word) {
  static const std::vector<VerbInfo> verbs = build_verbs();
  for (const VerbInfo& v : verbs) {
    if (v.word == word) return &v;
  }
  return nullptr;
}

// One parsed line.
struct Command {
  const VerbInfo* info = nullptr;
  std::vector<std::string> args;
  // SHAPE [FIELD=TEXT ...]
  int shape = 0;
  std::vector<std::pair<WaveField, std::string>> fields;
  // EXPR [length=N] [seed=K]
  std::optional<std::string> formula_length;
  std::uint64_t seed = kDefaultFormulaSeed;
  // select / mark
  int start = 0;
  int end = 0;
  long long top = kMaxCode;
  long long bottom = kMinCode;
  bool down = false;
  // measure [window=W]
  Window window = kDefaultWindow;
};

struct ParseError {
  std::string message;
};

// A whole signed decimal; values beyond the range of long long saturate
// (they are clamped to a code or rejected as an index afterwards anyway).
std::optional<long long> parse_integer(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::string_view digits = text;
  if (digits.front() == '+') {
    digits.remove_prefix(1);
    if (digits.empty() || digits.front() == '-') return std::nullopt;
  }
  long long value = 0;
  const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ptr != digits.data() + digits.size()) return std::nullopt;
  if (ec == std::errc::result_out_of_range) {
    return digits.front() == '-' ? std::numeric_limits<long long>::min() : std::numeric_limits<long long>::max();
  }
  if (ec != std::errc{}) return std::nullopt;
  return value;
}

// A word of the script as an error message shows it: in single quotes, cut
// after 40 characters, with control and non-ASCII bytes as '?' so that a
// binary or huge line cannot flood or upset the terminal.
std::string quoted(std::string_view word) {
  constexpr std::size_t kShown = 40;
  std::string text = "'";
  for (const char ch : word.substr(0, kShown)) {
    const auto byte = static_cast<unsigned char>(ch);
    text += (byte >= 0x20 && byte < 0x7f) ? ch : '?';
  }
  if (word.size() > kShown) text += "...";
  text += '\'';
  return text;
}

// A message that may quote the user's text, on one line of plain ASCII.
std::string printable(std::string_view text) {
  std::string line;
  for (const char ch : text.substr(0, 300)) {
    const auto byte = static_cast<unsigned char>(ch);
    line += (byte >= 0x20 && byte < 0x7f) ? ch : '?';
  }
  return line;
}

std::optional<ParseError> parse_wave_arguments(Command& c) {
  const auto shape = shape_from_word(c.args[0]);
  if (!shape) return ParseError{"unknown shape " + quoted(c.args[0])};
  c.shape = *shape;
  for (std::size_t i = 1; i < c.args.size(); ++i) {
    const std::string& arg = c.args[i];
    const std::size_t eq = arg.find('=');
    if (eq == std::string::npos) return ParseError{"expected FIELD=TEXT, got " + quoted(arg)};
    const auto field = wave_field_from_word(std::string_view(arg).substr(0, eq));
    if (!field) return ParseError{"unknown field " + quoted(std::string_view(arg).substr(0, eq))};
    c.fields.emplace_back(*field, arg.substr(eq + 1));
  }
  return std::nullopt;
}

std::optional<ParseError> parse_formula_arguments(Command& c) {
  for (std::size_t i = 1; i < c.args.size(); ++i) {
    const std::string_view arg = c.args[i];
    if (arg.starts_with("length=")) {
      c.formula_length = std::string(arg.substr(7));
    } else if (arg.starts_with("seed=")) {
      const std::string_view digits = arg.substr(5);
      const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), c.seed);
      if (digits.empty() || ec != std::errc{} || ptr != digits.data() + digits.size()) {
        return ParseError{"formula: seed " + quoted(digits) + " is no whole number 0 ... 18446744073709551615"};
      }
    } else {
      return ParseError{"formula: expected length=N or seed=K, got " + quoted(arg)};
    }
  }
  return std::nullopt;
}

std::optional<ParseError> parse_rectangle(Command& c) {
  if (c.args.size() == 3) return ParseError{std::string(c.info->word) + ": BOTTOM is missing"};
  int index[2] = {0, 0};
  for (int k = 0; k < 2; ++k) {
    const auto value = parse_integer(c.args[static_cast<std::size_t>(k)]);
    if (!value) return ParseError{quoted(c.args[static_cast<std::size_t>(k)]) + " is no sample index"};
    if (*value < 0 || *value > kMaxIndex) {
      return ParseError{"sample index " + quoted(c.args[static_cast<std::size_t>(k)]) + " outside 0 ... 131071"};
    }
    index[k] = static_cast<int>(*value);
  }
  c.start = std::min(index[0], index[1]);
  c.end = std::max(index[0], index[1]);
  if (c.args.size() >= 4) {
    const auto top = parse_integer(c.args[2]);
    const auto bottom = parse_integer(c.args[3]);
    if (!top) return ParseError{quoted(c.args[2]) + " is no sample code"};
    if (!bottom) return ParseError{quoted(c.args[3]) + " is no sample code"};
    c.top = std::max(*top, *bottom);
    c.bottom = std::min(*top, *bottom);
  }
  if (c.args.size() == 5) {
    if (c.args[4] != "down") return ParseError{"expected 'down', got " + quoted(c.args[4])};
    c.down = true;
  }
  return std::nullopt;
}

std::optional<ParseError> parse_measure_arguments(Command& c) {
  if (c.args.empty()) return std::nullopt;
  constexpr std::string_view kKey = "window=";
  const std::string_view word = c.args[0];
  const auto window = word.starts_with(kKey) ? window_from_name(word.substr(kKey.size())) : std::nullopt;
  if (!window) {
    return ParseError{"measure: " + quoted(word) + " is not window=rect, hann, blackman-harris or flattop"};
  }
  c.window = *window;
  return std::nullopt;
}

// Parses the words of one non-empty line into a command.
std::optional<ParseError> parse_command(const std::vector<std::string>& words, Command& c) {
  c.info = find_verb(words[0]);
  if (!c.info) return ParseError{"unknown command " + quoted(words[0])};
  c.args.assign(words.begin() + 1, words.end());
  const int count = static_cast<int>(c.args.size());
  if (count < c.info->min_args) return ParseError{std::string(c.info->word) + ": argument missing"};
  if (c.info->max_args >= 0 && count > c.info->max_args) {
    return ParseError{std::string(c.info->word) + ": too many arguments"};
  }
  switch (c.info->verb) {
    case Verb::Form:
    case Verb::Wave: return parse_wave_arguments(c);
    case Verb::Formula: return parse_formula_arguments(c);
    case Verb::Select:
    case Verb::Mark: return parse_rectangle(c);
    case Verb::Measure: return parse_measure_arguments(c);
    default: return std::nullopt;
  }
}

// Answers every question as a script does and carries the path and the
// dialog texts of the command under way into the dialogs.
struct ScriptHost final : CommandHost {
  std::string path;
  MathHost::ResizeTexts resize_texts;
  std::optional<ScaleFieldTexts> scale_texts;  // the `scale` line's; else the dialog's own
  const Command* wave = nullptr;               // the line whose SHAPE and fields answer STANDARD WAVEFORM
  const Command* formula = nullptr;            // the line whose EXPR and fields answer FORMULA
  std::optional<std::string> failure;          // a file could not be read or written
  std::vector<std::string> warnings;

  CloseAnswer ask_close_question(const std::string&) override { return CloseAnswer::No; }
  bool ask_save_question(const std::string&) override { return true; }
  std::optional<ScaleFieldTexts> ask_scale(const ScaleFieldTexts& opening) override {
    return scale_texts ? *scale_texts : opening;
  }
  std::optional<std::string> choose_open_path() override { return path; }
  std::optional<std::string> choose_save_as_path() override { return path; }
  std::optional<std::string> choose_import_path() override { return path; }
  std::optional<std::string> choose_export_path() override { return path; }
  void report_write_failure(const std::string& p, const std::string& reason) override {
    failure = file_failure_text(p, FileAction::Write, reason);
  }
  void report_read_failure(const std::string& p, const std::string& reason) override {
    failure = file_failure_text(p, FileAction::Read, reason);
  }
  void report_open_mismatch(const std::string& p) override {
    warnings.push_back(p + ": not a native waveform data file; the document is empty");
  }
  void report_import_warnings(const std::string& p, const std::vector<std::string>& messages) override {
    for (const std::string& message : messages) warnings.push_back(p + ": " + message);
  }
  std::optional<ResizeTexts> ask_resize() override { return resize_texts; }
  std::optional<WaveFieldTexts> ask_standard_waveform(AppState& state) override {
    if (wave == nullptr) return std::nullopt;
    return fill_wave_dialog_with(state, wave->shape, wave->fields);
  }
  std::optional<FormulaAnswer> ask_formula(AppState& state) override {
    if (formula == nullptr) return std::nullopt;
    FormulaAnswer answer{formula_dialog_opening_texts(state), formula->seed};
    answer.texts.expression = formula->args[0];
    if (formula->formula_length) answer.texts.length = *formula->formula_length;
    return answer;
  }
};

}  // namespace

std::optional<std::vector<std::string>> split_words(std::string_view line, std::string& error) {
  std::vector<std::string> words;
  std::string word;
  bool in_word = false;
  bool quoted = false;
  for (const char ch : line) {
    if (quoted) {
      if (ch == '"') {
        quoted = false;
      } else {
        word += ch;
      }
      continue;
    }
    if (ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n') {
      if (in_word) words.push_back(std::move(word));
      word.clear();
      in_word = false;
      continue;
    }
    if (ch == '#' && !in_word) break;
    in_word = true;
    if (ch == '"') {
      quoted = true;
    } else {
      word += ch;
    }
  }
  if (quoted) {
    error = "unterminated double quote";
    return std::nullopt;
  }
  if (in_word) words.push_back(std::move(word));
  return words;
}

std::string status_line(const AppState& state) {
  const Selection& sel = state.selection;
  std::string line = "open=" + std::to_string(state.document_open ? 1 : 0);
  auto add = [&line](std::string_view key, const std::string& value) {
    line += ' ';
    line += key;
    line += '=';
    line += value;
  };
  if (state.document_open) {
    add("name", state.document_name);
    add("saved", state.doc.saved ? "1" : "0");
    add("last", std::to_string(state.doc.last_index));
    add("sampling", std::to_string(state.doc.sampling_frequency));
    add("amplitude", shortest_float_text(state.doc.amplitude_range));
  }
  add("start", std::to_string(sel.start));
  add("end", std::to_string(sel.end));
  add("top", std::to_string(sel.top));
  add("bottom", std::to_string(sel.bottom));
  add("down", sel.downward ? "1" : "0");
  add("fresh", std::to_string(sel.fresh ? 1 : 0));
  add("pending", std::to_string(state.pending_math));
  add("clipboard", std::to_string(state.clipboard_count));
  add("standard", std::to_string(state.standard_length));
  add("undo", std::to_string(state.undo[0] == kUndoEmptyMarker ? 0 : 1));
  return line;
}

std::string dump_text(const Document& doc) {
  std::string text;
  const int count = std::clamp(doc.last_index + 1, 0, kBufferSize);
  text.reserve(static_cast<std::size_t>(count) * 6);
  char buffer[16];
  for (int i = 0; i < count; ++i) {
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, doc.samples[static_cast<std::size_t>(i)]);
    text.append(buffer, result.ptr);
    text += '\n';
  }
  return text;
}

// The Measurements panel's values as one line; an empty waveform has only its count.
std::string measure_line(const AppState& state, Window window) {
  const SampleRange range = measured_range(state);
  if (range.count() < 1) return "samples=0";
  return measurement_line(measure(state.doc, range, window));
}

struct Runner::Impl {
  AppState& state;
  std::string name;
  std::ostream& out;
  std::ostream& err;
  ScriptHost host;
  // The line whose command made the pending operation wait, for the
  // warning at the end of the script.
  long long pending_line = 0;
  std::string pending_word;
  CommandEffects last_effects{};  // of the line routed last

  void message(long long line_number, const std::string& text) const {
    err << "zrt770: ";
    if (!name.empty()) err << name << ':' << line_number << ": ";
    err << text << '\n';
  }

  void set_rectangle(const Command& c) {
    set_selection(state, c.start, c.end, static_cast<long>(std::clamp<long long>(c.top, kMinCode, kMaxCode)),
                  static_cast<long>(std::clamp<long long>(c.bottom, kMinCode, kMaxCode)));
    state.selection.downward = c.down;
  }

  // Runs the line's command through the router; file commands report
  // what the host collected.
  int route(const Command& c, long long line_number) {
    host.path = c.args.empty() ? std::string() : c.args[0];
    host.failure.reset();
    host.warnings.clear();
    last_effects = run_command(state, c.info->id, host);
    for (const std::string& warning : host.warnings) message(line_number, warning);
    if (host.failure) {
      message(line_number, *host.failure);
      return kExitFailed;
    }
    return kExitOk;
  }

  // Runs the command, then says when it was skipped for want of a document
  // and notes which line left an operation waiting for a selection.
  int execute_and_note(const Command& c, long long line_number) {
    const bool skipped = !state.document_open && c.info->needs_document;
    const int pending_before = state.pending_math;
    const int status = execute(c, line_number);
    if (skipped) message(line_number, std::string(c.info->word) + " skipped: no document is open");
    if (state.pending_math != pending_before && state.pending_math != 0) {
      pending_line = line_number;
      pending_word = c.info->word;
    }
    return status;
  }

  void warn_about_pending() const {
    if (state.pending_math == 0) return;
    message(pending_line, pending_word + " is still waiting for a select");
  }

  int execute(const Command& c, long long line_number) {
    switch (c.info->verb) {
      case Verb::Scale: {
        host.scale_texts = ScaleFieldTexts{c.args[0], c.args[1]};
        const int status = route(c, line_number);
        host.scale_texts.reset();
        return status;
      }
      case Verb::Form: {
        host.wave = &c;
        const int status = route(c, line_number);
        host.wave = nullptr;
        return status;
      }
      case Verb::Formula: return formula(c, line_number);
      case Verb::Resize: host.resize_texts = {c.args[0], c.args[1]}; return route(c, line_number);
      case Verb::Wave: confirm_wave_dialog_with(state, c.shape, c.fields); return kExitOk;
      case Verb::Select:
      case Verb::Mark:
        if (state.document_open) {
          set_rectangle(c);
          // A completed drag leaves the zoom window idle and the mouse free.
          reset_drag_state(state.editor);
          if (c.info->verb == Verb::Select) execute_pending_math(state, host);
        }
        return kExitOk;
      case Verb::Dump: return dump(c.args[0], line_number);
      case Verb::Status: out << status_line(state) << '\n'; return kExitOk;
      case Verb::Measure:
        if (state.document_open) out << measure_line(state, c.window) << '\n';
        return kExitOk;
      default: return c.info->id == cmd::Save ? save(c, line_number) : route(c, line_number);
    }
  }

  // Where the document's file holds more than a Save would write, Save
  // runs Save As, whose dialog a line without a path cannot answer: the
  // line fails and nothing is written.
  int save(const Command& c, long long line_number) {
    if (!state.document_open || !state.source_holds_more) return route(c, line_number);
    message(line_number, state.document_name +
                             ": not saved: the file holds more than a save would write back; use save-as or export");
    return kExitFailed;
  }

  // The FORMULA dialog confirmed with the line's texts, then the insertion
  // pending. A refused expression is a usage error, a value that is not
  // finite a failure; limited values get a warning.
  int formula(const Command& c, long long line_number) {
    host.formula = &c;
    last_effects = {};
    const int status = route(c, line_number);
    host.formula = nullptr;
    if (status != kExitOk || !last_effects.formula) return status;
    const FormulaOutcome& outcome = last_effects.formula->outcome;
    const std::string& length_used = last_effects.formula->length;
    if (c.formula_length && *c.formula_length != length_used) {
      message(line_number, "formula: length " + quoted(*c.formula_length) + " read as " + length_used);
    }
    if (!outcome.ok()) {
      message(line_number, "formula: " + printable(formula_outcome_text(outcome)));
      return outcome.status == FormulaStatus::Invalid ? kExitUsage : kExitFailed;
    }
    if (outcome.clamped > 0) message(line_number, "formula: " + formula_outcome_text(outcome));
    return kExitOk;
  }

  int dump(const std::string& path, long long line_number) {
    // Without a document there are no codes: the file is written empty.
    const std::string text = state.document_open ? dump_text(state.doc) : std::string();
    std::string error;
    if (write_file_atomically(path, text, &error)) return kExitOk;
    message(line_number, file_failure_text(path, FileAction::Write, error));
    return kExitFailed;
  }
};

Runner::Runner(AppState& state, std::string name, std::ostream& out, std::ostream& err)
    : impl_(std::make_unique<Impl>(Impl{state, std::move(name), out, err, {}, 0, {}})) {}

Runner::~Runner() = default;

int Runner::run_words(const std::vector<std::string>& words, long long line_number) {
  if (words.empty()) return kExitOk;
  Command command;
  if (auto error = parse_command(words, command)) {
    impl_->message(line_number, error->message);
    return kExitUsage;
  }
  return impl_->execute_and_note(command, line_number);
}

void Runner::finish() { impl_->warn_about_pending(); }

int Runner::run_line(std::string_view line, long long line_number) {
  std::string error;
  const auto words = split_words(line, error);
  if (!words) {
    impl_->message(line_number, error);
    return kExitUsage;
  }
  return run_words(*words, line_number);
}

namespace {

// Longer lines are refused: an endless input without a line end (a device,
// a runaway pipe) must not grow one line until memory runs out.
constexpr std::size_t kMaxLineBytes = std::size_t{64} << 20;

enum class LineRead { Line, End, TooLong };

// Reads one line without its LF, like std::getline, but at most kMaxLineBytes.
LineRead read_line(std::istream& in, std::string& line) {
  line.clear();
  const std::istream::sentry guard(in, true);
  if (!guard) return LineRead::End;
  std::streambuf* buffer = in.rdbuf();
  bool any = false;
  for (;;) {
    const int c = buffer->sbumpc();
    if (c == std::char_traits<char>::eof()) {
      in.setstate(std::ios::eofbit);
      return any ? LineRead::Line : LineRead::End;
    }
    any = true;
    if (c == '\n') return LineRead::Line;
    if (line.size() >= kMaxLineBytes) return LineRead::TooLong;
    line.push_back(static_cast<char>(c));
  }
}

}  // namespace

int run_script(AppState& state, std::istream& in, const std::string& name, std::ostream& out, std::ostream& err) {
  Runner runner(state, name, out, err);
  std::string line;
  long long line_number = 0;
  for (LineRead read; (read = read_line(in, line)) != LineRead::End;) {
    ++line_number;
    if (read == LineRead::TooLong) {
      out.flush();
      err << "zrt770: " << name << ':' << line_number << ": line is too long\n";
      return kExitUsage;
    }
    const int status = runner.run_line(line, line_number);
    if (status != kExitOk) return status;
  }
  out.flush();
  if (!in.bad()) runner.finish();
  if (in.bad()) {
    err << "zrt770: " << name << ": cannot read the script\n";
    return kExitFailed;
  }
  return kExitOk;
}

}  // namespace zrt::script
