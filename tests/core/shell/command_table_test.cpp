// The command table against the editor's rules: for every row, the menu's
// greying and the router's guard (and the script's skipping, which reads the
// same column) are what the rules give for that command, and every door's
// layout names only commands of the table.
#include "shell/command_table.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "document/command_ids.h"
#include "script/script.h"
#include "shell/command_router.h"
#include "shell/menu_model.h"

namespace zrt {
namespace {

using namespace cmd;

// The document-only commands, greyed while no document exists, as the
// frame's rules list them, plus FORMULA (greyed like Wave Forms).
const std::set<int> kGreyed = {Save,
                               SaveAs,
                               Close,
                               DataExport,
                               Print,
                               Transmit,
                               Undo,
                               Copy,
                               Cut,
                               Paste,
                               Delete,
                               AddWaveForm,
                               AddWaveBuffer,
                               SubWaveForm,
                               SubWaveBuffer,
                               MulWaveForm,
                               MulWaveBuffer,
                               Abs,
                               Clipping,
                               Offset,
                               Smooth,
                               Resize,
                               SelectAll,
                               WaveForms,
                               ViewWindow,
                               MirrorHorizontal,
                               MirrorVertical,
                               SelectScale,
                               Formula,
                               Measurements,
                               Spectrum};

// The commands that do nothing without a document: the routing table's "doc"
// rows, the document's own file commands (Save, Save As, Close, Data Export,
// and the text save that Save sends), the zoom commands (forwarded to a
// document window that does not exist) and FORMULA. Select Scale is greyed
// but not among them: it then sets the defaults.
const std::set<int> kDroppedWithoutDocument = {
    Save,          SaveAs,      Close,     DataExport, SaveAsText,    Print,          Transmit,         Undo,
    Copy,          Cut,         Paste,     Delete,     HZoomMin,      HZoomMax,       HZoomOut,         HZoomIn,
    VZoomMin,      VZoomMax,    VZoomOut,  VZoomIn,    AddWaveBuffer, AddWaveForm,    SubWaveBuffer,    SubWaveForm,
    MulWaveBuffer, MulWaveForm, Abs,       Clipping,   Offset,        MirrorVertical, MirrorHorizontal, Smooth,
    Resize,        SelectAll,   WaveForms, ViewWindow, Formula,       Measurements,   Spectrum};

// Counts every question of the router.
struct CountingHost final : CommandHost {
  int calls = 0;

