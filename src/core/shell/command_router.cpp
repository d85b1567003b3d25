#include "shell/command_router.h"

#include "document/command_ids.h"
#include "document/document.h"
#include "document/edit_ops.h"
#include "document/scale_dialog.h"
#include "editor/drawing.h"
#include "editor/zoom_scroll.h"
#include "formats/waveform_files.h"
#include "shell/command_table.h"

namespace zrt {
namespace {

// Runs a file command; false for an id that is none.
bool run_file_command(AppState& state, int id, FileHost& host) {
  switch (id) {
    case cmd::New: file_new(state, host); break;
    case cmd::Open: file_open(state, host); break;
    case cmd::Save: file_save(state, host); break;
    case cmd::SaveAs: file_save_as(state, host); break;
    case cmd::Close: close_active_document(state, host); break;
    case cmd::DataImport: data_import(state, host); break;
    case cmd::DataExport: data_export(state, host); break;
    case cmd::SaveAsText: write_text_command(state, host); break;
    default: return false;
  }
  return true;
}

bool is_zoom_command(int id) {
  switch (id) {
    case cmd::HZoomMin:
    case cmd::HZoomMax:
    case cmd::HZoomOut:
    case cmd::HZoomIn:
    case cmd::VZoomMin:
    case cmd::VZoomMax:
    case cmd::VZoomOut:
    case cmd::VZoomIn: return true;
    default: return false;
  }
}

EditTool tool_of_command(int id) {
  switch (id) {
    case cmd::Line: return EditTool::Line;
    case cmd::Select: return EditTool::Select;
    default: return EditTool::FreeHand;
  }
}

// Math operations that need the STANDARD WAVEFORM dialog first.
bool needs_standard_waveform(int id) {
  return id == cmd::AddWaveForm || id == cmd::SubWaveForm || id == cmd::MulWaveForm || id == cmd::WaveForms;
}

void run_math_command(AppState& state, int id, CommandHost& host) {
  if (id == cmd::Resize) {
    run_resize_command(state, host);
    return;
  }
  if (needs_standard_waveform(id)) {
    auto texts = host.ask_standard_waveform(state);
    if (!texts) return;
    confirm_wave_dialog(state, *texts);
    if (id == cmd::WaveForms) host.show_set_start_point();
  }
  choose_math_command(state, id);
}

void flip(bool& flag) { flag = !flag; }

// Runs a command that exists in `state` (the guard has passed); fills in
// what changed beyond the document itself.
void run_routed_command(AppState& state, int id, CommandHost& host, CommandEffects& effects) {
  if (run_file_command(state, id, host)) return;
  if (is_zoom_command(id)) {
    apply_zoom_command(state.doc.view, id);
    effects.view_changed = true;
    return;
  }
  if (is_deferred_math_command(id) || id == cmd::Resize) {
    run_math_command(state, id, host);
    return;
  }
  switch (id) {
    case cmd::Undo:
    case cmd::Copy:
    case cmd::Cut:
    case cmd::Paste:
    case cmd::Delete: run_edit_command(state, id); break;
    case cmd::XScaleLength:
    case cmd::XScaleTime: state.x_scale = id; break;
    case cmd::YScaleAmpl:
    case cmd::YScalePercent: state.y_scale = id; break;
    case cmd::FreeHand:
    case cmd::Line:
    case cmd::Select:
      // A line waiting for the canvas's repaint is written before the reset.
      apply_pending_write(state);
      reset_drag_state(state.editor);
      state.editor.tool = tool_of_command(id);
      effects.tool_changed = true;
      break;
    case cmd::SelectAll: {
      const auto [top, bottom] = host.visible_levels(state);
      select_all(state, top, bottom, host);
      effects.all_selected = true;
      effects.refresh = false;
      break;
    }
    case cmd::Formula: {
      // The insertion of Wave Forms, with the buffer filled from a formula.
      auto answer = host.ask_formula(state);
      if (!answer) break;
      const FormulaOutcome outcome = confirm_formula_dialog(state, answer->texts, answer->seed);
      effects.formula = CommandEffects::FormulaResult{outcome, answer->texts.length};
      if (!outcome.ok()) break;
      host.show_set_start_point();
      choose_math_command(state, cmd::WaveForms);
      break;
    }
    case cmd::SelectScale:
      if (ask_scale_defaults(state, host)) apply_scale_to_document(state);
      break;
    case cmd::ToolBar:
      flip(state.transfer.toolbar_visible);
      effects.toggled = id;
      break;
    case cmd::StatusBar:
      flip(state.transfer.statusbar_visible);
      effects.toggled = id;
      break;
    case cmd::ViewWindow:
      flip(state.view_window_visible);
      effects.toggled = id;
      break;
    case cmd::Measurements:
      flip(state.measurements_visible);
      effects.toggled = id;
      break;
    case cmd::Exit:
      effects.window_command = id;
      effects.refresh = false;
      break;
    default: effects.window_command = id; break;
  }
}

}  // namespace

CommandEffects run_command(AppState& state, int id, CommandHost& host) {
  CommandEffects effects;
  if (state.transfer_busy) {
    effects.refused = true;
    effects.refresh = false;
    return effects;
  }
  // The command table says which commands do nothing without a document.
  if (!command_runs(state, id)) return effects;
  const bool was_open = state.document_open;
  const int counter = state.document_counter;
  run_routed_command(state, id, host, effects);
  const bool replaced = state.document_counter != counter;
  effects.document_closed = was_open && (!state.document_open || replaced);
  effects.document_created = state.document_open && (!was_open || replaced);
  return effects;
}

}  // namespace zrt
