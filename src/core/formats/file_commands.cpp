#include "formats/file_commands.h"

#include "document/document.h"
#include "formats/file_format.h"
#include "formats/waveform_files.h"

namespace zrt {

namespace {

// What a Save As came to: the close question needs to tell a cancelled
// dialog (close anyway) from a failed write (keep the document).
enum class SaveOutcome { Cancelled, Written, Failed };

// The one store of the commands: the document's bytes in `format` under
// `path`; a failure is reported and leaves the previous file.
bool store(const AppState& state, FileHost& host, const std::string& path, FileFormat format) {
  std::string error;
  if (store_document(state, path, format, host.save_flush(), &error)) return true;
  host.report_write_failure(path, error);
  return false;
}

// The document as it is now is what its file holds.
void mark_written(Document& doc) {
  doc.saved = true;
  doc.scale_changed = false;
}

// `proposal` is the name the dialog opens with.
SaveOutcome save_as(AppState& state, FileHost& host, const std::string& proposal) {
  set_name_buffer(state, proposal);
  const auto path = host.choose_save_as_path();
  if (!path) return SaveOutcome::Cancelled;
  state.document_name = *path;
  state.source_holds_more = false;
  set_name_buffer(state, *path);
  if (!store(state, host, *path, FileFormat::Native)) return SaveOutcome::Failed;
  mark_written(state.doc);
  return SaveOutcome::Written;
}

SaveOutcome save_as(AppState& state, FileHost& host) { return save_as(state, host, state.document_name); }

}  // namespace

void set_name_buffer(AppState& state, const std::string& name) {
  state.name_buffer = name.substr(0, kNameBufferLength);
}

void create_document(AppState& state, FileHost& host, const std::string& name) {
  state.document_name = name;
  state.source_holds_more = false;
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

bool confirm_scale_question(AppState& state, FileHost& host, const ScaleFieldTexts& opening) {
  const auto texts = host.ask_scale(opening);
  if (!texts) return false;
  confirm_scale_dialog(state, *texts);
  return true;
}

bool ask_scale_defaults(AppState& state, FileHost& host) {
  return confirm_scale_question(state, host, scale_dialog_opening_texts(state));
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
  load_document(state, DocumentSource::file(path), FileFormat::Native, {}, host);
}

void open_file_argument(AppState& state, FileHost& host, const std::string& path) {
  load_document(state, DocumentSource::file(path), format_from_name(path), {}, host);
}

void file_save(AppState& state, FileHost& host) {
  if (!host.ask_save_question(state.document_name)) return;
  set_name_buffer(state, state.document_name);
  // A source that holds more than the write would keep is never replaced
  // by less: the user names the file to write instead.
  if (state.source_holds_more) {
    save_as(state, host, with_native_ending(state.document_name));
    return;
  }
  // The full name, not the bounded buffer: a longer path must not be written
  // under a cut-off name.
  const std::string path = state.document_name;
  if (store(state, host, path, format_from_name(path))) mark_written(state.doc);
}

void file_save_as(AppState& state, FileHost& host) { save_as(state, host); }

void data_import(AppState& state, FileHost& host) {
  if (!close_active_document(state, host)) return;
  const auto path = host.choose_import_path();
  if (!path) return;
  const FileFormat format = format_from_name(*path);
  load_document(state, DocumentSource::file(*path), is_value_format(format) ? format : FileFormat::Text, {}, host);
}

void data_export(AppState& state, FileHost& host) {
  const std::string& name = state.document_name;
  set_name_buffer(state, name.substr(0, name.find('.')));
  const auto path = host.choose_export_path();
  if (!path) return;
  set_name_buffer(state, *path);
  // The document carries the written file's name, so that a later Save
  // writes the same format again.
  state.document_name = *path;
  state.source_holds_more = false;
  const FileFormat format = format_from_name(*path);
  store(state, host, *path, is_value_format(format) ? format : FileFormat::Text);
}

void write_text_command(AppState& state, FileHost& host) {
  store(state, host, state.document_name, FileFormat::Text);
}

std::string with_native_ending(const std::string& path) {
  const std::size_t name_start = path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1;
  const std::size_t dot = path.find_last_of('.');
  const bool has_ending = dot != std::string::npos && dot > name_start;
  return (has_ending ? path.substr(0, dot) : path) + ".dat";
}

}  // namespace zrt
