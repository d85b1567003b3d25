#pragma once
// The rules of the STANDARD WAVEFORM dialog, as functions from field texts to
// values and rewritten texts. The Qt dialog and the script both use them.
#include <array>
#include <optional>
#include <string>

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

}  // namespace zrt
