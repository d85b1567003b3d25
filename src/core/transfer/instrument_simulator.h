#pragma once
// The instrument's side of the exchange, as a byte-driven state machine, for
// testing without hardware: it answers the start byte and the header, reads
// the sample words and the terminator, checks them and answers.
#include <cstdint>
#include <string>
#include <vector>

#include "document/sample_code.h"

namespace zrt {

struct SimulatorOptions {
  bool silent = false;        // never answer anything
  bool custom_reply = false;  // answer `reply` + CR LF instead of OK/ERR
  std::string reply;
};

/// What one exchange delivered.
struct ReceivedExchange {
  bool complete = false;            // the terminator was read (else the peer stopped early)
  std::string frequency_text;       // between "DF" and ";"
  std::string amplitude_text;       // between "A" and ";"
  std::string length_text;          // between "L" and ";"
  int sampling_frequency = 0;       // Hz, the frequency text read back (nearest)
  float amplitude_range = 0;        // volts, the amplitude text read back
  int length = 0;                   // words announced by the L command
  std::vector<SampleCode> samples;  // the words received, as sample codes
  bool valid = false;               // header well formed, every word's marker and value and the terminator as sent
  std::string answer;               // what was answered after the terminator (without CR LF)
};

class InstrumentSimulator {
 public:
  explicit InstrumentSimulator(SimulatorOptions options) : options_(std::move(options)) {}

  /// Feeds one byte from the line; appends the bytes to answer to `reply`.
  /// Returns true when this byte completed an exchange (see received()).
  bool take(std::uint8_t byte, std::string& reply);

  /// True between the start byte and the end of an exchange.
  bool in_progress() const { return stage_ != Stage::WaitStart; }

  /// Ends an exchange cut short (the peer closed the port or went quiet):
  /// received() then describes what arrived, marked incomplete.
  void abandon();

  const ReceivedExchange& received() const { return received_; }

  /// Sample words received so far in the exchange, and the number announced
  /// by its L command (0 before the header is complete).
  int words_received() const { return static_cast<int>(word_bytes_.size() / 2); }
  int words_announced() const { return stage_ == Stage::Words || stage_ == Stage::Terminator ? received_.length : 0; }

  /// One line describing received(): header texts, word count, validity, answer.
  std::string summary() const;

 private:
  enum class Stage : std::uint8_t { WaitStart, Header, Words, Terminator };
  void finish_header(std::string& reply);
  void finish_exchange(std::string& reply);

  SimulatorOptions options_;
  Stage stage_ = Stage::WaitStart;
  std::string header_;
  std::vector<std::uint8_t> word_bytes_;
  std::string terminator_;
  ReceivedExchange received_;
  bool header_ok_ = false;
};

}  // namespace zrt
