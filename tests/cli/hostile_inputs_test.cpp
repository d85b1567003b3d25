// Hostile and oversized inputs through the real tool: each case with its
// exit status, its message and the peak memory of the run.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

#include "cli_test_support.h"

namespace zrt::test {
namespace {

constexpr long kPeakLimitKib = 200 * 1024;

// A file of `head` followed by zero bytes up to `size` (sparse: written at once).
void write_sparse(const std::string& path, const std::string& head, std::uint64_t size) {
  write_file(path, head);
  ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(size)), 0) << std::strerror(errno);
}

std::string le32(std::uint32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xff);
  return s;
}

std::string le16(std::uint16_t v) { return le32(v).substr(0, 2); }

// A NumPy 1.0 or 2.0 preamble and header of `count` float64, padded to
// `header_size` bytes of dictionary.
std::string npy_head(std::uint64_t count, int major = 1, std::size_t header_size = 118) {
  std::string dict = "{'descr': '<f8', 'fortran_order': False, 'shape': (" + std::to_string(count) + ",), }";
  dict.append(header_size - dict.size() - 1, ' ');
  dict += '\n';
  std::string head = "\x93NUMPY";
  head += static_cast<char>(major);
  head += '\0';
  head += major == 1 ? le16(static_cast<std::uint16_t>(dict.size())) : le32(static_cast<std::uint32_t>(dict.size()));
  return head + dict;
}

// A canonical 44-byte header of 16-bit PCM with `channels` and `data_bytes`.
std::string wav_head(int channels, std::uint32_t data_bytes) {
  const auto block = static_cast<std::uint16_t>(2 * channels);
  return "RIFF" + le32(36 + data_bytes) + "WAVEfmt " + le32(16) + le16(1) + le16(static_cast<std::uint16_t>(channels)) +
         le32(48000) + le32(48000u * block) + le16(block) + le16(16) + "data" + le32(data_bytes);
}

long children_peak_kib() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return usage.ru_maxrss;
}

class HostileInputs : public CliTest {};

struct Case {
  const char* what;
  std::vector<std::string> args;
  int status;
  std::string message;  // the one line on standard error, without "zrt770: FILE: "
};

void expect_case(const ToolRun& r, const Case& c, const std::string& file_name) {
  EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.err;
  EXPECT_EQ(r.err, "zrt770: " + file_name + ": " + c.message + "\n") << c.what;
  // RUSAGE_CHILDREN keeps the largest child so far: every run stays under.
  EXPECT_LT(children_peak_kib(), kPeakLimitKib) << c.what;
}

