#include "transfer/exchange.h"

#include <gtest/gtest.h>

#include <functional>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "transfer/settings.h"

namespace zrt {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytes_of(std::string_view text) { return Bytes(text.begin(), text.end()); }

// One log shared by the fake link and the fake UI, so that tests can check
// the order of closing, messages and progress.
using EventLog = std::vector<std::string>;

struct VirtualClock : Clock {
  long long now_ms = 0;
  void sleep_ms(int ms) override { now_ms += ms; }
};

// An instrument that answers as the test scripts it: `first` after the
// start byte, `second` after the third header command, `final` after the
// sample words and CR LF. Replies are available to the next reads at once.
struct FakeInstrument : SerialLink {
  explicit FakeInstrument(EventLog& log) : log_(&log) {}

  bool open_ok = true;
  bool settings_ok = true;
  std::string first = "Y\r\n";
  std::string second = "Y\r\n";
  std::string final = "OK\r\n";
  int lose_after_writes = -1;  // the device vanishes after this many writes

  Bytes sent;
  int writes = 0;
  int reads_after_loss = 0;
  bool is_open = false;
  std::string opened_name;
  int baud = 0;

  bool open(const std::string& name) override {
    log_->push_back("open " + name);
    opened_name = name;
    is_open = open_ok;
    return open_ok;
  }
  bool set_line_settings(int baud_rate) override {
    baud = baud_rate;
    return settings_ok;
  }
  bool write(std::span<const std::uint8_t> bytes) override {
    EXPECT_TRUE(is_open);
    if (lost()) return false;
    ++writes;
    for (std::uint8_t b : bytes) take(b);
    return true;
  }
  ReadResult read_byte(std::uint8_t& byte) override {
    EXPECT_TRUE(is_open);
    if (lost()) {
      ++reads_after_loss;
      return ReadResult::Lost;
    }
    if (replies_.empty()) return ReadResult::Nothing;
    byte = replies_.front();
    replies_.pop_front();
    return ReadResult::Byte;
  }
  void drain() override { log_->push_back("drain"); }
  void close() override {
    if (is_open) log_->push_back("close port");
    is_open = false;
  }

 private:
  bool lost() const { return lose_after_writes >= 0 && writes >= lose_after_writes; }
  void reply(const std::string& text) { replies_.insert(replies_.end(), text.begin(), text.end()); }
  void take(std::uint8_t b) {
    sent.push_back(b);
    if (sent.size() == 1 && b == 'C') reply(first);
    if (semicolons_ < 3 && b == ';') {
      if (++semicolons_ == 3) {
        const std::string text(sent.begin(), sent.end());
        const auto l = text.rfind('L');
        length_ = std::stoi(text.substr(l + 1));
        stream_end_ = sent.size() + 2 * static_cast<std::size_t>(length_) + 2;
        reply(second);
      }
    }
    if (semicolons_ == 3 && sent.size() == stream_end_) reply(final);
  }

  EventLog* log_;
  std::deque<std::uint8_t> replies_;
  int semicolons_ = 0;
  int length_ = 0;
  std::size_t stream_end_ = 0;
};

struct FakeUi : ExchangeUi {
  FakeUi(EventLog& log, const std::unique_ptr<AppState>& state) : log_(log), state_(state) {}
  void clear() {
    pumps = busy_pumps = 0;
    range = -1;
    positions.clear();
    messages.clear();
  }
  int pumps = 0;
  int busy_pumps = 0;
  int range = -1;
  std::vector<int> positions;
  std::vector<std::string> messages;

  void create_progress_window() override { log_.push_back("create progress"); }
  void set_progress_range(int maximum) override { range = maximum; }
  void set_progress_position(int position) override { positions.push_back(position); }
  void close_progress_window() override { log_.push_back("close progress"); }
  void pump_one_message() override {
    ++pumps;
    if (state_->transfer_busy) ++busy_pumps;
  }
  void show_message(const std::string& text) override {
    log_.push_back("message " + text);
    messages.push_back(text);
  }

