#pragma once
// Runs the real `zrt770` program in a temporary folder and captures its
// exit status, standard output and standard error.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "temp_folder.h"

namespace zrt::test {

namespace fs = std::filesystem;

inline std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void write_file(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

/// The word in single quotes for /bin/sh.
inline std::string quoted(const std::string& word) {
  std::string out = "'";
  for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

struct ToolRun {
  int status;
  std::string out;
  std::string err;
};

/// A fixture with its own temporary folder; `run` starts the tool there.
class CliTest : public ::testing::Test {
 protected:
  std::string file(const std::string& name) const { return (dir_ / name).string(); }

  /// Runs the tool in the test's folder, with `stdin_text` on standard input.
  ToolRun run(const std::vector<std::string>& args, const std::string& stdin_text = "") const {
    write_file(file("stdin"), stdin_text);
    std::string command = "cd " + quoted(dir_.string()) + " && " + prefix_ + quoted(ZRT770_BIN);
    for (const auto& a : args) command += " " + quoted(a);
    command += " <" + quoted(file("stdin")) + " >" + quoted(file("stdout")) + " 2>" + quoted(file("stderr"));
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read_file(file("stdout")), read_file(file("stderr"))};
  }

  /// Exactly one line on standard error, "zrt770: " + `start` ..., naming
  /// `named` somewhere when it is given.
  static void expect_one_error_line(const ToolRun& r, const std::string& start, const std::string& named = "") {
    ASSERT_FALSE(r.err.empty());
    EXPECT_EQ(r.err.rfind("zrt770: " + start, 0), 0u) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    if (!named.empty()) {
      EXPECT_NE(r.err.find(named), std::string::npos) << r.err;
    }
  }

  zrt::test::TempFolder folder_;
  const fs::path& dir_ = folder_.path();
  std::string prefix_;  // shell words before the program (`ulimit -f 8;`, `setpriv ...`)
};

}  // namespace zrt::test
