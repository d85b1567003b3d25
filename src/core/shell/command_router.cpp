#include "shell/command_router.h"

#include "document/command_ids.h"
#include "document/document.h"
#include "document/edit_ops.h"
#include "document/scale_dialog.h"
#include "editor/zoom_scroll.h"
#include "formats/waveform_files.h"

namespace zrt {
namespace {

bool is_file_command(int id) { return (id >= cmd::New && id <= cmd::DataExport) || id == cmd::SaveAsText; }

void run_file_command(AppState& state, int id, FileHost& host) {
  switch (id) {
    case cmd::New: file_new(state, host); break;
    case cmd::Open: file_open(state, host); break;
    case cmd::Save: file_save(state, host); break;
    case cmd::SaveAs: file_save_as(state, host); break;
    case cmd::Close: close_active_document(state, host); break;
    case cmd::DataImport: data_import(state, host); break;
    case cmd::DataExport: data_export(state, host); break;
    case cmd::SaveAsText: write_text_command(state, host); break;
    default: break;
  }
}

bool is_zoom_command(int id) {
  return (id >= cmd::HZoomMin && id <= cmd::HZoomIn) || (id >= cmd::VZoomMin && id <= cmd::VZoomIn);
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

}  // namespace

CommandOutcome run_command(AppState& state, int id, CommandHost& host) {
  if (state.transfer_busy) return CommandOutcome::Nothing;
  const bool open = state.document_open;
  if (is_file_command(id)) {
    run_file_command(state, id, host);
    return CommandOutcome::Refresh;
  }
  if (is_zoom_command(id)) {
    if (open) {
      apply_zoom_command(state.doc.view, id);
      host.zoom_changed();
    }
    return CommandOutcome::Refresh;
  }
  if (is_deferred_math_command(id) || id == cmd::Resize) {
    if (open) run_math_command(state, id, host);
    return CommandOutcome::Refresh;
  }
  switch (id) {
    case cmd::Undo:
    case cmd::Copy:
    case cmd::Cut:
    case cmd::Paste:
    case cmd::Delete:
      if (open) run_edit_command(state, id);
      break;
    case cmd::XScaleLength:
    case cmd::XScaleTime: state.x_scale = id; break;
    case cmd::YScaleAmpl:
    case cmd::YScalePercent: state.y_scale = id; break;
    case cmd::FreeHand:
    case cmd::Line:
    case cmd::Select:
      host.tool_changing();
      reset_drag_state(state.editor);
      state.editor.tool = static_cast<EditTool>(id - cmd::FreeHand);
      break;
    case cmd::SelectAll: {
      if (!open) break;
      const auto [top, bottom] = host.visible_levels(state);
      select_all(state, top, bottom, host);
      host.all_selected();
      return CommandOutcome::MarksOnly;
    }
    case cmd::Formula:
      // The insertion of Wave Forms, with the buffer filled from a formula.
      if (open && host.ask_formula(state)) {
        host.show_set_start_point();
        choose_math_command(state, cmd::WaveForms);
      }
      break;
    case cmd::SelectScale:
      if (ask_scale_defaults(state, host)) apply_scale_to_document(state);
      break;
    case cmd::ToolBar:
      flip(state.transfer.toolbar_visible);
      host.toggled(id);
      break;
    case cmd::StatusBar:
      flip(state.transfer.statusbar_visible);
      host.toggled(id);
      break;
    case cmd::ViewWindow:
      if (!open) break;
      flip(state.view_window_visible);
      host.toggled(id);
      break;
    case cmd::Transmit:
      if (open) host.run_window_command(id);
      break;
    case cmd::Exit: host.run_window_command(id); return CommandOutcome::Nothing;
    default: host.run_window_command(id); break;
  }
  return CommandOutcome::Refresh;
}

}  // namespace zrt
