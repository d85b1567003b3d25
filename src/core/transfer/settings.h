#pragma once
// Serial port choices: the port and baud-rate tables, the settings file
// "ZRT770.ini" and the rules of the RS-232C dialog.
#include <array>
#include <string>
#include <string_view>

#include "document/app_state.h"

namespace zrt {

/// Port names selected by the port index 0 ... 3.
inline constexpr std::array<std::string_view, 4> kPortNames = {"COM1", "COM2", "COM3", "COM4"};
/// Baud rates selected by the baud-rate index 0 ... 5.
inline constexpr std::array<int, 6> kBaudRates = {2400, 4800, 9600, 19200, 38400, 57600};

/// The RS-232C dialog's list entries, in list order (position = index).
inline constexpr std::array<std::string_view, 4> kPortEntries = {"    COM 1", "    COM 2", "    COM 3", "    COM 4"};
inline constexpr std::array<std::string_view, 6> kBaudEntries = {"     2400", "     4800", "     9600",
                                                                 "    19200", "    38400", "    57600"};

inline constexpr int kStartupPortIndex = 1;
inline constexpr int kStartupBaudIndex = 5;
inline constexpr int kMinDataLength = 8;
inline constexpr int kMaxDataLength = 131072;

/// The settings file's name, in the current working directory.
inline constexpr std::string_view kSettingsFileName = "ZRT770.ini";

/// The four CR LF lines of the settings file for `settings`
/// ("Com Port :1\r\nBaudrate :5\r\nToolbar :0\r\nStatusBar :0\r\n" at start-up).
std::string settings_file_text(const TransferSettings& settings);

/// Applies the settings file's bytes to `settings`: up to four non-empty
/// lines (LF ends a line, CR is dropped and ends its text, a line holds at
/// most 256 bytes); keys tried in file order, the first found in a line wins,
/// its value is the decimal integer after it (no digits: 0); later lines
/// override earlier ones. A port index outside 0 ... 3 or a baud-rate index
/// outside 0 ... 5 is replaced by its start-up value (1, 5); any non-zero
/// flag value becomes 1. Other fields are untouched.
void parse_settings_text(std::string_view text, TransferSettings& settings);

/// Most bytes of the settings file read: four lines of the longest length
/// (1 KiB) with room for blank lines between them. The rest is not read.
inline constexpr std::size_t kSettingsReadLimit = 4096;

/// Reads the settings file at `path` into `settings`. Only a regular file is
/// read, opened without blocking and at most kSettingsReadLimit bytes: a
/// missing or unreadable file, a folder, a pipe or a device changes nothing
/// and reports nothing.
void read_settings_file(const std::string& path, TransferSettings& settings);

/// Writes the four lines to `path` through the one saving path: a file the
/// user may not write, or anything but a regular file (a folder, a pipe, a
/// device), gets nothing written, and a failure leaves the previous file as
/// it was. Returns false on failure; the caller reports
/// nothing.
bool write_settings_file(const std::string& path, const TransferSettings& settings);

/// What the RS-232C dialog shows when it opens.
struct Rs232cDialogOpening {
  int port_selection = 0;        // position in kPortEntries
  int baud_selection = 0;        // position in kBaudEntries
  std::string data_length_text;  // the document's length as an unsigned number
};

/// The dialog's opening values: the current port and baud-rate indexes and
/// the open document's length (last index + 1; 0 with no document).
Rs232cDialogOpening open_rs232c_dialog(const AppState& state);

/// The Data Length field read as the dialog's OK reads it: an unsigned 32-bit
/// whole number (blanks around it allowed; empty, non-digit or too large: 0),
/// then compared as a signed number: below 8 gives 8, above 131072 gives
/// 131072 (so "3000000000" gives 8).
int read_data_length(std::string_view text);

/// OK of the RS-232C dialog: port index := `port_selection`, baud-rate index
/// := `baud_selection` (a position outside its list keeps the current
/// index), data length := read_data_length(`data_length_text`).
void confirm_rs232c_dialog(AppState& state, int port_selection, int baud_selection, std::string_view data_length_text);

}  // namespace zrt
