#include "formats/npy_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "formats_test_support.h"

namespace zrt {
namespace {

// A version 1.0 file with `dict` as its header and `data` after it.
std::string npy(const std::string& dict, const std::string& data, char major = 1) {
  std::string header = dict;
  header += '\n';
  std::string out = "\x93NUMPY";
  out += major;
  out += '\0';
  const auto n = static_cast<std::uint32_t>(header.size());
  out += static_cast<char>(n & 0xff);
  out += static_cast<char>(n >> 8);
  if (major != 1) {
    out += static_cast<char>(n >> 16);
    out += static_cast<char>(n >> 24);
  }
  return out + header + data;
}

template <typename T>
std::string raw(std::initializer_list<T> values, bool big_endian = false) {
  std::string out;
  for (T v : values) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &v, sizeof(T));
    if (big_endian) std::reverse(bytes, bytes + sizeof(T));
    out.append(bytes, sizeof(T));
  }
  return out;
}

TEST(NpyReader, ReadsEveryElementTypeAndLayout) {
  const struct {
    const char* what;
    std::string bytes;
    std::vector<double> values;
  } cases[] = {
      {"<f8",
       npy("{'descr': '<f8', 'fortran_order': False, 'shape': (3,), }", raw<double>({0.5, -1.25, 3})),
       {0.5, -1.25, 3}},
      {">f8",
       npy("{'descr': '>f8', 'fortran_order': False, 'shape': (2,), }", raw<double>({0.5, -2}, true)),
       {0.5, -2}},
      {"<f4", npy("{'descr': '<f4', 'fortran_order': False, 'shape': (2,), }", raw<float>({0.25f, -8})), {0.25, -8}},
      {"<f2",
       npy("{'descr': '<f2', 'fortran_order': False, 'shape': (3,), }", raw<std::uint16_t>({0x3c00, 0xc000, 0x0001})),
       {1, -2, 5.960464477539063e-08}},
      {"|i1",
       npy("{'descr': '|i1', 'fortran_order': False, 'shape': (2,), }", raw<std::int8_t>({-128, 127})),
       {-128, 127}},
      {"|u1", npy("{'descr': '|u1', 'fortran_order': False, 'shape': (2,), }", raw<std::uint8_t>({0, 255})), {0, 255}},
      {">i2",
       npy("{'descr': '>i2', 'fortran_order': False, 'shape': (2,), }", raw<std::int16_t>({-2, 300}, true)),
       {-2, 300}},
      {"<u2", npy("{'descr': '<u2', 'fortran_order': False, 'shape': (1,), }", raw<std::uint16_t>({65535})), {65535}},
      {"<i4",
       npy("{'descr': '<i4', 'fortran_order': False, 'shape': (2,), }", raw<std::int32_t>({-70000, 5})),
       {-70000, 5}},
      {">u4",
       npy("{'descr': '>u4', 'fortran_order': False, 'shape': (1,), }", raw<std::uint32_t>({4000000000u}, true)),
       {4e9}},
      {"<i8",
       npy("{'descr': '<i8', 'fortran_order': False, 'shape': (2,), }", raw<std::int64_t>({-3, 1LL << 40})),
       {-3, 1099511627776.0}},
      {"<u8", npy("{'descr': '<u8', 'fortran_order': False, 'shape': (1,), }", raw<std::uint64_t>({7})), {7}},
      {"one row", npy("{'descr': '<f8', 'fortran_order': False, 'shape': (1, 2), }", raw<double>({1, 2})), {1, 2}},
      {"one column, Fortran order",
       npy("{'descr': '<f8', 'fortran_order': True, 'shape': (2, 1), }", raw<double>({1, 2})),
       {1, 2}},
      {"version 2.0, other key order",
       npy("{\"shape\": (2,), \"fortran_order\": False, \"descr\": \"<i2\"}", raw<std::int16_t>({1, 2}), 2),
       {1, 2}},
      {"version 3.0", npy("{'descr': '<f4', 'fortran_order': False, 'shape': (1,)}", raw<float>({1.5f}), 3), {1.5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(test::decoded_or_fail(parse_npy_file(c.bytes)).values, c.values);
  }
}

TEST(NpyReader, RefusesWithAReason) {
  const std::string f8 = "{'descr': '<f8', 'fortran_order': False, 'shape': (2,), }";
  const struct {
    const char* what;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"empty", "", "empty file"},
      {"no magic", "NUMPY\x01\x00\x10\x00{}", "not a NumPy array file"},
      {"version 4", npy(f8, raw<double>({1, 2}), 4), "unknown format version 4"},
      {"header longer than the file", std::string("\x93NUMPY\x01\x00\xff\x7f{", 11), "cut short"},
      {"data ends early", npy(f8, raw<double>({1})), "ends early"},
      {"2-D", npy("{'descr': '<f8', 'fortran_order': False, 'shape': (2, 2), }", raw<double>({1, 2, 3, 4})),
       "shape (2 x 2)"},
      {"0-D", npy("{'descr': '<f8', 'fortran_order': False, 'shape': (), }", raw<double>({1})), "shape ()"},
      {"no values", npy("{'descr': '<f8', 'fortran_order': False, 'shape': (0,), }", ""), "no numbers"},
      {"complex", npy("{'descr': '<c16', 'fortran_order': False, 'shape': (1,), }", raw<double>({1, 0})), "'<c16'"},
      {"structured", npy("{'descr': [('a', '<f8')], 'fortran_order': False, 'shape': (1,), }", raw<double>({1})),
       "structured"},
      {"missing key", npy("{'descr': '<f8', 'shape': (1,), }", raw<double>({1})), "missing"},
      {"unknown key", npy("{'descr': '<f8', 'fortran_order': False, 'shape': (1,), 'x': 1}", raw<double>({1})),
       "unknown key"},
      {"unterminated", npy("{'descr': '<f8', 'fortran_order': False, 'shape': (1,", raw<double>({1})), "malformed"},
      {"huge shape", npy("{'descr': '<f8', 'fortran_order': False, 'shape': (99999999999999999999,), }", ""),
       "malformed"},
      {"nan", npy("{'descr': '<f8', 'fortran_order': False, 'shape': (2,), }", raw<double>({1, NAN})),
       "value 2 is not a number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const DecodedFile decoded = parse_npy_file(c.bytes);
    EXPECT_FALSE(decoded.wave.has_value());
    EXPECT_NE(decoded.error.find(c.reason), std::string::npos) << decoded.error;
  }
}

TEST(NpyWriter, WritesAnAlignedFloat64Header) {
  Document doc;
  doc.amplitude_range = 15.0f;
  doc.samples[0] = 2047;
  doc.samples[1] = -2047;
  doc.last_index = 1;
  const std::string bytes = npy_file_bytes(doc);
  const std::string header = "{'descr': '<f8', 'fortran_order': False, 'shape': (2,), }";
  ASSERT_EQ(bytes.size(), 128u + 16u);
  EXPECT_EQ(bytes.substr(0, 8), std::string("\x93NUMPY\x01\x00", 8));
  EXPECT_EQ(bytes.substr(10, header.size()), header);
  EXPECT_EQ(bytes[127], '\n');
  EXPECT_EQ(test::decoded_or_fail(parse_npy_file(bytes)).values, (std::vector<double>{15, -15}));
}

}  // namespace
}  // namespace zrt