  CloseAnswer ask_close_question(const std::string&) override { return ++calls, CloseAnswer::Cancel; }
  bool ask_save_question(const std::string&) override { return ++calls, false; }
  std::optional<ScaleFieldTexts> ask_scale(const ScaleFieldTexts&) override { return ++calls, std::nullopt; }
  std::optional<std::string> choose_open_path() override { return ++calls, std::nullopt; }
  std::optional<std::string> choose_save_as_path() override { return ++calls, std::nullopt; }
  std::optional<std::string> choose_import_path() override { return ++calls, std::nullopt; }
  std::optional<std::string> choose_export_path() override { return ++calls, std::nullopt; }
  void document_created() override { ++calls; }
  void document_closed() override { ++calls; }
  void report_write_failure(const std::string&, const std::string&) override { ++calls; }
  std::optional<ResizeTexts> ask_resize() override { return ++calls, std::nullopt; }
  std::optional<WaveFieldTexts> ask_standard_waveform(AppState&) override { return ++calls, std::nullopt; }
  std::optional<FormulaAnswer> ask_formula(AppState&) override { return ++calls, std::nullopt; }
};

// What a command could change without a document: the state's own lines.
std::string observable(const AppState& state) {
  return script::status_line(state) + " x=" + std::to_string(state.x_scale) + " y=" + std::to_string(state.y_scale) +
         " tool=" + std::to_string(static_cast<int>(state.editor.tool)) +
         " bars=" + std::to_string(state.transfer.toolbar_visible) + std::to_string(state.transfer.statusbar_visible) +
         std::to_string(state.view_window_visible) + " name=" + state.name_buffer;
}

// A script line for the row's word with arguments that parse.
std::string script_line(const CommandRow& row) {
  const std::string word = row.script.word;
  if (word == "scale") return "scale 1000 5";
  if (word == "resize") return "resize 50 100";
  if (word == "formula") return "formula t";
  if (row.script.min_args == 0) return word;
  if (word.find("form") != std::string::npos || word == "insert") return word + " sine";
  return word + " /nonexistent/zrt770-table-test.dat";
}

TEST(CommandTable, GreyingAndGuardOfEveryRowFollowTheRules) {
  std::set<int> seen;
  for (const CommandRow& row : command_table()) {
    SCOPED_TRACE(row.id);
    EXPECT_TRUE(seen.insert(row.id).second) << "twice in the table";
    EXPECT_EQ(row.greyed_without_document, kGreyed.count(row.id) == 1);
    EXPECT_EQ(row.runs_without_document, kDroppedWithoutDocument.count(row.id) == 0);

    // The router's guard: a dropped command asks nothing and changes nothing;
    // one that runs does something (asks, calls the window, or changes state)
    // from the start-up state or from one with the other scales and tool.
    bool acted = false;
    for (const bool other_marks : {false, true}) {
      AppState state;
      if (other_marks) {
        state.x_scale = XScaleLength;
        state.y_scale = YScalePercent;
        state.editor.tool = EditTool::Select;
      }
      CountingHost host;
      const std::string before = observable(state);
      const CommandEffects e = run_command(state, row.id, host);
      const bool windows = e.document_created || e.document_closed || e.tool_changed || e.view_changed ||
                           e.all_selected || e.toggled != 0 || e.window_command != 0;
      acted = acted || windows || host.calls != 0 || observable(state) != before;
    }
    EXPECT_EQ(acted, row.runs_without_document);
  }
  for (int id : kGreyed) EXPECT_TRUE(seen.count(id)) << id;
  for (int id : kDroppedWithoutDocument) EXPECT_TRUE(seen.count(id)) << id;
}

TEST(CommandTable, ScriptSkipsTheWordsOfDroppedCommandsWithoutADocument) {
  int words = 0;
  for (const CommandRow& row : command_table()) {
    if (row.script.word == nullptr) continue;
    ++words;
    SCOPED_TRACE(row.script.word);
    AppState state;
    std::ostringstream out;
    std::ostringstream err;
    script::Runner runner(state, "t", out, err);
    runner.run_line(script_line(row), 1);
    const bool skipped = err.str().find(" skipped: no document is open") != std::string::npos;
    EXPECT_EQ(skipped, kDroppedWithoutDocument.count(row.id) == 1) << err.str();
  }
  EXPECT_EQ(words, 29);
}

void collect_ids(const std::vector<MenuEntry>& entries, std::vector<int>& ids) {
  for (const auto& e : entries) {
    if (e.kind == MenuEntry::Kind::Item) ids.push_back(e.id);
    if (e.kind == MenuEntry::Kind::Submenu) collect_ids(e.children, ids);
  }
}

TEST(CommandTable, EveryDoorNamesRowsWithTheDoorsText) {
  std::vector<int> menu_ids;
  collect_ids(main_menu(), menu_ids);
  const std::set<int> menu(menu_ids.begin(), menu_ids.end());
  EXPECT_EQ(menu.size(), menu_ids.size()) << "an id twice in the menus";
  for (const CommandRow& row : command_table()) {
    // A row with a menu text stands in the menu, and only such a row.
    EXPECT_EQ(row.menu_text != nullptr, menu.count(row.id) == 1) << row.id;
  }
  for (int id : toolbar_layout()) {
    if (id == 0) continue;
    const CommandRow* row = find_command(id);
    ASSERT_NE(row, nullptr) << id;
    EXPECT_NE(row->tooltip, nullptr) << id;
    EXPECT_NE(row->image, ToolbarImage::None) << id;
  }
  std::vector<int> context_ids;
  collect_ids(context_menu(), context_ids);
  for (int id : context_ids) EXPECT_NE(find_command(id), nullptr) << id;
  // Command 49 has a text of its own at each door.
  EXPECT_STREQ(find_command(Select)->menu_text, "S&elect");
  EXPECT_STREQ(find_command(Select)->context_menu_text(), "&Select");
  EXPECT_STREQ(find_command(Select)->tooltip, "Select ");
}

TEST(CommandTable, CheckMarksFollowTheState) {
  AppState state;
  state.editor.tool = EditTool::Line;
  state.x_scale = XScaleLength;
  state.transfer.toolbar_visible = true;
  std::set<int> checked;
  for (const CommandRow& row : command_table())
    if (row.checkable() && row.checked(state)) checked.insert(row.id);
  EXPECT_EQ(checked, (std::set<int>{Line, XScaleLength, YScaleAmpl, ToolBar, ViewWindow}));
  // Each radio group has exactly one mark.
  for (RadioGroup group : {RadioGroup::Tool, RadioGroup::XScale, RadioGroup::YScale}) {
    int marks = 0;
    for (const CommandRow& row : command_table())
      if (row.group == group) marks += row.checked(state) ? 1 : 0;
    EXPECT_EQ(marks, 1);
  }
}

TEST(Clock, HourWithoutLeadingZero) {
  EXPECT_EQ(clock_text(9, 5, 7), "9:05:07");
  EXPECT_EQ(clock_text(23, 59, 0), "23:59:00");
  EXPECT_EQ(clock_text(0, 0, 0), "0:00:00");
}

}  // namespace
}  // namespace zrt