 private:
  EventLog& log_;
  const std::unique_ptr<AppState>& state_;
};

class ExchangeTest : public ::testing::Test {
 protected:
  // A fresh state, log, instrument, UI and clock for each case of a table.
  void fresh() {
    log.clear();
    link = FakeInstrument(log);
    ui.clear();
    clock.now_ms = 0;
    SetUp();
  }
  void SetUp() override {
    state = std::make_unique<AppState>();
    state->document_open = true;
    state->doc.saved = true;
    state->doc.sampling_frequency = 9999000;
    state->doc.amplitude_range = 15.0f;
    set_document_length(10000);
  }
  void set_document_length(int n) {
    state->doc.last_index = n - 1;
    for (int i = 0; i < n; ++i)
      state->doc.samples[static_cast<std::size_t>(i)] = static_cast<SampleCode>(i % 4095 - 2047);
    state->transfer.data_length = n;
  }
  ExchangeResult run(const std::string& port = {}) { return run_exchange(*state, link, clock, ui, port); }

  Bytes expected_words(int length) const {
    Bytes words;
    for (int i = 0; i < length; ++i) {
      const auto w = sample_word(state->doc.samples[static_cast<std::size_t>(i)], i, length);
      words.insert(words.end(), w.begin(), w.end());
    }
    return words;
  }

