#pragma once
// WAV files through libsndfile, on bytes in memory.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "document/app_state.h"
#include "formats/imported_values.h"

namespace zrt {

/// Reads a WAV file (PCM 8/16/24/32-bit or float, any channel count) as the
/// fractions of full scale of channel `channel` (from 1). The sampling
/// frequency is the file's; the comment "zrt770 amplitude=V" of its
/// LIST/INFO chunk gives the amplitude range. A file libsndfile refuses is
/// refused with libsndfile's reason.
DecodedFile parse_wav_file(std::string_view bytes, int channel = 1);

/// The reader of parse_wav_file as the bytes arrive (see ValueReader): a
/// file of more than one channel holds more than a write back keeps.
std::unique_ptr<ValueReader> make_wav_reader(int channel);

/// A 16-bit PCM mono WAV file at the document's sampling frequency with
/// code x 16 per sample and the comment "zrt770 amplitude=V". nullopt (and
/// `error`) when libsndfile refuses, e.g. for a sampling frequency below 1 Hz.
std::optional<std::string> wav_file_bytes(const Document& doc, std::string* error = nullptr);

}  // namespace zrt
