#include "shell/command_router.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document/command_ids.h"
#include "document/document.h"

namespace zrt {
namespace {

// Records what the router asked of its host; the dialogs answer as set.
struct RecordingHost final : CommandHost {
  std::vector<std::string> calls;
  bool wave_answer = true;
  std::string formula_expression = "0.5*A*sin(2*pi*x)";
  std::optional<ResizeTexts> resize_answer = ResizeTexts{"50", "100"};

  CloseAnswer ask_close_question(const std::string&) override { return CloseAnswer::No; }
  bool ask_save_question(const std::string&) override { return false; }
  std::optional<ScaleFieldTexts> ask_scale(const ScaleFieldTexts&) override {
    calls.push_back("scale");
    return ScaleFieldTexts{"1000", "5"};
  }
  std::optional<std::string> choose_open_path() override { return std::nullopt; }
  std::optional<std::string> choose_save_as_path() override { return std::nullopt; }
  std::optional<std::string> choose_import_path() override { return std::nullopt; }
  std::optional<std::string> choose_export_path() override { return std::nullopt; }
  void report_write_failure(const std::string&, const std::string&) override {}
  std::optional<ResizeTexts> ask_resize() override {
    calls.push_back("resize");
    return resize_answer;
  }
  std::optional<WaveFieldTexts> ask_standard_waveform(AppState& state) override {
    calls.push_back("wave");
    if (!wave_answer) return std::nullopt;
    WaveFieldTexts texts = wave_dialog_opening_texts(state);
    texts[static_cast<std::size_t>(WaveField::Length)] = "50";
    return texts;
  }
  std::optional<FormulaAnswer> ask_formula(AppState&) override {
    calls.push_back("formula");
    if (!wave_answer) return std::nullopt;
    return FormulaAnswer{{formula_expression, "50"}};
  }
  void show_set_start_point() override { calls.push_back("start point"); }
};

// The effects of a command for the caller's windows, as words.
std::vector<std::string> effect_words(const CommandEffects& e) {
  std::vector<std::string> words;
  if (e.document_closed) words.push_back("closed");
  if (e.document_created) words.push_back("created");
  if (e.tool_changed) words.push_back("tool");
  if (e.view_changed) words.push_back("zoom");
  if (e.toggled != 0) words.push_back("toggled " + std::to_string(e.toggled));
  if (e.all_selected) words.push_back("all selected");
  if (e.window_command != 0) words.push_back("window " + std::to_string(e.window_command));
  return words;
}

std::unique_ptr<AppState> open_document(int length) {
  auto state = std::make_unique<AppState>();
  reset_document(*state);
  state->document_open = true;
  for (int i = 0; i < length; ++i) state->doc.samples[static_cast<std::size_t>(i)] = static_cast<SampleCode>(i);
  state->doc.last_index = length - 1;
  return state;
}

TEST(CommandRouter, DocumentCommandsDoNothingWithoutADocument) {
  for (int id : {cmd::Undo, cmd::Paste, cmd::Smooth, cmd::AddWaveForm, cmd::WaveForms, cmd::Resize, cmd::SelectAll,
                 cmd::HZoomIn, cmd::ViewWindow, cmd::Transmit, cmd::Formula, cmd::Measurements, cmd::Spectrum}) {
    AppState state;
    RecordingHost host;
    const CommandEffects effects = run_command(state, id, host);
    EXPECT_TRUE(effects.refresh) << id;
    EXPECT_TRUE(effect_words(effects).empty()) << id;
    EXPECT_TRUE(host.calls.empty()) << id;
    EXPECT_EQ(state.pending_math, 0) << id;
    EXPECT_TRUE(state.view_window_visible) << id;
    EXPECT_FALSE(state.measurements_visible) << id;
    EXPECT_EQ(state.doc.view.h_zoom_level, 0) << id;
  }
}

TEST(CommandRouter, NothingRunsWhileATransferIsBusy) {
  auto state = open_document(10);
  state->transfer_busy = true;
  RecordingHost host;
  for (int id : {cmd::New, cmd::Smooth, cmd::ToolBar, cmd::Exit, cmd::Line}) {
    const CommandEffects effects = run_command(*state, id, host);
    EXPECT_TRUE(effects.refused) << id;
    EXPECT_FALSE(effects.refresh) << id;
    EXPECT_TRUE(effect_words(effects).empty()) << id;
  }
  EXPECT_TRUE(host.calls.empty());
  EXPECT_EQ(state->pending_math, 0);
  EXPECT_FALSE(state->transfer.toolbar_visible);
  EXPECT_EQ(state->editor.tool, EditTool::FreeHand);
}

TEST(CommandRouter, WaveFormCommandsWaitForTheDialogAndTheSelection) {
  struct Case {
    int id;
    bool confirmed;
    std::vector<std::string> calls;
    int pending;
  };
  const Case cases[] = {
      {cmd::AddWaveForm, true, {"wave"}, cmd::AddWaveForm},
      {cmd::MulWaveForm, false, {"wave"}, 0},
      {cmd::WaveForms, true, {"wave", "start point"}, cmd::WaveForms},
      {cmd::WaveForms, false, {"wave"}, 0},
      {cmd::Formula, true, {"formula", "start point"}, cmd::WaveForms},  // the same insertion
      {cmd::Formula, false, {"formula"}, 0},
      {cmd::Abs, true, {}, cmd::Abs},
  };
  for (const Case& c : cases) {
    auto state = open_document(10);
    state->editor.drag_state = DragState::SelectRubber;
    RecordingHost host;
    host.wave_answer = c.confirmed;
    run_command(*state, c.id, host);
    EXPECT_EQ(host.calls, c.calls) << c.id;
    EXPECT_EQ(state->pending_math, c.pending) << c.id;
    if (c.pending != 0) {
      EXPECT_EQ(state->editor.tool, EditTool::Select) << c.id;
      EXPECT_EQ(state->editor.drag_state, DragState::Idle) << c.id;
    }
  }
}

TEST(CommandRouter, FormulaIsConfirmedByTheRouter) {
  auto state = open_document(10);
  RecordingHost host;
  const CommandEffects filled = run_command(*state, cmd::Formula, host);
  ASSERT_TRUE(filled.formula);
  EXPECT_TRUE(filled.formula->outcome.ok());
  EXPECT_EQ(state->standard_length, 50);
  EXPECT_EQ(state->pending_math, cmd::WaveForms);
  // A refused expression: no start point, nothing waits, the buffer stays.
  auto other = open_document(10);
  const int length_before = other->standard_length;
  host.calls.clear();
  host.formula_expression = "sin(";
  const CommandEffects refused = run_command(*other, cmd::Formula, host);
  ASSERT_TRUE(refused.formula);
  EXPECT_FALSE(refused.formula->outcome.ok());
  EXPECT_EQ(host.calls, std::vector<std::string>{"formula"});
  EXPECT_EQ(other->pending_math, 0);
  EXPECT_EQ(other->standard_length, length_before);
}

TEST(CommandRouter, ResizeAsksAndRunsAtOnce) {
  auto state = open_document(100);
  RecordingHost host;
  run_command(*state, cmd::Resize, host);
  EXPECT_EQ(host.calls, std::vector<std::string>{"resize"});
  EXPECT_EQ(state->pending_math, 0);
  EXPECT_EQ(state->doc.last_index, 49);
  EXPECT_FALSE(state->doc.saved);
}

TEST(CommandRouter, SelectAllSelectsTheWaveformAndKeepsTheCanvas) {
  auto state = open_document(100);
  RecordingHost host;
  const CommandEffects effects = run_command(*state, cmd::SelectAll, host);
  EXPECT_FALSE(effects.refresh);  // the canvas keeps the mark
  EXPECT_EQ(effect_words(effects), std::vector<std::string>{"all selected"});
  EXPECT_TRUE(host.calls.empty());
  EXPECT_EQ(state->selection.start, 0);
  EXPECT_EQ(state->selection.end, 99);
  EXPECT_EQ(state->selection.top, kMaxCode);
  EXPECT_EQ(state->selection.bottom, kMinCode);
  EXPECT_EQ(state->editor.tool, EditTool::Select);
}

TEST(CommandRouter, ToolsTogglesZoomAndWindowCommands) {
  auto state = open_document(10);
  state->editor.drag_state = DragState::LineRubber;
  state->editor.clip_toggle = true;
  RecordingHost host;
  std::vector<std::string> effects;
  auto run = [&](int id) {
    const CommandEffects e = run_command(*state, id, host);
    for (const std::string& word : effect_words(e)) effects.push_back(word);
    return e;
  };
  run(cmd::Line);
  EXPECT_EQ(state->editor.tool, EditTool::Line);
  EXPECT_EQ(state->editor.drag_state, DragState::Idle);
  EXPECT_FALSE(state->editor.clip_toggle);
  run(cmd::ToolBar);
  run(cmd::ViewWindow);
  EXPECT_TRUE(state->transfer.toolbar_visible);
  EXPECT_FALSE(state->view_window_visible);
  run(cmd::HZoomIn);
  EXPECT_EQ(state->doc.view.h_zoom_level, 1);
  run(cmd::XScaleLength);
  EXPECT_EQ(state->x_scale, cmd::XScaleLength);
  EXPECT_FALSE(run(cmd::Exit).refresh);
  run(cmd::Print);
  run(cmd::Measurements);
  EXPECT_TRUE(state->measurements_visible);
  run(cmd::Measurements);
  EXPECT_FALSE(state->measurements_visible);
  run(cmd::Spectrum);
  const std::vector<std::string> expected = {"tool",     "toggled 53", "toggled 54", "zoom",     "window 11",
                                             "window 9", "toggled 57", "toggled 57", "window 58"};
  EXPECT_EQ(effects, expected);
  EXPECT_TRUE(host.calls.empty());
}

TEST(CommandRouter, ALineWaitingForTheRepaintIsWrittenBeforeAToolChange) {
  auto state = open_document(100);
  state->editor.tool = EditTool::Line;
  state->editor.drag_state = DragState::LinePending;
  state->doc.view.canvas_width = 1311;
  state->doc.view.canvas_half_height = 300;
  state->doc.view.canvas_even_height = 600;
  state->doc.view.h_zoom_level = 9;
  state->editor.anchor = {100, 150};
  state->editor.current = {190, 450};
  const std::vector<SampleCode> before(state->doc.samples.begin(), state->doc.samples.begin() + 100);
  RecordingHost host;
  run_command(*state, cmd::Select, host);
  EXPECT_EQ(state->editor.drag_state, DragState::Idle);
  const std::vector<SampleCode> after(state->doc.samples.begin(), state->doc.samples.begin() + 100);
  EXPECT_NE(after, before);
}

TEST(CommandRouter, FileCommandsSayWhenTheDocumentCameAndWent) {
  AppState state;
  RecordingHost host;
  EXPECT_EQ(effect_words(run_command(state, cmd::New, host)), std::vector<std::string>{"created"});
  EXPECT_EQ(effect_words(run_command(state, cmd::New, host)), (std::vector<std::string>{"closed", "created"}));
  EXPECT_EQ(effect_words(run_command(state, cmd::Close, host)), std::vector<std::string>{"closed"});
  EXPECT_FALSE(state.document_open);
}

TEST(CommandRouter, SelectScaleSetsTheDefaultsOfTheOpenDocument) {
  auto state = open_document(10);
  RecordingHost host;
  run_command(*state, cmd::SelectScale, host);
  EXPECT_EQ(host.calls, std::vector<std::string>{"scale"});
  EXPECT_EQ(state->default_sampling_frequency, 1000);
  EXPECT_EQ(state->doc.sampling_frequency, 1000);
  EXPECT_EQ(state->doc.amplitude_range, 5.0f);
}

}  // namespace
}  // namespace zrt
