// `zrt770 plot`: the printed page drawn into PNG and PDF files.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "files/native_file.h"
#include "plot_module.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

class Plot : public ::testing::Test {
 protected:
  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  // A native file of `length` samples, all `code`.
  std::string waveform(const std::string& name, int length, zrt::SampleCode code) const {
    auto doc = std::make_unique<zrt::Document>();
    doc->saved = true;
    doc->last_index = length - 1;
    doc->sampling_frequency = 9999000;
    doc->amplitude_range = 15.0f;
    for (int i = 0; i < length; ++i) doc->samples[static_cast<std::size_t>(i)] = code;
    std::ofstream(path(name), std::ios::binary) << zrt::native_file_bytes(*doc);
    return path(name);
  }

  static int run(const std::string& args) {
    const std::string command = std::string("'") + ZRT770_BIN + "' " + args + " 2>/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  zrt::test::TempFolder folder_;
  const fs::path& dir_ = folder_.path();
};

bool is_black(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 60; }

TEST_F(Plot, PngHasTheGridAndTheStrokesOfThePrintedPage) {
  // Half the buffer at code 0: columns 0 ... 1599 of W = 3200 at y = 1400.
  const std::string in = waveform("half.dat", 65536, 0);
  ASSERT_EQ(run("plot '" + in + "' -o '" + path("half.png") + "'"), 0);
  QImage image(QString::fromStdString(path("half.png")));
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.width(), 4800);
  EXPECT_EQ(image.height(), 2 * 600 + 1600);
  EXPECT_TRUE(is_black(image, 600 + 800, 1400));
  EXPECT_TRUE(is_black(image, 600 + 1599, 1400));
  EXPECT_FALSE(is_black(image, 600 + 1700, 1400));  // past the waveform's end
  EXPECT_FALSE(is_black(image, 600 + 800, 1390));
  // A dotted grey horizontal grid line at y = 600 + 160, none just below it.
  int grey_on_line = 0, grey_below = 0;
  for (int x = 1000; x < 1100; ++x) {
    grey_on_line += qGray(image.pixel(x, 760)) == 127;
    grey_below += qGray(image.pixel(x, 765)) == 127;
  }
  EXPECT_GT(grey_on_line, 20);
  EXPECT_EQ(grey_below, 0);
}

TEST_F(Plot, PageWidthScalesThePlotAndPdfIsWritten) {
  const std::string in = waveform("full.dat", 131072, 2047);
  ASSERT_EQ(run("plot '" + in + "' -o '" + path("small.png") + "' --page-width 1200"), 0);
  QImage image(QString::fromStdString(path("small.png")));
  ASSERT_EQ(image.width(), 1200);
  // Code +2047 lies on the top edge of the grid (y = 150), right to column W - 1.
  EXPECT_TRUE(is_black(image, 150 + 799, 150));
  ASSERT_EQ(run("plot '" + in + "' -o '" + path("full.PDF") + "'"), 0);
  std::ifstream pdf(path("full.PDF"), std::ios::binary);
  std::string head(5, '\0');
  pdf.read(head.data(), 5);
  EXPECT_EQ(head, "%PDF-");
}

TEST_F(Plot, FailuresAndUsageErrors) {
  const std::string in = waveform("w.dat", 10, 0);
  struct Case {
    std::string args;
    int status;
  } cases[] = {
      {"plot '" + path("missing.dat") + "' -o '" + path("a.png") + "'", 1},
      {"plot '" + in + "' -o '" + path("a.jpg") + "'", 2},
      {"plot '" + in + "' -o '" + path("a.png") + "' --page-width 0", 2},
      // The smallest widths give a plot of no height: still a page.
      {"plot '" + in + "' -o '" + path("tiny.png") + "' --page-width 2", 0},
      {"plot '" + in + "'", 2},
  };
  for (const auto& c : cases) EXPECT_EQ(run(c.args), c.status) << c.args;
  EXPECT_FALSE(fs::exists(path("a.png")));
  // A target that cannot be replaced stays as it was, with no leftover.
  fs::create_directories(path("busy.png"));
  EXPECT_EQ(run("plot '" + in + "' -o '" + path("busy.png") + "'"), 1);
  EXPECT_TRUE(fs::is_directory(path("busy.png")));
  EXPECT_FALSE(fs::exists(path("busy.png.part")));
}

// A module of another build beside the program is refused with a line that
// says so, before anything of it but its version is called.
TEST_F(Plot, AModuleOfAnotherVersionIsRefusedClearly) {
  const std::string in = waveform("w.dat", 10, 0);
  const fs::path tool = dir_ / "bin" / "zrt770";
  fs::create_directories(tool.parent_path());
  fs::copy_file(ZRT770_BIN, tool);
  fs::copy_file(ZRT_STALE_PLOT_MODULE, tool.parent_path() / "zrt770-plot.so");
  const std::string err = path("err.txt");
  const std::string command = "'" + tool.string() + "' plot '" + in + "' -o '" + path("a.png") + "' 2>'" + err + "'";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  std::ifstream stream(err);
  const std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("the drawing module "), std::string::npos) << text;
  const std::string found = " is of version " + std::to_string(zrt::cli::kPlotAbiVersion + 1) + ", ";
  const std::string wanted = "this program needs " + std::to_string(zrt::cli::kPlotAbiVersion) + "\n";
  EXPECT_NE(text.find(found), std::string::npos) << text;
  EXPECT_NE(text.find(wanted), std::string::npos) << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
  EXPECT_FALSE(fs::exists(path("a.png")));
}

}  // namespace
