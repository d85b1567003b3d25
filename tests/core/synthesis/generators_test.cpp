#include "synthesis/generators.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zrt {
namespace {

std::vector<int> generate(int shape, int count, const GeneratorArgs& args, std::uint32_t noise_state = 1) {
  std::vector<SampleCode> codes(static_cast<std::size_t>(count), 0);
  generate_shape(shape, codes, args, noise_state);
  return {codes.begin(), codes.end()};
}

GeneratorArgs args_with(double amplitude, double cycles = 1, double phase = 0) {
  GeneratorArgs a;
  a.amplitude = amplitude;
  a.cycles = cycles;
  a.phase = phase;
  return a;
}

struct ShapeCase {
  const char* name;
  int shape;
  int count;
  GeneratorArgs args;
  std::vector<int> expected;
};

GeneratorArgs scaled(GeneratorArgs a, double full_scale) {
  a.full_scale = full_scale;
  return a;
}
GeneratorArgs with_duty(GeneratorArgs a, double duty) {
  a.duty = duty;
  return a;
}
GeneratorArgs with_offset(GeneratorArgs a, double offset) {
  a.offset = offset;
  return a;
}
GeneratorArgs with_crossings(GeneratorArgs a, int z) {
  a.zero_crossings = z;
  return a;
}

TEST(Generators, ProduceTheDocumentedCodes) {
  const ShapeCase cases[] = {
      {"sine", Sine, 8, args_with(2), {0, 1447, 2047, 1447, 0, -1447, -2047, -1447}},
      {"sine phase 90", Sine, 8, args_with(2, 1, 90), {2047, 1447, 0, -1447, -2047, -1447, 0, 1447}},
      {"sine preview scale", Sine, 8, scaled(args_with(2), 59), {0, 41, 59, 41, 0, -41, -59, -41}},
      {"square", Square, 8, args_with(1), {1023, 1023, 1023, 1023, -1023, -1023, -1023, -1023}},
      {"square phase 90", Square, 8, args_with(1, 1, 90), {1023, 1023, -1023, -1023, -1023, -1023, 1023, 1023}},
      {"square under one cycle",
       Square,
       10,
       with_duty(args_with(1, 0.4), 0.2),
       {1023, 1023, 1023, 1023, 1023, -1023, -1023, -1023, -1023, -1023}},
      {"triangle", Triangle, 8, args_with(2), {0, 1023, 2047, 1023, 0, -1023, -2047, -1023}},
      {"ramp", Ramp, 8, args_with(2), {-2047, -1462, -877, -292, 292, 877, 1462, 2047}},
      {"ramp two cycles", Ramp, 8, args_with(2, 2), {-2047, -682, 682, 2047, -2047, -682, 682, 2047}},
      {"ramp phase 90", Ramp, 8, args_with(2, 1, 90), {-877, -292, 292, 877, 1462, 2047, -2047, -1462}},
      {"ramp period of one sample", Ramp, 10, args_with(2, 10), std::vector<int>(10, 0)},
      {"ramp period below one sample", Ramp, 4, with_offset(args_with(1, 8), 0.5), {-511, -511, -511, -511}},
      {"exp rise", ExpRise, 8, args_with(2), {0, 951, 1460, 1733, 1878, 1957, 1998, 2021}},
      {"exp fall", ExpFall, 8, args_with(2), {0, -951, -1460, -1733, -1878, -1957, -1998, -2021}},
      {"exp fall holds at the top", ExpFall, 8, with_offset(args_with(2), 2), std::vector<int>(8, 2047)},
      {"exp fall holds at the preview top", ExpFall, 8, scaled(with_offset(args_with(2, 2), 2), 59.5),
       std::vector<int>(8, 59)},
      {"dc", Dc, 5, with_offset(args_with(3, 7, 45), 1), std::vector<int>(5, 1023)},
      {"sin x/x",
       SinX,
       16,
       with_crossings(args_with(2), 2),
       {0, -263, -434, -368, 0, 0, 614, 1303, 1842, 2046, 2046, 1842, 1303, 614, 0, -368}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(generate(c.shape, c.count, c.args), c.expected) << c.name;
  }
}

TEST(Generators, TwiceFullScaleClipsEveryShape) {
  for (double full_scale : {2047.0, 59.0}) {
    for (int shape = 0; shape < kShapeCount; ++shape) {
      GeneratorArgs a = scaled(args_with(4), full_scale);
      if (shape == Dc) a.offset = 4;
      auto codes = generate(shape, 64, a);
      auto [lo, hi] = std::minmax_element(codes.begin(), codes.end());
      EXPECT_LE(*hi, full_scale) << shape;
      EXPECT_GE(*lo, -full_scale) << shape;
      EXPECT_EQ(std::max(*hi, -*lo), static_cast<int>(full_scale)) << shape;
    }
  }
}

TEST(Generators, PeriodicShapesWriteEveryIndex) {
  // A sentinel outside the code range shows any index left unwritten.
  struct Case {
    int shape;
    double cycles;
    double phase;
    double duty;
  };
  const Case cases[] = {
      {Square, 0.00001, 1, 0.5},  // start position far beyond 2^31
      {Ramp, 0.00001, 1, 0.5},    {SinX, 0.00001, 359, 0.5},
      {Triangle, 3.7, 200, 0.3},  {ExpRise, 99.9, -359, 0.5},  // negative phase: start beyond the period
      {Square, 100, 179.9, 0.99},
  };
  for (const auto& c : cases) {
    std::vector<SampleCode> codes(kBufferSize, 30000);
    GeneratorArgs a = with_duty(args_with(2, c.cycles, c.phase), c.duty);
    std::uint32_t noise = 1;
    generate_shape(c.shape, codes, a, noise);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), SampleCode{30000}), 0)
        << c.shape << " c=" << c.cycles << " phase=" << c.phase;
  }
}

