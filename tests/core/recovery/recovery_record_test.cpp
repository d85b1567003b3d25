#include "recovery/recovery_record.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "document/document.h"
#include "files/native_file.h"

namespace zrt {
namespace {

// An unsaved document of `length` samples as drawing leaves one, with a
// view, a selection, an undo buffer and a clipboard.
std::unique_ptr<AppState> drawn_state(int length) {
  auto state = std::make_unique<AppState>();
  reset_document(*state);
  state->document_open = true;
  state->document_name = "waves/TEST_SIGNAL3.dat";
  state->document_counter = 4;
  Document& d = state->doc;
  d.saved = false;
  d.last_index = length - 1;
  for (int i = 0; i < length; ++i) d.samples[i] = static_cast<SampleCode>((i * 37) % 4095 - 2047);
  d.sampling_frequency = 123457;
  d.amplitude_range = 7.123456f;  // more digits than the native header keeps
  d.view.h_zoom_level = 4;
  d.view.h_scroll = 517;
  d.view.v_zoom_level = 2;
  d.view.v_scroll = -300;
  d.view.v_end_flag = 1;
  d.view.canvas_width = 800;
  state->selection = {10, 900, 1500, -1200, true, true};
  state->editor.tool = EditTool::Select;
  state->x_scale = cmd::XScaleLength;
  state->y_scale = cmd::YScalePercent;
  state->undo[0] = 5;
  state->undo[1] = -7;
  state->undo_last_index = 1;
  state->clipboard[0] = 2047;
  state->clipboard[2] = -2047;
  state->clipboard_count = 3;
  return state;
}

std::string record_of(const AppState& state, const std::string& folder = "/home/u") {
  auto content = std::make_unique<RecoveryContent>();
  take_recovery_content(state, *content);
  content->folder = folder;
  content->changed_ms = 1'767'225'600'123;
  return encode_recovery_record(*content);
}

TEST(RecoveryRecord, RestoresWhatTheUserSaw) {
  for (int length : {0, 1, 3, kBufferSize}) {
    SCOPED_TRACE(length);
    const auto before = drawn_state(length);
    std::string error;
    const auto content = decode_recovery_record(record_of(*before), error);
    ASSERT_TRUE(content) << error;
    EXPECT_EQ(content->changed_ms, 1'767'225'600'123);
    EXPECT_EQ(content->folder, "/home/u");

    auto after = std::make_unique<AppState>();
    restore_recovery_content(*content, "/home/u", *after);
    EXPECT_TRUE(after->document_open);
    EXPECT_FALSE(after->doc.saved);
    EXPECT_EQ(after->document_name, "waves/TEST_SIGNAL3.dat");
    EXPECT_EQ(after->name_buffer, "waves/TEST_SIGNAL3.dat");
    EXPECT_EQ(after->document_counter, 4);
    EXPECT_EQ(after->doc.last_index, length - 1);
    EXPECT_EQ(after->doc.samples, before->doc.samples);
    EXPECT_EQ(after->doc.sampling_frequency, 123457);
    EXPECT_EQ(after->doc.amplitude_range, 7.123456f);
    EXPECT_EQ(after->doc.view.h_zoom_level, 4);
    EXPECT_EQ(after->doc.view.h_scroll, 517);
    EXPECT_EQ(after->doc.view.v_zoom_level, 2);
    EXPECT_EQ(after->doc.view.v_scroll, -300);
    EXPECT_EQ(after->doc.view.v_end_flag, 1);
    EXPECT_EQ(after->doc.view.canvas_width, 0) << "the window sets its geometry";
    EXPECT_EQ(after->selection.start, 10);
    EXPECT_EQ(after->selection.end, 900);
    EXPECT_EQ(after->selection.top, 1500);
    EXPECT_EQ(after->selection.bottom, -1200);
    EXPECT_TRUE(after->selection.downward);
    EXPECT_EQ(after->editor.tool, EditTool::Select);
    EXPECT_EQ(after->x_scale, cmd::XScaleLength);
    EXPECT_EQ(after->y_scale, cmd::YScalePercent);
    EXPECT_EQ(after->undo_last_index, 1);
    EXPECT_EQ(after->undo[1], -7);
    EXPECT_EQ(after->clipboard_count, 3);
    EXPECT_EQ(after->clipboard[2], -2047);
    EXPECT_FALSE(differs_from_content(*before, *content)) << "the content is what the state shows";
  }
}

TEST(RecoveryRecord, RelativeNameFollowsItsFolderWhenStartedElsewhere) {
  const auto before = drawn_state(5);
  std::string error;
  const auto content = decode_recovery_record(record_of(*before, "/home/u/work"), error);
  ASSERT_TRUE(content) << error;
  auto after = std::make_unique<AppState>();
  restore_recovery_content(*content, "/tmp", *after);
  EXPECT_EQ(after->document_name, "/home/u/work/waves/TEST_SIGNAL3.dat");
}

TEST(RecoveryRecord, SeesEveryKindOfChange) {
  const auto state = drawn_state(100);
  auto content = std::make_unique<RecoveryContent>();
  take_recovery_content(*state, *content);
  const std::pair<const char*, void (*)(AppState&)> changes[] = {
      {"sample", [](AppState& s) { s.doc.samples[99] = 0; }},
      {"length", [](AppState& s) { s.doc.last_index = 100; }},
      {"scale", [](AppState& s) { s.doc.sampling_frequency = 1; }},
      {"range", [](AppState& s) { s.doc.amplitude_range = 1; }},
      {"zoom", [](AppState& s) { s.doc.view.h_zoom_level = 5; }},
      {"scroll", [](AppState& s) { s.doc.view.v_scroll = 0; }},
      {"selection", [](AppState& s) { s.selection.end = 3; }},
      {"tool", [](AppState& s) { s.editor.tool = EditTool::Line; }},
      {"name", [](AppState& s) { s.document_name = "x.dat"; }},
      {"saved", [](AppState& s) { s.doc.saved = true; }},
  };
  for (const auto& [what, change] : changes) {
    auto changed = std::make_unique<AppState>(*state);
    change(*changed);
    EXPECT_TRUE(differs_from_content(*changed, *content)) << what;
  }
  auto beyond = std::make_unique<AppState>(*state);
  beyond->doc.samples[500] = 1;  // past the end: not part of the waveform
  EXPECT_FALSE(differs_from_content(*beyond, *content));
}

// Every damage is refused with its reason, never read as a record.
TEST(RecoveryRecord, RefusesDamagedBytes) {
  const std::string good = record_of(*drawn_state(1000));
  std::string error;
  ASSERT_TRUE(decode_recovery_record(good, error));
  auto flipped = [&](std::size_t at) {
    std::string bytes = good;
    bytes[at] = static_cast<char>(bytes[at] ^ 0x10);
    return bytes;
  };
  const std::pair<std::string, std::string> cases[] = {
      {"", "the record is empty"},
      {good.substr(0, 10), "the record is damaged (no recovery record)"},
      {"ZRT770 ARBITRARY : SAMPLING  = 1kHz", "the record is damaged (no recovery record)"},
      {good.substr(0, good.size() / 2), "the record is damaged (its length does not match)"},
      {good + "x", "the record is damaged (its length does not match)"},
      {flipped(16), "the record is damaged (unknown version)"},
      {flipped(good.size() / 2), "the record is damaged (its checksum does not match)"},
      {flipped(good.size() - 1), "the record is damaged (its checksum does not match)"},
      {std::string(kMaxRecordBytes + 1, 'Z'), "the record is too large"},
  };
  for (const auto& [bytes, reason] : cases) {
    EXPECT_EQ(decode_recovery_record(bytes, error), nullptr) << reason;
    EXPECT_EQ(error, reason);
  }
}

// Fields out of their ranges under a checksum that matches (a writer's
// fault, or bytes made to look whole) are refused by name.
TEST(RecoveryRecord, RefusesFieldsOutOfRange) {
  auto encode = [](void (*change)(RecoveryContent&)) {
    auto content = std::make_unique<RecoveryContent>();
    take_recovery_content(*drawn_state(50), *content);
    change(*content);
    return encode_recovery_record(*content);
  };
  const std::pair<void (*)(RecoveryContent&), const char*> cases[] = {
      {[](RecoveryContent& c) { c.doc.view.h_zoom_level = 10; }, "zoom level"},
      {[](RecoveryContent& c) { c.doc.view.v_scroll = 1001; }, "scroll position"},
      {[](RecoveryContent& c) { c.selection.end = kBufferSize + 1; }, "selection"},
      {[](RecoveryContent& c) { c.tool = static_cast<EditTool>(3); }, "edit tool"},
      {[](RecoveryContent& c) { c.x_scale = cmd::YScaleAmpl; }, "scale"},
      {[](RecoveryContent& c) { c.doc.sampling_frequency = -1; }, "sampling frequency"},
      {[](RecoveryContent& c) { c.doc.amplitude_range = -1.0f; }, "amplitude range"},
      {[](RecoveryContent& c) { c.document_name.clear(); }, "document name"},
      {[](RecoveryContent& c) { c.undo[1] = 2048; }, "undo buffer"},
      {[](RecoveryContent& c) { c.clipboard[0] = -2048; }, "clipboard"},
  };
  for (const auto& [change, what] : cases) {
    std::string error;
    EXPECT_EQ(decode_recovery_record(encode(change), error), nullptr) << what;
    EXPECT_EQ(error, std::string("the record is damaged (") + what + ")");
  }
}

TEST(RecoveryRecord, UndoMarkersAreKept) {
  auto state = drawn_state(10);
  state->undo[0] = kUndoEmptyMarker;
  state->undo_last_index = 0;
  std::string error;
  const auto content = decode_recovery_record(record_of(*state), error);
  ASSERT_TRUE(content) << error;
  EXPECT_EQ(content->undo[0], kUndoEmptyMarker);
}

}  // namespace
}  // namespace zrt