  std::unique_ptr<AppState> state;
  EventLog log;
  VirtualClock clock;
  FakeInstrument link{log};
  FakeUi ui{log, state};
};

TEST_F(ExchangeTest, CompleteExchangeSendsEveryByteAndShowsOK) {
  const SampleBuffer before = state->doc.samples;
  const ExchangeResult result = run();

  Bytes expected = bytes_of("CDF9.999MHz;A 15.0 V;L 10000;");
  const Bytes words = expected_words(10000);
  expected.insert(expected.end(), words.begin(), words.end());
  expected.push_back('\r');
  expected.push_back('\n');
  EXPECT_EQ(link.sent, expected);
  EXPECT_EQ(link.opened_name, "COM2");
  EXPECT_EQ(link.baud, 57600);
  EXPECT_EQ(result.message, "    End Transmit [OK ]   ");
  EXPECT_TRUE(result.confirmed());
  // Handshakes: 3 polls each; header 28 bytes at 5 ms; 1000 ms pause;
  // completion answer O, K, CR, LF one poll each.
  EXPECT_EQ(clock.now_ms, 300 + 28 * 5 + 300 + 1000 + 400);
  EXPECT_EQ((EventLog{"open COM2", "create progress", "drain", "close port", "close progress",
                      "message     End Transmit [OK ]   "}),
            log);
  EXPECT_EQ(ui.pumps, 10000);
  EXPECT_EQ(ui.busy_pumps, 10000);
  EXPECT_FALSE(state->transfer_busy);
  EXPECT_EQ(ui.range, 10000);
  ASSERT_EQ(ui.positions.size(), 20u);  // 0, 512, ..., 9728
  EXPECT_EQ(ui.positions.back(), 9728);
  EXPECT_EQ(state->doc.samples, before);
  EXPECT_TRUE(state->doc.saved);
}

TEST_F(ExchangeTest, SilentInstrumentRecordsStartByteThriceWithoutRealWaiting) {
  link.first = "";
  const ExchangeResult result = run();
  EXPECT_EQ(result.outcome, ExchangeOutcome::HandshakeFailed);
  EXPECT_EQ(result.message, "Error Communication");
  EXPECT_EQ(link.sent, bytes_of("C"));
  EXPECT_EQ(clock.now_ms, 3 * 32 * 100);
  EXPECT_EQ((EventLog{"open COM2", "create progress", "close progress", "message Error Communication", "close port"}),
            log);
}

TEST_F(ExchangeTest, HandshakeNeedsYCrLfInOrder) {
  struct Case {
    const char* first;
    const char* second;
    bool reaches_stream;
  } cases[] = {
      {"Y\r\n", "Y\r\n", true},
      {"Y\n\r", "Y\r\n", false},  // LF before CR: the CR wait reads over it, the LF wait times out
      {"N\r\n", "Y\r\n", false},
      {"Y\r\n", "", false},       // silent after the header: the reply byte still holds "L"
      {"Y\r\n", "YY\r\n", true},  // extra Y: the CR wait reads over it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("first ") + c.first + " second " + c.second);
    fresh();
    link.first = c.first;
    link.second = c.second;
    const ExchangeResult result = run();
    EXPECT_EQ(ui.busy_pumps > 0, c.reaches_stream);
    if (!c.reaches_stream) {
      EXPECT_EQ(result.message, "Error Communication");
      EXPECT_EQ(log.back(), "close port");
    }
  }
}

TEST_F(ExchangeTest, CompletionAnswers) {
  struct Case {
    const char* answer;
    const char* message;
    long long answer_ms;  // virtual time spent on the completion answer
    bool confirmed;
  } cases[] = {
      {"OK\r\n", "    End Transmit [OK ]   ", 400, true},
      {"ERR\r\n", "    End Transmit [ERR]   ", 400 + 3200, false},  // waits 32 polls for a further CR
      {"ERR\r\n\r", "    End Transmit [ERR]   ", 600, false},       // the further CR ends that wait
      {"XYZ\r\n", "Error Communication", 4 * 3200, false},
      {"", "Error Communication", 4 * 3200, false},
      {"O", "    End Transmit [O", 100 + 3 * 3200, true},         // no R2: a NUL cuts the text
      {"OX\r\n", "    End Transmit [O\n", 100 + 3 * 3200, true},  // R2 is the LF read last, R3 a NUL
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    fresh();
    link.final = c.answer;
    const ExchangeResult result = run();
    EXPECT_EQ(result.message, c.message);
    EXPECT_EQ(result.confirmed(), c.confirmed);
    EXPECT_EQ(clock.now_ms - (300 + 28 * 5 + 300 + 1000), c.answer_ms);
    EXPECT_FALSE(link.is_open);
    // Port and progress window are closed before the result is shown.
    EXPECT_EQ(log.back(), std::string("message ") + c.message);
  }
}

// Every failure names its step and what the far end sent; the message box
// text stays the exchange's own.
TEST_F(ExchangeTest, FailureTextNamesTheStepAndWhatWasReceived) {
  struct Case {
    const char* name;
    std::function<void(FakeInstrument&)> far_end;
    const char* text;
  };
  const Case cases[] = {
      {"confirmed", [](FakeInstrument&) {}, ""},
      {"line settings refused", [](FakeInstrument& l) { l.settings_ok = false; },
       "line settings: refused by the device"},
      {"silent", [](FakeInstrument& l) { l.first = ""; },
       "first handshake: no Y CR LF answered the start byte C (received nothing)"},
      {"no to the start byte", [](FakeInstrument& l) { l.first = "N\r\n"; },
       "first handshake: no Y CR LF answered the start byte C (received 'N\\r\\n')"},
      {"gone after the start byte", [](FakeInstrument& l) { l.lose_after_writes = 1; },
       "first handshake: the device went away"},
      {"gone in the header", [](FakeInstrument& l) { l.lose_after_writes = 5; },
       "header: the device went away while it was sent"},
      {"silent after the header", [](FakeInstrument& l) { l.second = ""; },
       "second handshake: no Y CR LF answered the header (received nothing)"},
      {"gone in the stream", [](FakeInstrument& l) { l.lose_after_writes = 29 + 5; },
       "stream: the device went away after 5 of 10000 sample words"},
      {"garbage instead of OK", [](FakeInstrument& l) { l.final = "XYZ\r\n"; },
       "completion: no OK CR LF answered the sample words (received 'XYZ\\r\\n')"},
      {"refused", [](FakeInstrument& l) { l.final = "ERR\r\n"; },
       "completion: the instrument did not confirm the transmission (received 'ERR\\r\\n')"},
      {"floods Y", [](FakeInstrument& l) { l.final = std::string(500, 'Y'); },
       "completion: no OK CR LF answered the sample words (received "
       "'YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY'... (128 bytes))"},
      {"silent at the end", [](FakeInstrument& l) { l.final = ""; },
       "completion: no OK CR LF answered the sample words (received nothing)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    c.far_end(link);
    const ExchangeResult result = run();
    EXPECT_EQ(exchange_failure_text(result), c.text);
  }
  EXPECT_EQ(received_text(std::string("\x01\x7f'\\ a", 6)), "'\\x01\\x7F\\'\\\\ a'");
}

TEST(CompletionText, ReplacesUpToFirstCrAndCutsAtNul) {
  struct Case {
    std::uint8_t r1, r2, r3;
    const char* text;
  } cases[] = {
      {'O', 'K', '\r', "    End Transmit [OK ]   "}, {'E', 'R', 'R', "    End Transmit [ERR]   "},
      {'O', '\r', 'K', "    End Transmit [O  ]   "},  // a CR stops the replacement
      {'E', 0, 'R', "    End Transmit [E"},          {'O', 'K', 0, "    End Transmit [OK"},
      {'\r', 'K', '\r', "Error Communication"},      {'K', 'O', '\r', "Error Communication"},
  };
  for (const Case& c : cases) EXPECT_EQ(completion_text(c.r1, c.r2, c.r3), c.text);
}

TEST_F(ExchangeTest, PortFailuresShowTheirMessageOnly) {
  link.open_ok = false;
  EXPECT_EQ(run().outcome, ExchangeOutcome::OpenFailed);
  EXPECT_EQ((EventLog{"open COM2", "message Error Open ComPort"}), log);
  EXPECT_TRUE(link.sent.empty());

  log.clear();
  link.open_ok = true;
  link.settings_ok = false;
  state->transfer.baud_index = 2;
  EXPECT_EQ(run().outcome, ExchangeOutcome::SetStateFailed);
  EXPECT_EQ(link.baud, 9600);
  EXPECT_EQ((EventLog{"open COM2", "message Error Set Com State", "close port"}), log);
  EXPECT_TRUE(link.sent.empty());
}

TEST_F(ExchangeTest, NoDocumentDoesNothing) {
  state->document_open = false;
  EXPECT_EQ(run().outcome, ExchangeOutcome::NotRun);
  EXPECT_TRUE(log.empty());
}

TEST_F(ExchangeTest, NamedDeviceOverridesThePortTable) {
  state->transfer.port_index = 3;
  run();
  EXPECT_EQ(link.opened_name, "COM4");
  run("/dev/pts/9");
  EXPECT_EQ(link.opened_name, "/dev/pts/9");
}

TEST_F(ExchangeTest, NineWordsCarryFourFirstHalfMarkers) {
  set_document_length(9);
  run();
  const Bytes header = bytes_of("CDF9.999MHz;A 15.0 V;L     9;");
  ASSERT_EQ(link.sent.size(), header.size() + 18 + 2);
  for (int i = 0; i < 9; ++i) {
    const std::uint8_t marker = link.sent[header.size() + 2 * static_cast<std::size_t>(i)] & 0xF0;
    EXPECT_EQ(marker, i < 4 ? 0xF0 : 0x80) << i;
  }
}

TEST_F(ExchangeTest, HeaderCommandLongerThanTheTransmitBufferIsSentWhole) {
  // An absurd range read from a file gives an amplitude text of 33 bytes;
  // the command must still end in its ";" before the length command.
  state->doc.amplitude_range = 1e30f;
  const std::string amplitude = amplitude_command(1e30f);
  ASSERT_GT(amplitude.size(), 20u);
  set_document_length(8);
  const ExchangeResult result = run();
  const Bytes header = bytes_of("CDF9.999MHz;" + amplitude + "L     8;");
  ASSERT_GE(link.sent.size(), header.size());
  EXPECT_EQ(Bytes(link.sent.begin(), link.sent.begin() + static_cast<std::ptrdiff_t>(header.size())), header);
  EXPECT_TRUE(result.confirmed());
}
TEST_F(ExchangeTest, LengthBeyondTheDocumentSendsTheBufferSlots) {
  set_document_length(3);
  state->doc.samples[5] = 1000;  // past the last index, still in the buffer
  state->transfer.data_length = 8;
  run();
  const Bytes header = bytes_of("CDF9.999MHz;A 15.0 V;L     8;");
  ASSERT_EQ(link.sent.size(), header.size() + 16 + 2);
  const auto w5 = sample_word(1000, 5, 8);
  EXPECT_EQ(link.sent[header.size() + 10], w5[0]);
  EXPECT_EQ(link.sent[header.size() + 11], w5[1]);
}

TEST_F(ExchangeTest, DeviceLostEndsPromptlyWithClosedPort) {
  struct Case {
    int writes_before_loss;
    const char* where;
  } cases[] = {{0, "start byte"},
               {1, "first handshake"},
               {10, "header"},
               {29 + 500, "sample stream"},
               {29 + 10000, "terminator"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    fresh();
    link.lose_after_writes = c.writes_before_loss;
    const ExchangeResult result = run();
    EXPECT_EQ(result.outcome, ExchangeOutcome::LinkLost);
    EXPECT_EQ(result.message, "Error Communication");
    EXPECT_FALSE(link.is_open);
    EXPECT_FALSE(state->transfer_busy);
    EXPECT_LE(link.reads_after_loss, 1);
    EXPECT_LT(clock.now_ms, 2000);
    EXPECT_EQ(log.back(), "close port");
  }
}

TEST(SampleWord, CodesAndMarkers) {
  struct Case {
    int code, index, length;
    std::uint8_t first, second;
  } cases[] = {
      {-2047, 0, 10, 0xF0, 0x00}, {-2047, 5, 10, 0x80, 0x00}, {0, 4, 10, 0xF7, 0xFF},  {0, 9, 10, 0x87, 0xFF},
      {2047, 0, 10, 0xFF, 0xFE},  {2047, 5, 10, 0x8F, 0xFE},  {100, 3, 9, 0xF8, 0x63}, {100, 4, 9, 0x88, 0x63},
  };
  for (const Case& c : cases) {
    const auto w = sample_word(c.code, c.index, c.length);
    EXPECT_EQ(w[0], c.first) << c.code << " " << c.index;
    EXPECT_EQ(w[1], c.second) << c.code << " " << c.index;
  }
}

TEST(HeaderCommands, Texts) {
  struct FrequencyCase {
    int hz;
    const char* text;
  } frequencies[] = {{100, "DF100.0 Hz;"},    {1000, "DF1.000KHz;"},   {62500, "DF62.50KHz;"},
                     {123456, "DF123.4KHz;"}, {999999, "DF999.9KHz;"}, {1000000, "DF1.000MHz;"},
                     {9999000, "DF9.999MHz;"}};
  for (const auto& c : frequencies) EXPECT_EQ(frequency_command(c.hz), c.text);

  struct AmplitudeCase {
    float volts;
    const char* text;
  } amplitudes[] = {{15.0f, "A 15.0 V;"}, {1.0f, "A 1.00 V;"}, {0.15f, "A 150mV;"},
                    {0.5f, "A 500mV;"},   {2.5f, "A 2.50 V;"}, {12.34f, "A 12.3 V;"}};
  for (const auto& c : amplitudes) EXPECT_EQ(amplitude_command(c.volts), c.text);

  struct LengthCase {
    int length;
    const char* text;
  } lengths[] = {{8, "L     8;"}, {10000, "L 10000;"}, {131072, "L131072;"}};
  for (const auto& c : lengths) EXPECT_EQ(length_command(c.length), c.text);
}

}  // namespace
}  // namespace zrt