TEST(Generators, TinyCycleCountStartsInsideTheArray) {
  // x = L - L/360 with L = 131072e5: the start index is its integer part
  // modulo N; the wave's first sample (the ramp's bottom) lies there.
  std::vector<SampleCode> codes(kBufferSize, 30000);
  std::uint32_t noise = 1;
  generate_shape(Ramp, codes, args_with(2, 0.00001, 1), noise);
  const double period = kBufferSize / 0.00001;
  const double x = period - period / 360;
  const auto start = static_cast<std::size_t>(static_cast<long long>(x) % kBufferSize);
  EXPECT_EQ(codes[start], -2047);
  EXPECT_GT(codes[start == 0 ? kMaxIndex : start - 1], -2047);
}

TEST(Generators, NoiseDrawsTheSharedSequence) {
  std::uint32_t state = 1;
  EXPECT_EQ(next_noise(state), 41);
  EXPECT_EQ(next_noise(state), 18467);
  EXPECT_EQ(next_noise(state), 6334);

  std::uint32_t noise = 1;
  std::vector<SampleCode> codes(3);
  generate_shape(Noise, codes, args_with(2), noise);
  EXPECT_EQ(codes[0], -2041);
  EXPECT_EQ(noise, state) << "one draw per sample";
  // r = 18467: ((18467/32767*2000 - 1000)*2/1000)*1023.5 = 260.7...
  EXPECT_EQ(codes[1], 260);
}

TEST(Generators, UnknownShapeLeavesTheDestination) {
  std::vector<SampleCode> codes(8, 123);
  std::uint32_t noise = 1;
  for (int shape : {-1, 9, 1000}) generate_shape(shape, codes, args_with(2), noise);
  EXPECT_EQ(codes, std::vector<SampleCode>(8, 123));
  EXPECT_EQ(noise, 1u);
}

TEST(Generators, DegenerateArgumentsTerminateWithoutWritingOutside) {
  // The dialog never passes these; the generators must still end.
  struct Case {
    int shape;
    double cycles;
    double duty;
    int z;
  };
  const Case cases[] = {
      {Square, 0, 0.5, 10}, {Square, -1, 0.5, 10},  {Triangle, 1, 0, 10},
      {SinX, 1, 0.5, 0},    {SinX, 1e-320, 0.5, 1}, {Ramp, 1e-320, 0.5, 10},
  };
  for (const auto& c : cases) {
    std::vector<SampleCode> codes(16, 77);
    GeneratorArgs a = with_crossings(with_duty(args_with(2, c.cycles, 10), c.duty), c.z);
    std::uint32_t noise = 1;
    generate_shape(c.shape, std::span(codes).first(12), a, noise);
    EXPECT_EQ(std::vector<SampleCode>(codes.begin() + 12, codes.end()), std::vector<SampleCode>(4, 77));
  }
}

TEST(Generators, DisplayNamesAreNineCharacters) {
  for (int shape = 0; shape < kShapeCount; ++shape) {
    EXPECT_EQ(shape_display_name(shape).size(), 9u) << shape;
  }
  EXPECT_EQ(shape_display_name(ExpRise), " EXP RIZE");
  EXPECT_EQ(shape_display_name(Dc), "    DC   ");
  EXPECT_TRUE(shape_display_name(9).empty());
}

}  // namespace
}  // namespace zrt
