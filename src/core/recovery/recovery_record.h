#pragma once
// The recovery record: what the editor keeps of an unsaved document outside
// the working folder, so that a crash, a kill or a power cut loses at most
// the last second of work. A binary layout with a checksum; every field is
// bounded and checked when read, so a damaged file is refused, never trusted.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "document/app_state.h"

namespace zrt {

/// What the record restores: the document and what the user sees of it.
/// About 800 KiB (three sample buffers): allocate it on the heap.
struct RecoveryContent {
  std::int64_t changed_ms = 0;  // the last change, milliseconds since 1970
  std::string folder;           // the working folder a relative name is found from
  std::string document_name;
  int document_counter = 0;
  Document doc;  // samples, length, scale, saved flag, zoom levels and scroll positions
  Selection selection;
  EditTool tool = EditTool::FreeHand;
  int x_scale = cmd::XScaleTime;
  int y_scale = cmd::YScaleAmpl;
  SampleBuffer undo{};
  int undo_last_index = 0;
  SampleBuffer clipboard{};
  int clipboard_count = 0;
};

/// Copies what a record keeps of the open document (no encoding: cheap
/// enough for the event loop, about 0.1 ms).
void take_recovery_content(const AppState& state, RecoveryContent& content);

/// True when `state` shows something other than `content` holds (the
/// samples up to the length, the scale, name, view, selection, tool).
bool differs_from_content(const AppState& state, const RecoveryContent& content);

/// The record's bytes; the waveform goes in as native file bytes.
std::string encode_recovery_record(const RecoveryContent& content);

/// A record of `body` (the fields after the header) with its header and
/// checksum: what encode_recovery_record ends with, open to the fuzz target.
std::string seal_recovery_body(std::string_view body);

/// Most bytes a record can have: three full buffers and two long names.
inline constexpr std::size_t kMaxRecordBytes = std::size_t{2} << 20;

/// Reads a record; nullopt with `error` saying why when the bytes are no
/// whole record ("the record is empty", "the record is damaged (...)").
std::unique_ptr<RecoveryContent> decode_recovery_record(std::string_view bytes, std::string& error);

/// Makes the record the open document: unsaved, named as it was (a relative
/// name is joined to the record's folder when `working_folder` differs),
/// with its view, selection, tool, undo buffer and clipboard.
void restore_recovery_content(const RecoveryContent& content, const std::string& working_folder, AppState& state);

}  // namespace zrt
