#include "files/file_commands.h"

#include <algorithm>

#include "document/document.h"
#include "files/atomic_file.h"
#include "files/native_file.h"
#include "files/text_file.h"

namespace zrt {
namespace {

// The document window is created with `name` as its title; creating it resets
// the document record from the defaults.
void create_document(AppState& state, FileHost& host, const std::string& name) {
  state.document_open = true;
  state.document_name = name;
  reset_document(state);
  host.document_created();
}

// The name up to, not including, its first "." (the whole name without one).
std::string name_before_first_dot(const std::string& name) { return name.substr(0, name.find('.')); }

// Save As without the dialog's Cancel: the title becomes `path`, the native
// file is written under it.
bool save_as_path(AppState& state, FileHost& host, const std::string& path) {
  state.name_buffer = path;
  state.document_name = path;
  return save_native_as(state, host, path);
}

}  // namespace

std::string new_document_name(int document_counter) {
  std::string name = "TEST_SIGNAL1.dat";
  const int code = '0' + std::max(0, document_counter);
  name[11] = static_cast<char>(std::min(code, static_cast<int>('~')));
  return name;
}

bool close_question(AppState& state, FileHost& host) {
  if (state.doc.saved == 1 || state.doc.last_index <= 0) {
    state.doc.saved = 1;
    return true;
  }
  switch (host.ask_close_question(state.document_name)) {
    case CloseAnswer::Cancel:
      state.doc.saved = 0;
      return false;
    case CloseAnswer::Yes: {
      state.name_buffer = state.document_name;
      const auto path = host.choose_save_as_path();
      if (!path) return true;  // the user chose not to write after all
      // A failed write must not end the document: its changes would be lost.
      return save_as_path(state, host, *path);
    }
    case CloseAnswer::No:
      return true;
  }
  return true;
}

bool close_active_document(AppState& state, FileHost& host) {
  if (!state.document_open) return true;
  if (!close_question(state, host)) return false;
  host.document_closed();
  state.document_open = false;
  state.editor.edit_state = 0;
  state.editor.clip_toggle = 0;
  return true;
}

void file_new(AppState& state, FileHost& host) {
  if (!close_active_document(state, host)) return;
  if (!host.run_scale_dialog(state)) return;
  create_document(state, host, new_document_name(state.document_counter));
  ++state.document_counter;
}

void file_open(AppState& state, FileHost& host) {
  if (!close_active_document(state, host)) return;
  const auto path = host.choose_open_path();
  if (!path) return;
  open_path(state, host, *path);
}

void open_path(AppState& state, FileHost& host, const std::string& path) {
  state.name_buffer = path;
  create_document(state, host, path);
  const auto bytes = read_whole_file(path);
  if (!bytes) {
    host.report_read_failure(path, "cannot read the file");
    return;
  }
  if (!parse_native_file(*bytes, state.doc)) {
    host.report_open_mismatch(path);
    return;
  }
  state.doc.saved = 1;
  ++state.document_counter;
}

void file_save(AppState& state, FileHost& host) {
  if (!state.document_open) return;
  if (!host.ask_save_question(state.document_name)) return;
  state.name_buffer = state.document_name;
  if (has_text_extension(state.document_name)) {
    if (save_text_as(state, host, state.name_buffer)) state.doc.saved = 1;
    return;
  }
  save_native_as(state, host, state.name_buffer);
}

void file_save_as(AppState& state, FileHost& host) {
  if (!state.document_open) return;
  state.name_buffer = state.document_name;
  const auto path = host.choose_save_as_path();
  if (!path) return;
  save_as_path(state, host, *path);
}

void data_import(AppState& state, FileHost& host) {
  if (!close_active_document(state, host)) return;
  const auto path = host.choose_import_path();
  if (!path) return;
  import_path(state, host, *path);
}

void import_path(AppState& state, FileHost& host, const std::string& path) {
  state.name_buffer = path;
  create_document(state, host, path);
  // An unreadable file gives the empty document with 0 Hz and 0 V, as an empty one does.
  state.doc.sampling_frequency = 0;
  state.doc.amplitude_range = 0.0f;
  const auto bytes = read_whole_file(path);
  if (bytes) {
    parse_text_file(*bytes, state.doc);
  } else {
    host.report_read_failure(path, "cannot read the file");
  }
  state.doc.saved = 1;
  ++state.document_counter;
}

void data_export(AppState& state, FileHost& host) {
  if (!state.document_open) return;
  state.name_buffer = name_before_first_dot(state.document_name);
  const auto path = host.choose_export_path();
  if (!path) return;
  state.name_buffer = *path;
  save_text_as(state, host, *path);
}

bool save_native_as(AppState& state, FileHost& host, const std::string& path) {
  std::string error;
  if (write_native_file(path, state.doc, &error)) return true;
  host.report_write_failure(path, error);
  return false;
}

bool save_text_as(AppState& state, FileHost& host, const std::string& path) {
  // The document carries the text file's name from here on, so that a later
  // Save writes text again.
  state.document_name = path;
  std::string error;
  if (write_text_file(path, state.doc, &error)) return true;
  host.report_write_failure(path, error);
  return false;
}

}  // namespace zrt
