#pragma once
// The application-wide state: everything the product keeps between commands.
// One object, created with its start-up values by whoever runs the product
// (the editor's main, one `zrt770 run`, one test) and passed by reference.
// It holds the document's 131072-sample buffer (256 KiB): allocate it on the heap.
#include <cstdint>
#include <string>

#include "document/command_ids.h"
#include "document/sample_code.h"
#include "numtext/dialog_number.h"

namespace zrt {

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

/// Which part of the 131072 x 4095 sample plane the canvas shows, and the
/// geometry of the canvas and the overview. All zero in a new document.
struct ViewState {
  int h_zoom_level = 0;        // 0 ... 9
  int h_scroll = 0;            // P, 0 ... 1000
  int h_end_flag = 0;          // 1 left end hit, 2 right end hit
  int v_zoom_level = 0;        // 0 ... 5
  int v_scroll = 0;            // Q, -1000 ... 1000
  int v_end_flag = 0;          // 1 bottom end hit, 2 top end hit
  Rect zoom_clip;              // canvas (0,0)-(w,e) in screen coordinates
  int canvas_half_height = 0;  // h
  int canvas_width = 0;        // w
  int canvas_even_height = 0;  // e = 2h
  int overview_half_height = 0;
  int overview_width = 0;
  int overview_height = 0;
  Rect zoom_marker;  // marker last painted in the overview
};

/// The per-document record, reset as a whole when a document is created.
struct Document {
  bool saved = false;
  // SELECT SCALE changed the scale since the document was created or last
  // written; the saved flag does not say so, the recovery record must.
  bool scale_changed = false;
  SampleBuffer samples{};
  int last_index = 0;          // -1 empty; never above 131071
  float amplitude_range = 0;   // volts of code +2047
  int sampling_frequency = 0;  // Hz
  ViewState view;

  int length() const { return last_index + 1; }
};

struct Selection {
  int start = 0;
  int end = 0;
  SampleCode top = 0;
  SampleCode bottom = 0;
  bool downward = false;  // the first corner lay above the second
  bool fresh = false;     // set by every selection, used up by the edit commands
};

/// Which of the standard waveform dialog's parameter fields are enabled.
struct WaveFieldEnables {
  bool cycles = true;
  bool amplitude = true;
  bool offset = true;
  bool phase = true;
  bool duty = false;
  bool zero_crossings = false;
  bool damping = false;
  friend bool operator==(const WaveFieldEnables&, const WaveFieldEnables&) = default;
};

/// Values handed to the generators, as the last reading of the fields left them.
struct WaveWorkingValues {
  float cycles = 1.0f;     // c
  float amplitude = 2.0f;  // a, half-scale units
  float offset = 0.0f;     // o, half-scale units
  float phase = 0.0f;      // degrees
  float duty = 0.5f;       // fraction
  float damping = -5.0f;   // k
};

/// The standard waveform dialog's remembered parameters. The length is
/// AppState::standard_length itself. The amplitude slot is shared with the
/// SELECT SCALE dialog's amplitude text (AppState::amplitude_text).
struct WaveParams {
  int shape = 0;  // 0 ... 8
  DialogNumber cycles{100, 1};
  bool amplitude_percent = false;
  bool offset_percent = false;
  DialogNumber offset{0, -1};  // digits hold the whole percentage in percent form
  DialogNumber phase{0, -1};
  DialogNumber duty{50, 2};
  int zero_crossings = 10;
  DialogNumber damping{-500, 1};
  WaveFieldEnables enables;
  WaveWorkingValues working;
};

/// The FORMULA dialog's remembered expression and LENGTH (kept for the run).
struct FormulaParams {
  std::string expression = "A*sin(2*pi*x)";
  int length = 10000;
};

/// Serial port choices and the flags kept in the settings file.
struct TransferSettings {
  int port_index = 1;  // 0 ... 3: COM1 ... COM4
  int baud_index = 5;  // 0 ... 5: 2400 ... 57600
  int data_length = 10000;
  bool toolbar_visible = false;
  bool statusbar_visible = false;
};

enum class EditTool : std::uint8_t { FreeHand = 0, Line = 1, Select = 2 };

/// Where a drag of the zoom window's tools stands.
enum class DragState : std::uint8_t {
  Idle,           // no drag under way
  LineRubber,     // Line: anchor set, the rubber line follows the mouse
  LinePending,    // Line: end point set, the line is written by the next repaint
  SelectRubber,   // Select: anchor set, the rubber rectangle follows the mouse
  StrokeStarted,  // Free Hand: button down, the mouse has not moved yet
  Stroking,       // Free Hand: button down and moving
};

/// The zoom window's drag state (survives documents).
struct EditorState {
  EditTool tool = EditTool::FreeHand;
  DragState drag_state = DragState::Idle;
  Point anchor;
  Point current;
  Point rubber;
  bool clip_toggle = false;  // the mouse is held inside the canvas
  bool first_move = false;   // the next move is a stroke's first
};

struct AppState {
  // The one document and whether it exists.
  bool document_open = false;
  std::string document_name;  // the document window's title
  bool source_holds_more = false;  // the file named so holds more than a Save in its format would write
  Document doc;

  // SELECT SCALE defaults and the shared amplitude text.
  int default_sampling_frequency = 9999000;
  float default_amplitude_range = 15.0f;
  DialogNumber amplitude_text{1500, 2};

  // Buffers that outlive a document.
  SpareBuffer undo;
  int undo_last_index = 0;
  SpareBuffer clipboard;
  int clipboard_count = 0;
  SpareBuffer standard;
  int standard_length = 10000;

  Selection selection;
  int pending_math = 0;  // command id waiting for the next selection
  int document_counter = 0;
  std::string name_buffer;  // the file dialogs' name (at most 260 characters)

  WaveParams wave;
  FormulaParams formula;
  std::uint32_t noise_state = 1;  // the one pseudo-random sequence

  TransferSettings transfer;
  bool transfer_busy = false;

  EditorState editor;
  int x_scale = cmd::XScaleTime;
  int y_scale = cmd::YScaleAmpl;
  bool view_window_visible = true;
  bool measurements_visible = false;  // the Measurements panel's tick

  AppState() { undo[0] = kUndoEmptyMarker; }
};

}  // namespace zrt
