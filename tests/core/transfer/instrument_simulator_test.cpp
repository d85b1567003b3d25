#include "transfer/instrument_simulator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "transfer/exchange.h"

namespace zrt {
namespace {

// The bytes the exchange sends for `codes`, with the header texts given.
std::string exchange_bytes(const std::vector<int>& codes, const std::string& header) {
  std::string bytes = "C" + header;
  const int n = static_cast<int>(codes.size());
  for (int i = 0; i < n; ++i) {
    const auto w = sample_word(codes[static_cast<std::size_t>(i)], i, n);
    bytes.push_back(static_cast<char>(w[0]));
    bytes.push_back(static_cast<char>(w[1]));
  }
  return bytes + "\r\n";
}

struct Fed {
  std::vector<std::string> replies;  // replies in the order they were produced
  int completed = 0;
};

Fed feed(InstrumentSimulator& sim, const std::string& bytes) {
  Fed fed;
  for (char c : bytes) {
    std::string reply;
    if (sim.take(static_cast<std::uint8_t>(c), reply)) ++fed.completed;
    if (!reply.empty()) fed.replies.push_back(reply);
  }
  return fed;
}

const std::vector<int> kCodes = {-2047, -1, 0, 1, 2047, 100, -100, 5, 6};

TEST(InstrumentSimulator, AcceptsTheExchangeAndDecodesTheWords) {
  InstrumentSimulator sim({});
  const std::string header = frequency_command(62500) + amplitude_command(0.15f) + length_command(9);
  const Fed fed = feed(sim, exchange_bytes(kCodes, header));
  EXPECT_EQ(fed.replies, (std::vector<std::string>{"Y\r\n", "Y\r\n", "OK\r\n"}));
  EXPECT_EQ(fed.completed, 1);
  const ReceivedExchange& r = sim.received();
  EXPECT_TRUE(r.complete);
  EXPECT_TRUE(r.valid);
  EXPECT_EQ(r.sampling_frequency, 62500);
  EXPECT_FLOAT_EQ(r.amplitude_range, 0.15f);
  EXPECT_EQ(r.length, 9);
  EXPECT_EQ(std::vector<int>(r.samples.begin(), r.samples.end()), kCodes);
  EXPECT_FALSE(sim.in_progress());
}

// The progress counts follow the words: none before the header is complete,
// then every word up to the announced length until the exchange ends.
TEST(InstrumentSimulator, CountsTheWordsAsTheyArrive) {
  InstrumentSimulator sim({});
  const std::string header = frequency_command(62500) + amplitude_command(0.15f) + length_command(9);
  const std::string bytes = exchange_bytes(kCodes, header);
  const std::size_t words_start = 1 + header.size();
  feed(sim, bytes.substr(0, words_start - 1));
  EXPECT_EQ(sim.words_announced(), 0);
  feed(sim, bytes.substr(words_start - 1, 1 + 2 * 4));
  EXPECT_EQ(sim.words_announced(), 9);
  EXPECT_EQ(sim.words_received(), 4);
  feed(sim, bytes.substr(words_start + 2 * 4, 2 * 5));
  EXPECT_EQ(sim.words_received(), 9);
  EXPECT_EQ(sim.words_announced(), 9);
  feed(sim, bytes.substr(words_start + 2 * 9));
  EXPECT_EQ(sim.words_announced(), 0);
}

TEST(InstrumentSimulator, AnswersErrForMalformedStreams) {
  const std::string header = "DF9.999MHz;A 15.0 V;L     9;";
  std::string wrong_marker = exchange_bytes(kCodes, header);
  wrong_marker[header.size() + 1 + 2 * 4] = static_cast<char>(0xF7);  // index 4 belongs to the second half
  std::string bad_value = exchange_bytes(kCodes, header);
  bad_value[header.size() + 1 + 2 * 0] = static_cast<char>(0xFF);  // v = 0xFFF > 4094
  bad_value[header.size() + 2 + 2 * 0] = static_cast<char>(0xFF);
  std::string bad_terminator = exchange_bytes(kCodes, header);
  bad_terminator.back() = 'X';
  const std::string bad_header = exchange_bytes(kCodes, "DX9.999MHz;A 15.0 V;L     9;");
  for (const std::string& bytes : {wrong_marker, bad_value, bad_terminator, bad_header}) {
    InstrumentSimulator sim({});
    const Fed fed = feed(sim, bytes);
    ASSERT_EQ(fed.replies.size(), 3u);
    EXPECT_EQ(fed.replies.back(), "ERR\r\n");
    EXPECT_FALSE(sim.received().valid);
  }
}

TEST(InstrumentSimulator, ReplyAndSilentOptions) {
  const std::string bytes = exchange_bytes(kCodes, "DF100.0 Hz;A 1.00 V;L     9;");
  InstrumentSimulator custom({false, true, "XYZ"});
  EXPECT_EQ(feed(custom, bytes).replies.back(), "XYZ\r\n");
  InstrumentSimulator silent({true, false, ""});
  const Fed fed = feed(silent, bytes);
  EXPECT_TRUE(fed.replies.empty());
  EXPECT_EQ(fed.completed, 1);
  EXPECT_EQ(silent.received().sampling_frequency, 100);
}

TEST(InstrumentSimulator, AbandonReportsWhatArrivedAndServesTheNextExchange) {
  InstrumentSimulator sim({});
  const std::string bytes = exchange_bytes(kCodes, "DF100.0 Hz;A 1.00 V;L     9;");
  feed(sim, "garbage" + bytes.substr(0, bytes.size() - 8));  // noise before C is ignored
  EXPECT_TRUE(sim.in_progress());
  sim.abandon();
  EXPECT_FALSE(sim.received().complete);
  EXPECT_FALSE(sim.received().valid);
  EXPECT_EQ(sim.received().samples.size(), 6u);
  EXPECT_NE(sim.summary().find("incomplete"), std::string::npos);
  const Fed fed = feed(sim, bytes);
  EXPECT_EQ(fed.completed, 1);
  EXPECT_TRUE(sim.received().valid);
}

}  // namespace
}  // namespace zrt
