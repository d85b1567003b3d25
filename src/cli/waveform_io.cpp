#include "waveform_io.h"

#include <charconv>

#include "cli_common.h"
#include "document/document.h"
#include "files/atomic_file.h"
#include "files/native_file.h"
#include "files/text_file.h"

namespace zrt::cli {

FileFormat format_of(const std::string& path) {
  return has_text_extension(path) ? FileFormat::Text : FileFormat::Native;
}

int load_waveform(const std::string& path, AppState& state) {
  reset_document(state);  // as a new document window does
  std::string error;
  const auto bytes = read_whole_file(path, &error);
  if (!bytes) {
    print_file_error(path, FileAction::Read, error);
    return kExitFailed;
  }
  if (format_of(path) == FileFormat::Text) {
    parse_text_file(*bytes, state.doc);
    return kExitOk;
  }
  if (!parse_native_file(*bytes, state.doc)) {
    print_error(path + ": not a ZRT770 waveform data file (identification text does not match)");
    return kExitFailed;
  }
  return kExitOk;
}

int store_waveform(const std::string& path, AppState& state) {
  std::string error;
  const bool ok = format_of(path) == FileFormat::Text ? write_text_file(path, state.doc, &error)
                                                     : write_native_file(path, state.doc, &error);
  if (!ok) {
    print_file_error(path, FileAction::Write, error);
    return kExitFailed;
  }
  return kExitOk;
}

std::string shortest_float_text(float value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace zrt::cli
