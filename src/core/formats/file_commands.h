#pragma once
// The File commands over the one document, with every question answered by
// the caller through FileHost. The editor's menus and `zrt770 run` both call
// these.
#include <optional>
#include <string>
#include <vector>

#include "document/app_state.h"
#include "document/scale_dialog.h"
#include "files/atomic_file.h"

namespace zrt {

enum class CloseAnswer { Yes, No, Cancel };

struct FileHost {
  /// "Save changes to NAME" with Yes, No, Cancel (close question).
  virtual CloseAnswer ask_close_question(const std::string& name) = 0;
  /// "Save changes to NAME" with Yes, No (Save).
  virtual bool ask_save_question(const std::string& name) = 0;
  /// The SELECT SCALE dialog opened with `opening`: the texts confirmed
  /// with OK, nullopt for CANCEL.
  virtual std::optional<ScaleFieldTexts> ask_scale(const ScaleFieldTexts& opening) = 0;
  /// File dialogs, preset with state.name_buffer; nullopt for Cancel.
  virtual std::optional<std::string> choose_open_path() = 0;
  virtual std::optional<std::string> choose_save_as_path() = 0;
  virtual std::optional<std::string> choose_import_path() = 0;
  virtual std::optional<std::string> choose_export_path() = 0;
  /// The document window was created (document reset) or is about to go.
  virtual void document_created() {}
  virtual void document_closed() {}
  /// A file could not be written (the previous file is intact) or read;
  /// `reason` is the system's ("Permission denied").
  virtual void report_write_failure(const std::string& path, const std::string& reason) = 0;
  virtual void report_open_mismatch(const std::string& /*path*/) {}
  /// A file chosen for Open or Data Import could not be read at all (the
  /// document stays empty, as in the editor, which says nothing).
  virtual void report_read_failure(const std::string& /*path*/, const std::string& /*reason*/) {}
  /// Whether SELECT SCALE opens (through ask_scale, with import_scale_texts)
  /// before a CSV, WAV or NumPy file becomes the document. Without the
  /// dialog the carried values are taken as they are.
  virtual bool shows_import_scale_dialog() const { return false; }
  /// Data Import of a CSV file with more than one column of values (their
  /// header names, else "column N"): the index of the one to read, nullopt
  /// to cancel. Without a question: the first.
  virtual std::optional<std::size_t> ask_column(const std::string& /*path*/,
                                                const std::vector<std::string>& /*names*/) {
    return 0;
  }
  /// Data Import of a CSV file whose time steps vary (smallest and largest,
  /// in seconds): true to resample it at the frequency SELECT SCALE gives
  /// next, false to cancel (nothing is created). Without a question: cancel.
  virtual bool ask_resample(const std::string& /*path*/, double /*smallest_step*/, double /*largest_step*/) {
    return false;
  }
  /// What the user should know about an import that was made: clamped or
  /// dropped values, a carried value outside the dialog's limits.
  virtual void report_import_warnings(const std::string& /*path*/, const std::vector<std::string>& /*messages*/) {}
  /// A CSV, WAV or NumPy file that was refused (nothing was created).
  virtual void report_import_refused(const std::string& path, const std::string& reason) {
    report_read_failure(path, reason);
  }
  /// Whether the commands' saves wait until the file is on the disk (the
  /// editor) or keep the speed of `cp` (the tool).
  virtual Flush save_flush() const { return Flush::No; }
  virtual ~FileHost() = default;
};

/// The host that asks nothing and reports nothing: Close and Save answered
/// No, every file dialog cancelled, the carried scale taken as it is.
struct QuietHost : FileHost {
  CloseAnswer ask_close_question(const std::string&) override { return CloseAnswer::No; }
  bool ask_save_question(const std::string&) override { return false; }
  std::optional<ScaleFieldTexts> ask_scale(const ScaleFieldTexts&) override { return std::nullopt; }
  std::optional<std::string> choose_open_path() override { return std::nullopt; }
  std::optional<std::string> choose_save_as_path() override { return std::nullopt; }
  std::optional<std::string> choose_import_path() override { return std::nullopt; }
  std::optional<std::string> choose_export_path() override { return std::nullopt; }
  void report_write_failure(const std::string&, const std::string&) override {}
};

/// SELECT SCALE through the host, opened with `opening`: on OK the core's
/// rule (confirm_scale_dialog) takes the texts the dialog returns. False for
/// CANCEL.
bool confirm_scale_question(AppState& state, FileHost& host, const ScaleFieldTexts& opening);

/// confirm_scale_question opened with the defaults' texts (the menu's Select Scale).
bool ask_scale_defaults(AppState& state, FileHost& host);

/// Longest name the name buffer keeps (a 260-character buffer with its end).
inline constexpr std::size_t kNameBufferLength = 259;

/// "TEST_SIGNAL1.dat" with its twelfth character := '0' + document counter.
/// Past '~' (counter 78) the counter is written as a decimal number instead,
/// so that a name never holds a control or non-ASCII byte.
std::string new_document_name(int document_counter);

/// The close question; true when the close is allowed. Not asked (and
/// saved := 1) for a saved document or one of at most one sample; Cancel
/// refuses with saved := 0; Yes runs Save As first.
bool close_question(AppState& state, FileHost& host);
/// Creates the document titled `name`: reset from the defaults, then
/// host.document_created().
void create_document(AppState& state, FileHost& host, const std::string& name);
/// The file dialogs' name buffer := `name`, bounded as the buffer is.
void set_name_buffer(AppState& state, const std::string& name);

/// Close the active document (the whole of Close); true when none is left.
/// A Yes whose Save As fails to write refuses the close (the document and
/// its changes stay).
bool close_active_document(AppState& state, FileHost& host);

/// New: closes the active document, runs SELECT SCALE, then creates the
/// document named by the counter (reset, then host.document_created()) and
/// raises the counter. Stops without change on a refused close or Cancel.
void file_new(AppState& state, FileHost& host);
/// Open: closes the active document, asks for a path, then open_path().
void file_open(AppState& state, FileHost& host);
/// Open of a known path (the dialog already answered): the document is
/// created titled with the path and read; a file that cannot be read or is
/// no native file leaves it empty (saved 1) and the counter unchanged.
void open_path(AppState& state, FileHost& host, const std::string& path);
/// The editor's FILE argument: a native name as Open, every other name as
/// Data Import of that format.
void open_file_argument(AppState& state, FileHost& host, const std::string& path);
/// Save: asks Yes/No, then writes the document under its own name in the
/// format the name chooses (".txt" text, ".csv" CSV, ... in any case, else
/// native); saved := 1 only when the file was written. Where the file holds
/// more than that write keeps (another column, channel or variable), Save
/// runs Save As instead, its dialog proposing the name with ".dat".
void file_save(AppState& state, FileHost& host);
/// Save As: asks for a path, renames the document to it and writes the
/// native format whatever the extension; saved := 1 when written.
void file_save_as(AppState& state, FileHost& host);
/// Data Import: closes the active document, asks for a path, then reads it
/// as the format its name chooses (every name that is no CSV, WAV or NumPy
/// name as the text format).
void data_import(AppState& state, FileHost& host);
/// Data Export: proposes the name up to its first '.', asks for a path and
/// writes the format its name chooses (CSV, WAV, NumPy, else text); the
/// document takes that name, its saved flag stays.
void data_export(AppState& state, FileHost& host);
/// The internal command 70: the text file under the document's name (the
/// whole name, however long), the saved flag untouched.
void write_text_command(AppState& state, FileHost& host);

/// `path` with its extension (if any) replaced by ".dat".
std::string with_native_ending(const std::string& path);

}  // namespace zrt
