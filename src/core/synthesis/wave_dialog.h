#pragma once
// The rules of the STANDARD WAVEFORM dialog, as functions from field texts to
// values and rewritten texts. The Qt dialog and the script both use them.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "document/app_state.h"

namespace zrt {

/// The eight edit fields, in the order the fields are read.
enum class WaveField : int { Length = 0, Cycles, Amplitude, Offset, Phase, Duty, ZeroCrossings, Damping };
inline constexpr int kWaveFieldCount = 8;

/// Control identifiers of the dialog.
inline constexpr int kIdWaveShapeList = 107;
int wave_field_control_id(WaveField field);

using WaveFieldTexts = std::array<std::string, kWaveFieldCount>;

/// The texts the fields show when the dialog opens (from the remembered parameters).
WaveFieldTexts wave_dialog_opening_texts(const AppState& state);

/// Reads a LENGTH text as the dialog does: truncated, limited to 8 ... 131072;
/// `text` becomes the integer when the value was limited.
int read_wave_length_field(std::string& text);

/// Enable flags of a shape (LENGTH and OFFSET always on).
WaveFieldEnables wave_field_enables(int shape);

/// Reads the fields into the parameters and working values of `state`
/// (length into state.standard_length) using the document's amplitude
/// range; rewrites in `texts` the fields that get rewritten.
void read_wave_fields(AppState& state, WaveFieldTexts& texts);

/// The field filter for typed text (CYCLES, AMPL, OFFSET, PHASE, DUTY,
/// DAMP FACT): nullopt when the text stays, else the filtered text.
std::optional<std::string> filter_wave_field(const std::string& text);

/// A shape chosen in the list: stores it and sets the enable flags.
void choose_wave_shape(AppState& state, int shape);

/// OK: reads the fields and generates the shape into the standard buffer.
void confirm_wave_dialog(AppState& state, WaveFieldTexts& texts);

/// The preview: 180 codes at full scale 59 from the working values (draws
/// from the noise sequence for NOISE), as rows y = 59 - code limited to 0 ... 120.
std::array<int, 180> wave_preview_rows(AppState& state);

/// The dialog's own state while it is shown: the texts of the eight fields,
/// the initialised flag, the control that caused the last recomputation and
/// the shape seen last. The Qt dialog and the script drive it alike.
struct WaveDialogSession {
  WaveFieldTexts texts;
  bool initialised = false;
  int last_control = 1;  // the OK button's identifier
  int shape_seen_last = 0;
};

/// Opening: fills the fields from the remembered parameters, reads them once
/// (setting the working values and the standard length) and marks the
/// session initialised. Draws nothing.
WaveDialogSession open_wave_dialog(AppState& state);

/// A notification from the shape list with `shape` selected: a new shape is
/// stored with its enable flags, then the recomputation rule runs. Returns
/// true when the fields were read (the preview is to be redrawn).
bool wave_dialog_shape_selected(AppState& state, WaveDialogSession& session, int shape);

/// The recomputation rule after a notification from `control` (an edit
/// field's or the list's identifier): reads the fields when the session is
/// initialised and the control differs from the last one. Returns true when
/// the fields were read (the preview is to be redrawn).
bool wave_dialog_notified(AppState& state, WaveDialogSession& session, int control);

/// A text put into `field` as a whole, as typing or a paste does: it passes
/// the field filter once (filtered fields only), then the recomputation rule
/// runs. Returns true when the fields were read (the preview is to be redrawn).
bool paste_wave_field(AppState& state, WaveDialogSession& session, WaveField field, const std::string& text);

/// The dialog filled without a window: opened, `shape` chosen in the list,
/// each text pasted into its field in the order given; the texts OK would
/// confirm. No preview is drawn. nullopt (and nothing changed) for a shape
/// index outside 0 ... 8.
std::optional<WaveFieldTexts> fill_wave_dialog_with(AppState& state, int shape,
                                                    const std::vector<std::pair<WaveField, std::string>>& texts);

/// fill_wave_dialog_with, then OK: the noise sequence advances only on OK.
/// Returns false (and changes nothing) for a shape index outside 0 ... 8.
bool confirm_wave_dialog_with(AppState& state, int shape, const std::vector<std::pair<WaveField, std::string>>& texts);

/// The script's shape words: "sine", "square", "triangle", "ramp", "sinc",
/// "exp-rise", "exp-fall", "noise", "dc" give 0 ... 8; others nullopt.
std::optional<int> shape_from_word(std::string_view word);

/// The script's field words: "length", "cycles", "ampl", "offset", "phase",
/// "duty", "zerocross", "damp"; others nullopt.
std::optional<WaveField> wave_field_from_word(std::string_view word);

}  // namespace zrt
