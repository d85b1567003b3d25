#include "files/file_commands.h"

#include "document/document.h"
#include "files/atomic_file.h"
#include "files/native_file.h"
#include "files/text_file.h"

namespace zrt {

namespace {

// What a Save As came to: the close question needs to tell a cancelled
// dialog (close anyway) from a failed write (keep the document).
enum class SaveOutcome { Cancelled, Written, Failed };

SaveOutcome save_as(AppState& state, FileHost& host) {
  if (!state.document_open) return SaveOutcome::Cancelled;
  set_name_buffer(state, state.document_name);
  const auto path = host.choose_save_as_path();
  if (!path) return SaveOutcome::Cancelled;
  state.document_name = *path;
  set_name_buffer(state, *path);
  return save_native_as(state, host, *path) ? SaveOutcome::Written : SaveOutcome::Failed;
}

}  // namespace

void set_name_buffer(AppState& state, const std::string& name) {
  state.name_buffer = name.substr(0, kNameBufferLength);
}

void create_document(AppState& state, FileHost& host, const std::string& name) {
  state.document_name = name;
  reset_document(state);
  state.document_open = true;
  host.document_created();
}

std::string new_document_name(int document_counter) {
  std::string name = "TEST_SIGNAL1.dat";
  // Past '~' the character set runs into DEL and bytes that are no text;
  // from there the counter is written as a decimal number instead.
  const int code = '0' + document_counter;
  if (document_counter >= 0 && code <= '~') {
    name[11] = static_cast<char>(code);
  } else {
    name.replace(11, 1, std::to_string(document_counter));
  }
  return name;
}

bool close_question(AppState& state, FileHost& host) {
  if (state.doc.saved || state.doc.last_index <= 0) {
    state.doc.saved = true;
    return true;
  }
  switch (host.ask_close_question(state.document_name)) {
    case CloseAnswer::Cancel: state.doc.saved = false; return false;
    // A failed write keeps the document open so that its samples are not
    // lost; the failure was reported by the writer.
    case CloseAnswer::Yes: return save_as(state, host) != SaveOutcome::Failed;
    case CloseAnswer::No: return true;
  }
  return true;
}

bool close_active_document(AppState& state, FileHost& host) {
  if (!state.document_open) return true;
  if (!close_question(state, host)) return false;
  host.document_closed();
  state.document_open = false;
  return true;
}

bool ask_scale_defaults(AppState& state, FileHost& host) {
  const auto texts = host.ask_scale(scale_dialog_opening_texts(state));
  if (!texts) return false;
  confirm_scale_dialog(state, *texts);
  return true;
}

void file_new(AppState& state, FileHost& host) {
  if (!close_active_document(state, host)) return;
  if (!ask_scale_defaults(state, host)) return;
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
  set_name_buffer(state, path);
  create_document(state, host, path);
  // Read first, then check: a file that cannot be read at all is told apart
  // from one that is no native file (the script stops on the first only).
  std::string error;
  const auto bytes = read_whole_file(path, &error);
  if (!bytes) {
    host.report_read_failure(path, error);
    return;
  }
  if (!parse_native_file(*bytes, state.doc)) {
    // The parser leaves the fresh document as it was: empty, saved 1.
    host.report_open_mismatch(path);
    return;
  }
  state.doc.saved = true;
  ++state.document_counter;
}

void file_save(AppState& state, FileHost& host) {
  if (!state.document_open) return;
  if (!host.ask_save_question(state.document_name)) return;
  set_name_buffer(state, state.document_name);
  // The full name, not the bounded buffer: a longer path must not be written
  // under a cut-off name.
  const std::string path = state.document_name;
  if (has_text_extension(path)) {
    if (save_text_as(state, host, path)) state.doc.saved = true;
    return;
  }
  save_native_as(state, host, path);
}

void file_save_as(AppState& state, FileHost& host) { save_as(state, host); }

void data_import(AppState& state, FileHost& host, ImportCommand import) {
  if (!close_active_document(state, host)) return;
  const auto path = host.choose_import_path();
  if (!path) return;
  import(state, host, *path);
}

void import_path(AppState& state, FileHost& host, const std::string& path) {
  set_name_buffer(state, path);
  create_document(state, host, path);
  // An unreadable file gives the empty document with 0 Hz and 0 V.
  std::string error;
  if (!read_text_file(path, state.doc, &error)) host.report_read_failure(path, error);
  ++state.document_counter;
}

void data_export(AppState& state, FileHost& host, ExportCommand write) {
  if (!state.document_open) return;
  const std::string& name = state.document_name;
  set_name_buffer(state, name.substr(0, name.find('.')));
  const auto path = host.choose_export_path();
  if (!path) return;
  set_name_buffer(state, *path);
  write(state, host, *path);
}

bool save_native_as(AppState& state, FileHost& host, const std::string& path) {
  std::string error;
  if (write_native_file(path, state.doc, &error)) return true;
  host.report_write_failure(path, error);
  return false;
}

bool save_text_as(AppState& state, FileHost& host, const std::string& path) {
  // After Data Export the document carries the text file's name, so that a
  // later Save writes text again.
  state.document_name = path;
  std::string error;
  if (write_text_file(path, state.doc, &error)) return true;
  host.report_write_failure(path, error);
  return false;
}

}  // namespace zrt