TEST_F(HostileInputs, StayBoundedAndSayTheTrueReason) {
  ASSERT_EQ(::mkfifo(file("pipe.dat").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo(file("pipe.npy").c_str(), 0600), 0);
  const std::uint64_t big = std::uint64_t{80} << 20;  // over 64 MiB
  write_sparse(file("big.dat"), "ZRT770 ARBITRARY : SAMPLING  = 1.000kHz,AMPLITUDE =  1.00 V,0000", big);
  write_sparse(file("big.txt"), "SAMPLING  = 1.000kHz,AMPLITUDE =  1.00 V,\r\n 1.000 V", big);
  const std::uint64_t values = 10'000'000;
  write_sparse(file("big.npy"), npy_head(values), 128 + values * 8);
  const std::uint32_t frames = 29'868'928;  // 120 MB of stereo 16-bit
  write_sparse(file("big.wav"), wav_head(2, frames * 4), 44 + std::uint64_t{frames} * 4);
  {
    // 80 MB of rows, written as they are (a sparse file holds no rows).
    std::ofstream csv(file("big.csv"), std::ios::binary);
    std::string block;
    for (std::size_t i = 0; i < (std::size_t{1} << 20); ++i) block += "0.5\n";
    for (int i = 0; i < 20; ++i) csv << block;
  }
  // A fuzz finding on which libsndfile loops: read in memory and, sparse
  // past 64 MiB, where the reader seeks.
  const std::string list_finding = read_file(std::string(ZRT_TEST_DATA) + "/list_past_the_end.wav");
  ASSERT_FALSE(list_finding.empty());
  write_file(file("list.wav"), list_finding);
  write_sparse(file("big_list.wav"), list_finding, big);
  const std::size_t header = std::size_t{1} << 20;
  write_sparse(file("header.npy"), npy_head(1000, 2, header), 12 + header + 8000);

  const Case cases[] = {
      // A pipe without a writer is an empty stream once a writer had a moment
      // to connect (a second).
      {"pipe.dat", {"info", "pipe.dat"}, 1, "not a ZRT770 waveform data file (identification text does not match)"},
      {"pipe.npy", {"info", "pipe.npy"}, 1, "an empty file"},
      // Native and text keep the first 131072 samples; the rest is ignored.
      {"big.dat", {"convert", "big.dat", "out.dat"}, 0, ""},
      {"big.txt", {"convert", "big.txt", "out.dat"}, 0, ""},
      {"big.npy",
       {"info", "big.npy"},
       0,
       "only the first 131072 values were kept; 9868928 value(s) were dropped"},
      {"big.wav",
       {"info", "big.wav"},
       0,
       "only the first 131072 values were kept; 29737856 value(s) were dropped"},
      {"big.csv",
       {"info", "big.csv"},
       0,
       "only the first 131072 values were kept; 20840448 value(s) were dropped"},
      {"list.wav",
       {"info", "list.wav"},
       1,
       "its \"LIST\" chunk at byte 36 claims 4294901794 bytes, past the end of the file (202 bytes)"},
      {"big_list.wav",
       {"info", "big_list.wav"},
       1,
       "its \"LIST\" chunk at byte 36 claims 4294901794 bytes, past the end of the file (83886080 bytes)"},
      {"header.npy",
       {"info", "header.npy"},
       1,
       "a NumPy header of 1048576 bytes, over this reader's limit of 65536 bytes"},
  };
  for (const Case& c : cases) {
    const ToolRun r = run(c.args);
    if (c.message.empty()) {
      EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.err;
      EXPECT_EQ(r.err, "") << c.what;
      EXPECT_LT(children_peak_kib(), kPeakLimitKib) << c.what;
      continue;
    }
    expect_case(r, c, c.what);
  }
  // The kept samples are the file's first ones.
  const ToolRun text = run({"info", "big.txt"});
  EXPECT_NE(text.out.find("samples: 131072"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("max: 2047"), std::string::npos) << text.out;
  const ToolRun native = run({"info", "big.dat"});
  EXPECT_NE(native.out.find("samples: 131072"), std::string::npos) << native.out;
}

TEST_F(HostileInputs, StreamsStopOnceTheDocumentIsFull) {
  // A pipe and a device are read as streams: the values past the 131072nd
  // are neither read nor counted. Standard input redirected from a file is
  // that file, counted to its end.
  const std::string ramp = npy_head(1'000'000) + std::string(1'000'000 * 8, '\0');
  write_file(file("ramp.npy"), ramp);
  ASSERT_EQ(::mkfifo(file("ramp_pipe.npy").c_str(), 0600), 0);
  struct StreamCase {
    std::string prefix;
    std::vector<std::string> args;
    std::string input;
    int status;
    std::string message;
  };
  const StreamCase cases[] = {
      {"(cat ramp.npy > ramp_pipe.npy &); ",
       {"info", "ramp_pipe.npy"},
       "",
       0,
       "zrt770: ramp_pipe.npy: only the first 131072 values were read; the stream holds more, which were neither "
       "read nor counted\n"},
      {"",
       {"info", "-", "--format", "npy"},
       ramp,
       0,
       "zrt770: standard input: only the first 131072 values were kept; 868928 value(s) were dropped\n"},
      {"",
       {"info", "/dev/zero"},
       "",
       1,
       "zrt770: /dev/zero: not a ZRT770 waveform data file (identification text does not match)\n"},
  };
  for (const StreamCase& c : cases) {
    prefix_ = c.prefix;
    const ToolRun r = run(c.args, c.input);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(r.err, c.message);
    EXPECT_LT(children_peak_kib(), kPeakLimitKib);
  }
}

}  // namespace
}  // namespace zrt::test
