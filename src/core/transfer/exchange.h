#pragma once
// The transmission of the open document to the instrument: the fixed
// exchange of a start byte, handshakes, the DF/A/L header commands, the
// sample words, CR LF and the completion answer.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "document/app_state.h"
#include "transfer/serial_link.h"

namespace zrt {

inline constexpr std::string_view kExchangeCaption = "RS-232C";
inline constexpr std::string_view kProgressText = "RS-232C Transferring";
inline constexpr std::string_view kErrorOpenPort = "Error Open ComPort";
inline constexpr std::string_view kErrorSetState = "Error Set Com State";
inline constexpr std::string_view kErrorCommunication = "Error Communication";
inline constexpr std::string_view kEndTransmitText = "    End Transmit [   ]   ";

inline constexpr int kPollIntervalMs = 100;
inline constexpr int kPollsPerWait = 32;
inline constexpr int kHeaderByteDelayMs = 5;
inline constexpr int kPauseBeforeTerminatorMs = 1000;
inline constexpr int kProgressStep = 512;

/// "DF" + the frequency as a 4-digit frequency-style quantity of the value
/// converted to float + ";" (100 Hz: "DF100.0 Hz;", 62500 Hz: "DF62.50KHz;").
std::string frequency_command(int sampling_frequency);
/// "A" + the range as a 3-digit volt-style quantity + ";" (0.15 V: "A 150mV;").
std::string amplitude_command(float amplitude_range);
/// "L" + the length right-aligned in 6 characters + ";" (8: "L     8;").
std::string length_command(int data_length);

/// The two bytes of the sample word for index `index` of `data_length`
/// words: v = code + 2047; marker 0xF0 for index < data_length / 2, else
/// 0x80; first byte marker | (v >> 8 & 0x0F), second byte v & 0xFF.
std::array<std::uint8_t, 2> sample_word(int code, int index, int data_length);

/// The final text for the recorded answer bytes: "    End Transmit [   ]   "
/// with r1, r2, r3 in places 18, 19, 20 up to the first CR (which and the
/// following keep their spaces), cut at a NUL, when r1 is 'O' or 'E';
/// otherwise "Error Communication".
std::string completion_text(std::uint8_t r1, std::uint8_t r2, std::uint8_t r3);

enum class ExchangeOutcome : std::uint8_t {
  NotRun,           // no document open: nothing happened
  OpenFailed,       // "Error Open ComPort"
  SetStateFailed,   // "Error Set Com State"
  HandshakeFailed,  // "Error Communication" after "C" or after the header
  LinkLost,         // the device went away mid-exchange: "Error Communication"
  Answered,         // completion answer read; message from completion_text
};

/// The step of the exchange that a run ended in.
enum class ExchangeStep : std::uint8_t {
  Port,             // opening the port
  LineSettings,     // setting baud rate and 8N1
  FirstHandshake,   // "C" sent, waiting for Y CR LF
  Header,           // writing the DF, A and L commands
  SecondHandshake,  // waiting for Y CR LF after the header
  Stream,           // writing the sample words and CR LF
  Completion,       // waiting for the completion answer
};

struct ExchangeResult {
  ExchangeOutcome outcome = ExchangeOutcome::NotRun;
  std::string message;                   // the text shown (empty for NotRun)
  std::array<std::uint8_t, 3> answer{};  // R1, R2, R3 (Answered only)
  ExchangeStep step = ExchangeStep::Port;
  /// The bytes read during that step's waits, at most kReceivedKept.
  std::string received;
  int words_sent = 0;  // sample words handed to the link
  int data_length = 0;
  /// True when the instrument's answer began with "O".
  bool confirmed() const { return outcome == ExchangeOutcome::Answered && answer[0] == 'O'; }
};

inline constexpr std::size_t kReceivedKept = 256;

/// What went wrong, for a run that was not confirmed, in the tool's words:
/// the step, what happened and what was received ("completion: no OK CR LF
/// answered the sample words (received 'XYZ\r\n')"). Empty for a confirmed
/// run.
std::string exchange_failure_text(const ExchangeResult& result);

/// Received bytes as a quoted text: printable ASCII as it is, CR and LF as
/// \r and \n, others as \xHH; "nothing" when empty. At most 32 bytes are
/// shown, then the count of all.
std::string received_text(std::string_view bytes);

/// Runs the whole exchange for the open document with the transfer settings
/// already confirmed by the RS-232C dialog (port index, baud-rate index, data
/// length 8 ... 131072). Opens `port_name` (empty: the port name table's
/// entry at the port index), shows the result through `ui`, sets
/// state.transfer_busy to 1 only during the sample stream. Every end leaves
/// the port closed and the progress window (once created) closed. Never
/// changes the document. Without an open document nothing happens.
ExchangeResult run_exchange(AppState& state, SerialLink& link, Clock& clock, ExchangeUi& ui,
                            const std::string& port_name = {});

}  // namespace zrt
