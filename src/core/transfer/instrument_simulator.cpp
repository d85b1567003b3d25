#include "transfer/instrument_simulator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "numtext/number_text.h"
#include "transfer/settings.h"

namespace zrt {

namespace {

constexpr std::size_t kHeaderLimit = 64;  // well-formed headers are 28 bytes at most

// Text of the command starting with `prefix`, up to its ";"; false if absent.
bool command_text(const std::string& header, std::size_t& pos, std::string_view prefix, std::string& text) {
  if (header.compare(pos, prefix.size(), prefix) != 0) return false;
  const std::size_t end = header.find(';', pos);
  if (end == std::string::npos) return false;
  text = header.substr(pos + prefix.size(), end - pos - prefix.size());
  pos = end + 1;
  return true;
}

double quantity_of(const std::string& text) { return parse_quantity(text).value_or(0.0); }

}  // namespace

bool InstrumentSimulator::take(std::uint8_t byte, std::string& reply) {
  switch (stage_) {
    case Stage::WaitStart:
      if (byte != 'C') return false;  // line noise before an exchange
      received_ = {};
      header_.clear();
      word_bytes_.clear();
      terminator_.clear();
      stage_ = Stage::Header;
      if (!options_.silent) reply += "Y\r\n";
      return false;
    case Stage::Header:
      header_.push_back(static_cast<char>(byte));
      if (std::count(header_.begin(), header_.end(), ';') == 3 || header_.size() >= kHeaderLimit) {
        finish_header(reply);
      }
      return false;
    case Stage::Words:
      word_bytes_.push_back(byte);
      if (word_bytes_.size() == 2 * static_cast<std::size_t>(received_.length)) stage_ = Stage::Terminator;
      return false;
    case Stage::Terminator:
      terminator_.push_back(static_cast<char>(byte));
      if (terminator_.size() == 2) {
        finish_exchange(reply);
        return true;
      }
      return false;
  }
  return false;
}

void InstrumentSimulator::finish_header(std::string& reply) {
  std::size_t pos = 0;
  header_ok_ = command_text(header_, pos, "DF", received_.frequency_text) &&
               command_text(header_, pos, "A", received_.amplitude_text) &&
               command_text(header_, pos, "L", received_.length_text) && pos == header_.size();
  received_.sampling_frequency = static_cast<int>(std::lround(quantity_of(received_.frequency_text)));
  received_.amplitude_range = static_cast<float>(quantity_of(received_.amplitude_text));
  const double length = quantity_of(received_.length_text);
  received_.length = length >= 0 && length <= kMaxDataLength ? static_cast<int>(length) : 0;
  header_ok_ = header_ok_ && received_.length >= kMinDataLength;
  stage_ = received_.length > 0 ? Stage::Words : Stage::Terminator;
  if (!options_.silent) reply += "Y\r\n";
}

void InstrumentSimulator::finish_exchange(std::string& reply) {
  received_.complete = true;
  abandon();
  received_.complete = true;
  received_.valid = received_.valid && terminator_ == "\r\n";
  if (options_.silent) {
    received_.answer.clear();
  } else {
    received_.answer = options_.custom_reply ? options_.reply : (received_.valid ? "OK" : "ERR");
    reply += received_.answer + "\r\n";
  }
}

void InstrumentSimulator::abandon() {
  const int length = received_.length;
  const std::size_t words = word_bytes_.size() / 2;
  received_.samples.clear();
  received_.complete = false;
  bool words_ok = header_ok_ && words == static_cast<std::size_t>(length);
  for (std::size_t i = 0; i < words; ++i) {
    const std::uint8_t first = word_bytes_[2 * i];
    const std::uint8_t second = word_bytes_[2 * i + 1];
    const int v = ((first & 0x0F) << 8) | second;
    const std::uint8_t marker = static_cast<int>(i) < length / 2 ? 0xF0 : 0x80;
    if ((first & 0xF0) != marker || v > 4094) words_ok = false;
    received_.samples.push_back(clamp_code(v - 2047));
  }
  received_.valid = words_ok;
  stage_ = Stage::WaitStart;
}

std::string InstrumentSimulator::summary() const {
  const ReceivedExchange& r = received_;
  std::string line = r.complete ? "received" : "incomplete";
  line += " DF" + r.frequency_text + "; A" + r.amplitude_text + "; L" + r.length_text + ";";
  line += " sampling=" + std::to_string(r.sampling_frequency);
  char volts[32];
  std::snprintf(volts, sizeof volts, "%g", static_cast<double>(r.amplitude_range));
  line += std::string(" amplitude=") + volts;
  line += " words=" + std::to_string(r.samples.size());
  line += r.valid ? " valid=1" : " valid=0";
  line += " answer=" + (r.answer.empty() ? std::string("none") : r.answer);
  return line;
}

}  // namespace zrt
