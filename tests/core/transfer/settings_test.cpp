#include "transfer/settings.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "temp_folder.h"

namespace zrt {
namespace {

struct Values {
  int port, baud, toolbar, statusbar;
};

TEST(SettingsFile, StartupValuesWriteTheFourDefaultLines) {
  EXPECT_EQ(settings_file_text(TransferSettings{}), "Com Port :1\r\nBaudrate :5\r\nToolbar :0\r\nStatusBar :0\r\n");
  TransferSettings s;
  s.port_index = 3;
  s.baud_index = 0;
  s.toolbar_visible = true;
  s.statusbar_visible = true;
  EXPECT_EQ(settings_file_text(s), "Com Port :3\r\nBaudrate :0\r\nToolbar :1\r\nStatusBar :1\r\n");
}

TEST(SettingsFile, ParsesLines) {
  struct Case {
    const char* name;
    std::string text;
    Values expected;
  } cases[] = {
      {"empty", "", {1, 5, 0, 0}},
      {"missing keys keep start-up values", "Baudrate :2\r\nCom Port :3\r\n", {3, 2, 0, 0}},
      {"non-zero flag is 1", "StatusBar :7\r\nToolbar :-2\r\n", {1, 5, 1, 1}},
      {"LF only and no final line end", "Com Port :0\nBaudrate :4\nToolbar :1", {0, 4, 1, 0}},
      {"text ends at the first CR", "Com Port :2\r3\r\n", {2, 5, 0, 0}},
      {"blank lines do not count",
       "\r\n\r\n\r\n\r\n\r\n\n\n\n\n\n\r\nCom Port :0\r\nBaudrate :1\r\nToolbar :1\r\nStatusBar :1\r\n",
       {0, 1, 1, 1}},
      {"only four non-empty lines are read", "x\r\nBaudrate :1\r\ny\r\nz\r\nCom Port :0\r\n", {1, 1, 0, 0}},
      {"later line overrides", "Com Port :0\r\nCom Port :2\r\n", {2, 5, 0, 0}},
      {"first key in key order wins", "Baudrate :3 Com Port :0\r\n", {0, 5, 0, 0}},
      {"key anywhere, blanks and sign", "xx Baudrate :  +3yy\r\n", {1, 3, 0, 0}},
      {"no digits give 0", "Com Port :abc\r\n", {0, 5, 0, 0}},
      {"keys are case-sensitive", "com port :0\r\nBAUDRATE :1\r\n", {1, 5, 0, 0}},
      {"port out of range gives the start-up index", "Com Port :7\r\nBaudrate :-1\r\n", {1, 5, 0, 0}},
      {"baud out of range gives the start-up index", "Com Port :3\r\nBaudrate :6\r\n", {3, 5, 0, 0}},
      {"huge values do not wrap into range",
       "Com Port :4294967298\r\nBaudrate :99999999999999999999\r\n",
       {1, 5, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TransferSettings s;
    parse_settings_text(c.text, s);
    EXPECT_EQ(s.port_index, c.expected.port);
    EXPECT_EQ(s.baud_index, c.expected.baud);
    EXPECT_EQ(s.toolbar_visible, c.expected.toolbar);
    EXPECT_EQ(s.statusbar_visible, c.expected.statusbar);
  }
}

TEST(SettingsFile, LongLineIsReadIn256ByteChunks) {
  // A key that begins past the 256th byte of a line is read as the start of
  // the next line, and counts as one of the four.
  TransferSettings s;
  parse_settings_text(std::string(256, 'x') + "Com Port :0\r\nBaudrate :1\r\nToolbar :1\r\nStatusBar :1\r\n", s);
  EXPECT_EQ(s.port_index, 0);
  EXPECT_EQ(s.baud_index, 1);
  EXPECT_TRUE(s.toolbar_visible);
  EXPECT_FALSE(s.statusbar_visible);
}

class SettingsFileOnDisk : public ::testing::Test {
 protected:
  void SetUp() override { path = (dir / "ZRT770.ini").string(); }
  std::string contents() const {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  test::TempFolder folder;
  const std::filesystem::path& dir = folder.path();
  std::string path;
};

TEST_F(SettingsFileOnDisk, MissingFileKeepsValuesAndWriteCreatesIt) {
  TransferSettings s;
  s.toolbar_visible = true;
  read_settings_file(path, s);
  EXPECT_EQ(s.port_index, 1);
  EXPECT_TRUE(s.toolbar_visible);
  ASSERT_TRUE(write_settings_file(path, TransferSettings{}));
  EXPECT_EQ(contents(), "Com Port :1\r\nBaudrate :5\r\nToolbar :0\r\nStatusBar :0\r\n");
}

TEST_F(SettingsFileOnDisk, RewriteCutsALongerFileAndRoundTrips) {
  { std::ofstream(path, std::ios::binary) << "StatusBar :7\r\n" << std::string(1000, 'z') << "\r\n"; }
  TransferSettings s;
  read_settings_file(path, s);
  EXPECT_TRUE(s.statusbar_visible);
  ASSERT_TRUE(write_settings_file(path, s));
  EXPECT_EQ(contents(), "Com Port :1\r\nBaudrate :5\r\nToolbar :0\r\nStatusBar :1\r\n");
  TransferSettings back;
  back.statusbar_visible = false;
  read_settings_file(path, back);
  EXPECT_TRUE(back.statusbar_visible);
  // Only the settings file is left in the folder: no temporary behind it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
}

// Runs `check` in a child process as an ordinary user (`nobody` when the
// tests run as root), so that file modes apply; true when it returned true.
bool as_ordinary_user(const std::function<bool()>& check) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
    ::_exit(check() ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Whatever is found under the settings file's name, the editor starts with
// the start-up values: nothing blocks, nothing is read without bound.
TEST_F(SettingsFileOnDisk, EveryOddFileReadsAsNoFile) {
  namespace fs = std::filesystem;
  struct Case {
    const char* name;
    std::function<void()> make;
    Values expected;
  };
  const Case cases[] = {
      {"folder", [&] { fs::create_directory(path); }, {1, 5, 0, 0}},
      {"named pipe without a writer", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }, {1, 5, 0, 0}},
      {"link to an endless device", [&] { fs::create_symlink("/dev/zero", path); }, {1, 5, 0, 0}},
      {"dangling link", [&] { fs::create_symlink(dir / "nowhere", path); }, {1, 5, 0, 0}},
      // 256 MB: its first lines count, a line past the bound is not read.
      {"huge file",
       [&] {
         std::ofstream(path, std::ios::binary) << "Com Port :3\r\n" << std::string(8192, '\n') << "Baudrate :0\r\n";
         fs::resize_file(path, std::uintmax_t{256} << 20);
       },
       {3, 5, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(path);
    c.make();
    TransferSettings s;
    read_settings_file(path, s);
    EXPECT_EQ(s.port_index, c.expected.port);
    EXPECT_EQ(s.baud_index, c.expected.baud);
    EXPECT_EQ(s.toolbar_visible, c.expected.toolbar);
    // At Exit: nothing is written into a folder, pipe or device, and the
    // write does not wait for a reader.
    if (!fs::is_regular_file(path) && fs::exists(path)) {
      EXPECT_FALSE(write_settings_file(path, s));
    }
  }
  fs::remove_all(path);
}

// A settings file the user may neither read nor write (mode 000): the
// start-up values are used, and at Exit nothing is written over the user's
// file.
TEST_F(SettingsFileOnDisk, AFileTheUserMayNotWriteGetsNothingWritten) {
  { std::ofstream(path, std::ios::binary) << "Com Port :3\r\nBaudrate :2\r\n"; }
  std::filesystem::permissions(path, std::filesystem::perms::none);
  EXPECT_TRUE(as_ordinary_user([&] {
    TransferSettings s;
    read_settings_file(path, s);
    return s.port_index == 1 && s.baud_index == 5 && !write_settings_file(path, s);
  }));
  std::filesystem::permissions(path, std::filesystem::perms::owner_read);
  EXPECT_EQ(contents(), "Com Port :3\r\nBaudrate :2\r\n");
  EXPECT_FALSE(write_settings_file((dir / "no_such_folder" / "ZRT770.ini").string(), TransferSettings{}));
}

TEST(Rs232cDialog, OpeningShowsIndexesAndDocumentLength) {
  auto state = std::make_unique<AppState>();
  state->document_open = true;
  struct Case {
    int last_index;
    const char* text;
  } cases[] = {{2, "3"}, {131071, "131072"}, {-1, "0"}};
  for (const Case& c : cases) {
    state->doc.last_index = c.last_index;
    const Rs232cDialogOpening opening = open_rs232c_dialog(*state);
    EXPECT_EQ(opening.port_selection, 1);
    EXPECT_EQ(opening.baud_selection, 5);
    EXPECT_EQ(opening.data_length_text, c.text);
  }
}

TEST(Rs232cDialog, DataLengthIsReadUnsignedAndLimitedSigned) {
  struct Case {
    const char* text;
    int length;
  } cases[] = {{"3", 8},           {"8", 8},           {"10000", 10000},       {"131072", 131072},
               {"131073", 131072}, {"200000", 131072}, {"2147483647", 131072}, {"2147483648", 8},
               {"3000000000", 8},  {"4294967295", 8},  {"4294967296", 8},      {"", 8},
               {"12a", 8},         {" 42 ", 42}};
  for (const Case& c : cases) EXPECT_EQ(read_data_length(c.text), c.length) << c.text;
}

TEST(Rs232cDialog, OkStoresSelectionsAndLength) {
  auto state = std::make_unique<AppState>();
  confirm_rs232c_dialog(*state, 3, 0, "3");
  EXPECT_EQ(state->transfer.port_index, 3);
  EXPECT_EQ(state->transfer.baud_index, 0);
  EXPECT_EQ(state->transfer.data_length, 8);
  // No selection keeps the indexes.
  confirm_rs232c_dialog(*state, -1, 6, "500");
  EXPECT_EQ(state->transfer.port_index, 3);
  EXPECT_EQ(state->transfer.baud_index, 0);
  EXPECT_EQ(state->transfer.data_length, 500);
}

}  // namespace
}  // namespace zrt
