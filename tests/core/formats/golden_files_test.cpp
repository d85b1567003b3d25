// The readers and writers against files and readers that nobody here
// wrote: numpy.save / numpy.savetxt / numpy.load and sox. Each test skips
// when its tool is missing (scripts/setup installs them).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../files/files_test_support.h"
#include "files/atomic_file.h"
#include "formats/csv_file.h"
#include "formats/npy_file.h"
#include "formats/wav_file.h"
#include "formats_test_support.h"

namespace zrt {
namespace {

using test::TempFolder;

bool runs(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// What `command` prints on standard output; `status` gets its exit status.
std::string output_of(const std::string& command, int* status = nullptr) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    const int raw = ::pclose(pipe);
    if (status) *status = raw;
  }
  return out;
}

// Runs a tool's command; a failure shows what the tool said.
::testing::AssertionResult succeeds(const std::string& command) {
  int status = -1;
  const std::string said = output_of(command + " 2>&1", &status);
  if (status == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << command << ":\n" << said;
}

// A Python with numpy: the first of python3 on PATH and Debian's own.
std::string python_with_numpy() {
  for (const char* python : {"python3", "/usr/bin/python3"}) {
    if (runs(std::string(python) + " -c 'import numpy'")) return python;
  }
  return {};
}

std::string read_bytes(const std::string& path) { return read_whole_file(path).value_or(""); }

// Little-endian float64 values of a raw file.
std::vector<double> raw_doubles(const std::string& path) {
  const std::string bytes = read_bytes(path);
  std::vector<double> values(bytes.size() / 8);
  std::memcpy(values.data(), bytes.data(), values.size() * 8);
  return values;
}

// One value a line, as Python's repr writes a float (exact round trip).
std::vector<double> listed_values(const std::string& path) {
  std::ifstream in(path);
  std::vector<double> values;
  for (std::string line; std::getline(in, line);) values.push_back(std::stod(line));
  return values;
}

class GoldenFiles : public ::testing::Test {
 protected:
  std::string python_script(const std::string& body) {
    const std::string script = folder.file("make.py");
    folder.write("make.py", "import numpy as np, os\nos.chdir(" + quoted(folder.path().string()) + ")\n" + body);
    return python + " " + script;
  }
  static std::string quoted(const std::string& s) { return "'" + s + "'"; }
  TempFolder folder;
  std::string python = python_with_numpy();
};

TEST_F(GoldenFiles, NumpySaveFilesReadValueForValue) {
  if (python.empty()) GTEST_SKIP() << "no python3 with numpy";
  // Each array is saved and its values listed as float64 reprs.
  const std::string names[] = {"f8", "f4_big", "f2",     "i1", "u1",  "i2_big",        "u2",
                               "i4", "u4",     "i8_big", "u8", "row", "column_fortran"};
  ASSERT_TRUE(succeeds(python_script(R"(
rng = np.random.default_rng(7)
v = rng.normal(0, 3, 500)
arrays = {
  'f8': v, 'f4_big': v.astype('>f4'), 'f2': v.astype('<f2'),
  'i1': rng.integers(-128, 128, 300).astype('i1'), 'u1': rng.integers(0, 256, 300).astype('u1'),
  'i2_big': rng.integers(-32768, 32768, 300).astype('>i2'), 'u2': rng.integers(0, 65536, 300).astype('<u2'),
  'i4': rng.integers(-2**31, 2**31, 300).astype('<i4'), 'u4': rng.integers(0, 2**32, 300).astype('<u4'),
  'i8_big': rng.integers(-2**62, 2**62, 300).astype('>i8'), 'u8': rng.integers(0, 2**63, 300).astype('<u8'),
  'row': v[:40].reshape(1, 40), 'column_fortran': np.asfortranarray(v[:40].reshape(40, 1)),
}
for name, a in arrays.items():
  np.save(name + '.npy', a)
  with open(name + '.txt', 'w') as f:
    f.write(''.join(repr(float(x)) + '\n' for x in a.ravel()))
)")));
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const ImportedValues wave = test::decoded_or_fail(parse_npy_file(read_bytes(folder.file(name + ".npy"))));
    EXPECT_EQ(wave.values, listed_values(folder.file(name + ".txt")));
  }
}

TEST_F(GoldenFiles, NumpySavetxtFilesReadWithTheirTimeColumn) {
  if (python.empty()) GTEST_SKIP() << "no python3 with numpy";
  ASSERT_TRUE(succeeds(python_script(R"(
v = np.sin(np.arange(1000) / 30.0) * 4
t = np.arange(1000) / 48000.0
np.savetxt('blanks.csv', np.column_stack([t, v]))
np.savetxt('commas.csv', np.column_stack([t, v, -v]), delimiter=',', header='time,a,b')
np.savetxt('one.tsv', v, fmt='%.17g', delimiter='\t')
with open('v.txt', 'w') as f:
  f.write(''.join(repr(float(x)) + '\n' for x in v))
)")));
  const std::vector<double> expected = listed_values(folder.file("v.txt"));
  const struct {
    const char* name;
    int column;
    double sign;
    std::optional<double> sampling;
  } cases[] = {{"blanks.csv", 0, 1, 48000}, {"commas.csv", 3, -1, 48000}, {"one.tsv", 0, 1, std::nullopt}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ImportedValues wave = test::decoded_or_fail(parse_csv_file(read_bytes(folder.file(c.name)), c.column));
    ASSERT_EQ(wave.values.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(wave.values[i], c.sign * expected[i]) << i;
    EXPECT_EQ(wave.sampling_frequency, c.sampling);
  }
}

TEST_F(GoldenFiles, NumpyReadsWhatIsWritten) {
  if (python.empty()) GTEST_SKIP() << "no python3 with numpy";
  Document doc;
  doc.sampling_frequency = 250000;
  doc.amplitude_range = 7.5f;
  doc.last_index = -1;
  const int codes[] = {2047, -2047, 0, 1, -1, 1234, -999};
  for (int code : codes) doc.samples[static_cast<std::size_t>(++doc.last_index)] = static_cast<SampleCode>(code);
  folder.write("w.npy", npy_file_bytes(doc));
  folder.write("w.csv", csv_file_bytes(doc));
  // numpy's own reading, compared with the volts in single precision.
  ASSERT_TRUE(succeeds(python_script(R"(
codes = np.array([2047, -2047, 0, 1, -1, 1234, -999], dtype=np.float32)
volts = (codes * np.float32(7.5) / np.float32(2047)).astype(np.float64)
a = np.load('w.npy')
assert a.dtype == np.float64 and a.shape == (7,), (a.dtype, a.shape)
assert (a == volts).all(), a
c = np.loadtxt('w.csv', delimiter=',', skiprows=2)
# The shortest text of each single-precision value reads back as that value.
assert (c[:, 1].astype(np.float32) == volts.astype(np.float32)).all(), c
assert (c[:, 0] == np.arange(7) / 250000.0).all(), c
with open('w.csv') as f:
  assert f.readline() == '# zrt770 sampling=250000 amplitude=7.5\n'
)")));
}

class SoxFiles : public GoldenFiles {
 protected:
  void SetUp() override {
    if (!runs("sox --version")) GTEST_SKIP() << "no sox";
  }
  ::testing::AssertionResult sox(const std::string& arguments) {
    return succeeds("cd " + quoted(folder.path().string()) + " && sox " + arguments);
  }
};

TEST_F(SoxFiles, WavFilesOfEveryDepthReadAsSoxReadsThem) {
  const struct {
    const char* name;
    const char* encoding;
  } cases[] = {{"s16.wav", "-e signed -b 16"},
               {"s24.wav", "-e signed -b 24"},
               {"s32.wav", "-e signed -b 32"},
               {"u8.wav", "-e unsigned -b 8"},
               {"f32.wav", "-e floating-point -b 32"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Two channels of different tones; sox's own conversion to float64 is
    // the reference (both scale integers by their full scale).
    ASSERT_TRUE(
        sox("-n -r 22050 -c 2 " + std::string(c.encoding) + " " + c.name + " synth 0.05 sine 440 sine 1000 vol 0.9"));
    ASSERT_TRUE(sox(std::string(c.name) + " -t raw -e floating-point -b 64 ref.raw"));
    const std::vector<double> reference = raw_doubles(folder.file("ref.raw"));
    const std::string bytes = read_bytes(folder.file(c.name));
    for (int channel : {1, 2}) {
      const ImportedValues wave = test::decoded_or_fail(parse_wav_file(bytes, channel));
      EXPECT_TRUE(wave.fractions);
      EXPECT_EQ(wave.sampling_frequency, 22050);
      ASSERT_EQ(wave.values.size() * 2, reference.size());
      for (std::size_t i = 0; i < wave.values.size(); ++i) {
        ASSERT_EQ(wave.values[i], reference[2 * i + static_cast<std::size_t>(channel - 1)]) << i;
      }
    }
  }
}

TEST_F(SoxFiles, StreamedAndCutShortSoxFilesKeepReading) {
  // sox writing to a pipe cannot go back for the sizes: its data chunk
  // claims more than follows, as does a file cut short.
  ASSERT_TRUE(sox("-D -n -r 8000 -b 16 -e signed whole.wav synth 0.05 sine 440"));
  ASSERT_TRUE(sox("-D -n -r 8000 -b 16 -e signed -t wav - synth 0.05 sine 440 > piped.wav"));
  const std::string whole = read_bytes(folder.file("whole.wav"));
  const std::vector<double> reference = test::decoded_or_fail(parse_wav_file(whole)).values;
  ASSERT_EQ(reference.size(), 400u);
  const ImportedValues piped = test::decoded_or_fail(parse_wav_file(read_bytes(folder.file("piped.wav"))));
  EXPECT_EQ(piped.values, reference);
  const ImportedValues cut = test::decoded_or_fail(parse_wav_file(whole.substr(0, 44 + 2 * 100 + 1)));
  EXPECT_EQ(cut.values, std::vector<double>(reference.begin(), reference.begin() + 100));
}

TEST_F(SoxFiles, SoxReadsWhatIsWritten) {
  Document doc;
  doc.sampling_frequency = 96000;
  doc.amplitude_range = 2.5f;
  doc.last_index = -1;
  const int codes[] = {2047, -2047, 0, 1, -1, 1000};
  for (int code : codes) doc.samples[static_cast<std::size_t>(++doc.last_index)] = static_cast<SampleCode>(code);
  std::string error;
  const auto bytes = wav_file_bytes(doc, &error);
  ASSERT_TRUE(bytes) << error;
  folder.write("w.wav", *bytes);
  ASSERT_TRUE(sox("w.wav -t raw -e signed -b 16 -L w.raw"));
  const std::string raw = read_bytes(folder.file("w.raw"));
  ASSERT_EQ(raw.size(), sizeof codes / sizeof codes[0] * 2);
  for (std::size_t i = 0; i < raw.size() / 2; ++i) {
    std::int16_t value = 0;
    std::memcpy(&value, raw.data() + 2 * i, 2);
    EXPECT_EQ(value, codes[i] * 16);
  }
  EXPECT_EQ(output_of("soxi -r " + quoted(folder.file("w.wav"))), "96000\n");
  EXPECT_EQ(output_of("soxi -c " + quoted(folder.file("w.wav"))), "1\n");
}

}  // namespace
}  // namespace zrt
