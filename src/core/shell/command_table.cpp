#include "shell/command_table.h"

#include "document/command_ids.h"

namespace zrt {
namespace {

using Img = ToolbarImage;
using Key = StandardKey;

bool tool_is_free_hand(const AppState& s) { return s.editor.tool == EditTool::FreeHand; }
bool tool_is_line(const AppState& s) { return s.editor.tool == EditTool::Line; }
bool tool_is_select(const AppState& s) { return s.editor.tool == EditTool::Select; }
// Any X scale but Length shows Time, any Y scale but % shows Ampl.
bool x_scale_is_length(const AppState& s) { return s.x_scale == cmd::XScaleLength; }
bool x_scale_is_time(const AppState& s) { return !x_scale_is_length(s); }
bool y_scale_is_percent(const AppState& s) { return s.y_scale == cmd::YScalePercent; }
bool y_scale_is_ampl(const AppState& s) { return !y_scale_is_percent(s); }
bool toolbar_shown(const AppState& s) { return s.transfer.toolbar_visible; }
bool statusbar_shown(const AppState& s) { return s.transfer.statusbar_visible; }
bool view_window_shown(const AppState& s) { return s.view_window_visible; }
bool measurements_shown(const AppState& s) { return s.measurements_visible; }

// A command that needs the document: greyed, and dropped without one.
CommandRow doc(CommandRow row) {
  row.greyed_without_document = true;
  row.runs_without_document = false;
  return row;
}
// A command that runs whether or not a document is open, never greyed.
CommandRow any(CommandRow row) {
  row.runs_without_document = true;
  return row;
}

// An edit tool: runs without a document, in the tools' radio group.
CommandRow tool(CommandRow row) {
  row.group = RadioGroup::Tool;
  return any(row);
}

// An edit command: needs the document, with its toolbar button, script word
// and standard key.
CommandRow edit(int id, const char* menu_text, const char* tooltip, const char* word, StandardKey key) {
  return doc({.id = id,
              .menu_text = menu_text,
              .tooltip = tooltip,
              .script = {word},
              .key = key,
              .image = ToolbarImage::Standard});
}

std::vector<CommandRow> build_table() {
  using namespace cmd;
  return {
      // File
      any({.id = New,
           .menu_text = "&New",
           .tooltip = "New",
           .script = {"new"},
           .key = Key::New,
           .image = Img::Standard}),
      any({.id = Open,
           .menu_text = "&Open...",
           .tooltip = "Open...",
           .script = {"open", 1, 1},
           .key = Key::Open,
           .image = Img::Standard}),
      doc({.id = Close, .menu_text = "&Close", .script = {"close"}}),
      doc({.id = Save,
           .menu_text = "&Save",
           .tooltip = "Save",
           .script = {"save"},
           .key = Key::Save,
           .image = Img::Standard}),
      doc({.id = SaveAs, .menu_text = "Save &As...", .script = {"save-as", 1, 1}}),
      any({.id = DataImport, .menu_text = "Data &Import...", .script = {"import", 1, 1}}),
      doc({.id = DataExport, .menu_text = "Data &Export...", .script = {"export", 1, 1}}),
      any({.id = PrinterSetup, .menu_text = "P&rinter Setup..."}),
      doc({.id = Print, .menu_text = "&Print", .key = Key::Print}),
      doc({.id = Transmit, .menu_text = "&Transmit..."}),
      any({.id = Exit, .menu_text = "E&xit", .tooltip = "Exit", .key = Key::Quit, .image = Img::Exit}),
      // Edit
      edit(Undo, "&Undo", "Undo", "undo", Key::Undo),
      edit(Cut, "Cu&t", "Cut", "cut", Key::Cut),
      edit(Copy, "&Copy", "Copy", "copy", Key::Copy),
      edit(Paste, "&Paste", "Paste", "paste", Key::Paste),
      edit(Delete, "&Delete", "Delete", "delete", Key::Delete),
      // View: no zoom command is greyed; without a document it does nothing.
      {.id = HZoomIn, .menu_text = "Zoom &In", .tooltip = "Horizontal Zoom In", .image = Img::ZoomIn},
      {.id = HZoomOut, .menu_text = "Zoom &Out", .tooltip = "Horizontal Zoom Out", .image = Img::ZoomOut},
      {.id = HZoomMin, .menu_text = "Zoom Mi&n"},
      {.id = HZoomMax, .menu_text = "Zoom Ma&x"},
      {.id = VZoomIn, .menu_text = "Zoom &In"},
      {.id = VZoomOut, .menu_text = "Zoom &Out"},
      {.id = VZoomMin, .menu_text = "Zoom Mi&n"},
      {.id = VZoomMax, .menu_text = "Zoom Ma&x"},
      any({.id = XScaleTime, .menu_text = "&Time", .group = RadioGroup::XScale, .checked = x_scale_is_time}),
      any({.id = XScaleLength, .menu_text = "&Length", .group = RadioGroup::XScale, .checked = x_scale_is_length}),
      any({.id = YScaleAmpl, .menu_text = "&Ampl", .group = RadioGroup::YScale, .checked = y_scale_is_ampl}),
      any({.id = YScalePercent, .menu_text = "&%", .group = RadioGroup::YScale, .checked = y_scale_is_percent}),
      // Greyed, yet it runs: without a document it sets the defaults.
      {.id = SelectScale,
       .menu_text = "&Select Scale...",
       .script = {"scale", 2, 2},
       .greyed_without_document = true,
       .runs_without_document = true},
      // Beyond the original menu, at the end of View: the Measurements panel and the Spectrum window.
      doc({.id = Measurements, .menu_text = "&Measurements", .checked = measurements_shown}),
      doc({.id = Spectrum, .menu_text = "S&pectrum..."}),
      // Math
      doc({.id = AddWaveForm, .menu_text = "Add Wave Form", .script = {"add-form", 1, -1}}),
      doc({.id = AddWaveBuffer, .menu_text = "Add Wave Buffer", .script = {"add-buffer"}}),
      doc({.id = SubWaveForm, .menu_text = "Sub Wave Form", .script = {"sub-form", 1, -1}}),
      doc({.id = SubWaveBuffer, .menu_text = "Sub Wave Buffer", .script = {"sub-buffer"}}),
      doc({.id = MulWaveForm, .menu_text = "Mul Wave Form", .script = {"mul-form", 1, -1}}),
      doc({.id = MulWaveBuffer, .menu_text = "Mul Wave Buffer", .script = {"mul-buffer"}}),
      doc({.id = Clipping, .menu_text = "&Clipping", .script = {"clipping"}}),
      doc({.id = Abs, .menu_text = "A&bs", .script = {"abs"}}),
      doc({.id = MirrorHorizontal, .menu_text = "&Horizontal", .script = {"mirror-horizontal"}}),
      doc({.id = MirrorVertical, .menu_text = "&Vertical", .script = {"mirror-vertical"}}),
      doc({.id = Offset, .menu_text = "&Offset", .script = {"offset"}}),
      doc({.id = Smooth, .menu_text = "Smoo&th", .script = {"smooth"}}),
      doc({.id = Resize, .menu_text = "&Resize...", .script = {"resize", 2, 2}}),
      // Options
      tool({.id = FreeHand,
            .menu_text = "&Free Hand",
            .tooltip = "Free Hand",
            .checked = tool_is_free_hand,
            .image = Img::FreeHand}),
      tool({.id = Line, .menu_text = "&Line", .tooltip = "Line", .checked = tool_is_line, .image = Img::Line}),
      tool({.id = Select,
            .menu_text = "S&elect",
            .context_text = "&Select",
            .tooltip = "Select ",
            .checked = tool_is_select,
            .image = Img::Select}),
      doc({.id = SelectAll, .menu_text = "Select &All", .script = {"select-all"}, .key = Key::SelectAll}),
      doc({.id = WaveForms, .menu_text = "&Wave Forms...", .script = {"insert", 1, -1}}),
      doc({.id = Formula, .menu_text = "F&ormula...", .script = {"formula", 1, 3}}),
      any({.id = ToolBar, .menu_text = "&Tool Bar", .checked = toolbar_shown}),
      any({.id = StatusBar, .menu_text = "&Status Bar", .checked = statusbar_shown}),
      doc({.id = ViewWindow, .menu_text = "&View Window", .checked = view_window_shown}),
      // Help
      any({.id = About, .menu_text = "&About..."}),
      // The context menu's own command, and the one Save sends for a
      // document named with ".txt" (it writes the document: not without one).
      any({.id = CancelDrag, .context_text = "Cansel"}),
      {.id = SaveAsText},
  };
}

}  // namespace

const std::vector<CommandRow>& command_table() {
  static const std::vector<CommandRow> table = build_table();
  return table;
}

const CommandRow* find_command(int id) {
  for (const CommandRow& row : command_table()) {
    if (row.id == id) return &row;
  }
  return nullptr;
}

bool command_runs(const AppState& state, int id) {
  if (state.document_open) return true;
  const CommandRow* row = find_command(id);
  return row == nullptr || row->runs_without_document;
}

}  // namespace zrt
