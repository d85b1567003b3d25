// The command script language, run in-process on a state of its own.
#include "script/script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "document/document.h"
#include "files/native_file.h"
#include "temp_folder.h"

namespace zrt::script {
namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct ScriptRun {
  int status;
  std::string out;
  std::string err;
};

class Script : public ::testing::Test {
 protected:
  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  ScriptRun run(const std::string& text) {
    std::istringstream in(text);
    std::ostringstream out;
    std::ostringstream err;
    const int status = run_script(*state_, in, "t.zrt", out, err);
    return {status, out.str(), err.str()};
  }

  // A document holding `codes`, as if drawn by hand.
  void open_with(std::initializer_list<int> codes) {
    ASSERT_EQ(run("new\n").status, kExitOk);
    for (int c : codes)
      state_->doc.samples[static_cast<std::size_t>(++state_->doc.last_index)] = static_cast<SampleCode>(c);
  }

  std::vector<int> codes() const {
    std::vector<int> out;
    for (int i = 0; i <= state_->doc.last_index; ++i) out.push_back(state_->doc.samples[static_cast<std::size_t>(i)]);
    return out;
  }

  std::unique_ptr<AppState> state_ = std::make_unique<AppState>();
  test::TempFolder folder_;
  const fs::path& dir_ = folder_.path();
};

TEST(ScriptWords, SplitsOnBlanksQuotesAndComments) {
  struct Case {
    const char* line;
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {"", {}},
      {"   \t  ", {}},
      {"# only a comment", {}},
      {"select\t1  2\r", {"select", "1", "2"}},
      {"save-as \"my file.dat\" # trailing comment", {"save-as", "my file.dat"}},
      {"insert sine ampl=\"1.5 V\"", {"insert", "sine", "ampl=1.5 V"}},
      {"open a#b", {"open", "a#b"}},
      {"open \"#not a comment\"", {"open", "#not a comment"}},
      {"open \"\"", {"open", ""}},
  };
  for (const auto& c : cases) {
    std::string error;
    const auto words = split_words(c.line, error);
    ASSERT_TRUE(words) << c.line;
    EXPECT_EQ(*words, c.words) << c.line;
  }
  std::string error;
  EXPECT_FALSE(split_words("open \"half", error));
  EXPECT_FALSE(error.empty());
}

TEST_F(Script, StatusBeforeAndAfterNew) {
  const auto r = run("status\nnew\nstatus\n");
  ASSERT_EQ(r.status, kExitOk) << r.err;
  EXPECT_EQ(r.out,
            "open=0 start=0 end=0 top=0 bottom=0 down=0 fresh=0 pending=0 clipboard=0 standard=10000 undo=0\n"
            "open=1 name=TEST_SIGNAL0.dat saved=1 last=-1 sampling=9999000 amplitude=15 start=0 end=0 top=0 "
            "bottom=0 down=0 fresh=0 pending=0 clipboard=0 standard=10000 undo=0\n");
  EXPECT_TRUE(r.err.empty());
}

TEST_F(Script, ScaleBeforeNewSetsTheDefaultsAndWithADocumentTheDocument) {
  auto r = run("scale 100000 1.5\nnew\nstatus\nscale 5000 0.15\nstatus\n");
  ASSERT_EQ(r.status, kExitOk) << r.err;
  std::istringstream lines(r.out);
  std::string first, second;
  std::getline(lines, first);
  std::getline(lines, second);
  EXPECT_NE(first.find("sampling=100000 amplitude=1.5 "), std::string::npos) << first;
  EXPECT_NE(second.find("sampling=5000 amplitude=0.15 "), std::string::npos) << second;
}

TEST_F(Script, InsertAfterSelectAllIsTheStandardWaveformAlone) {
  const auto r = run("new\ninsert dc length=100 offset=50\nselect-all\nstatus\n");
  ASSERT_EQ(r.status, kExitOk) << r.err;
  EXPECT_NE(r.out.find("saved=0 last=99 "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("start=0 end=99 top=2047 bottom=-2047 "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("pending=0 clipboard=0 standard=100 undo=1"), std::string::npos) << r.out;
  ASSERT_EQ(state_->doc.last_index, 99);
  EXPECT_EQ(state_->doc.samples[0], state_->standard[0]);
  EXPECT_EQ(state_->doc.samples[99], state_->standard[99]);
  EXPECT_EQ(state_->editor.tool, EditTool::Select);
}

TEST_F(Script, SelectOrdersTheRectangleAndRunsThePendingOperation) {
  open_with({0, 0, 0, 0, 0});
  // Offset adds second-corner level minus first-corner level: with `down`
  // the second corner is the bottom one.
  auto r = run("offset\nmark 3 1 100 400 down\nstatus\n");
  ASSERT_EQ(r.status, kExitOk) << r.err;
  EXPECT_NE(r.out.find("start=1 end=3 top=400 bottom=100 down=1 fresh=1 pending=41 "), std::string::npos) << r.out;
  EXPECT_EQ(codes(), (std::vector<int>{0, 0, 0, 0, 0}));  // mark leaves it pending
  r = run("select 3 1 100 400 down\n");
  ASSERT_EQ(r.status, kExitOk) << r.err;
  EXPECT_EQ(codes(), (std::vector<int>{0, -300, -300, -300, 0}));
  r = run("offset\nselect 0 1 100 400\n");  // not down: second corner is the top
  EXPECT_EQ(codes(), (std::vector<int>{300, 0, -300, -300, 0}));
  EXPECT_EQ(state_->pending_math, 0);
}

TEST_F(Script, CodesOfTheRectangleAreClampedAndDefaultToFullScale) {
  open_with({1, 2, 3});
  ASSERT_EQ(run("select 0 2 99999999999999999999 -5000\n").status, kExitOk);
  EXPECT_EQ(state_->selection.top, 2047);
  EXPECT_EQ(state_->selection.bottom, -2047);
  ASSERT_EQ(run("select 1 2 7 8\n").status, kExitOk);
  EXPECT_EQ(state_->selection.top, 8);
  EXPECT_EQ(state_->selection.bottom, 7);
  ASSERT_EQ(run("select 0 131071\n").status, kExitOk);
  EXPECT_EQ(state_->selection.end, 131071);
  EXPECT_EQ(state_->selection.top, 2047);
  EXPECT_EQ(state_->selection.bottom, -2047);
  EXPECT_FALSE(state_->selection.downward);
}

TEST_F(Script, EditCommandsThroughTheScript) {
  open_with({10, 20, 30, 40, 50});
  auto r = run("select 1 3\ncut\nstatus\ncut\nselect 1 1\npaste\nundo\nundo\n");
  ASSERT_EQ(r.status, kExitOk) << r.err;
  EXPECT_NE(r.out.find("last=2 "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("fresh=0 pending=0 clipboard=2 "), std::string::npos) << r.out;
  // Paste restored the waveform, the first undo took the paste back, the second did nothing.
  EXPECT_EQ(codes(), (std::vector<int>{10, 40, 50}));
}

TEST_F(Script, PendingOperationSurvivesNewAndIsIgnoredWithoutADocument) {
  const auto r = run("copy\nsmooth\nselect 0 3\nselect-all\nnew\nsmooth\nclose\nstatus\nnew\nstatus\n");
  ASSERT_EQ(r.status, kExitOk) << r.err;
  std::istringstream lines(r.out);
  std::string closed, reopened;
  std::getline(lines, closed);
  std::getline(lines, reopened);
  // Before the first `new` nothing took effect; the selection stays at start-up.
  EXPECT_EQ(closed, "open=0 start=0 end=0 top=0 bottom=0 down=0 fresh=0 pending=45 clipboard=0 standard=10000 undo=0");
  EXPECT_NE(reopened.find("name=TEST_SIGNAL1.dat "), std::string::npos) << reopened;
  EXPECT_NE(reopened.find("pending=45 "), std::string::npos) << reopened;
}

TEST_F(Script, DocumentCommandsDoNothingWithoutADocument) {
  const std::string start_up =
      "open=0 start=0 end=0 top=0 bottom=0 down=0 fresh=0 pending=0 clipboard=0 standard=10000 undo=0\n";
  const std::string lines[] = {"undo",
                               "copy",
                               "cut",
                               "paste",
                               "delete",
                               "clipping",
                               "add-form sine length=50",
                               "insert sine length=50",
                               "resize 50 50",
                               "select 0 5",
                               "mark 0 5 1 2 down",
                               "select-all",
                               "save",
                               "export " + path("x.txt"),
                               "close"};
  for (const auto& line : lines) {
    state_ = std::make_unique<AppState>();
    const auto r = run(line + "\nstatus\n");
    EXPECT_EQ(r.status, kExitOk) << line << ": " << r.err;
    EXPECT_EQ(r.out, start_up) << line;
  }
  EXPECT_FALSE(fs::exists(path("x.txt")));
  // The dialog alone needs no document.
  state_ = std::make_unique<AppState>();
  EXPECT_NE(run("wave sine length=50\nstatus\n").out.find(" standard=50 "), std::string::npos);
}

TEST_F(Script, FormOperationsUseTheDialogJustConfirmed) {
  open_with({0, 0, 0, 0, 0, 0});
  // A DC of offset 50 % is code 1023 or 1024; it is added to start <= i < end only.
  auto r = run("add-form dc length=8 offset=50%\nstatus\nselect 1 4\n");
  ASSERT_EQ(r.status, kExitOk) << r.err;
  EXPECT_NE(r.out.find(" pending=34 clipboard=0 standard=8 "), std::string::npos) << r.out;
  const int dc = state_->standard[0];
  EXPECT_NEAR(dc, 1023, 1);
  EXPECT_EQ(codes(), (std::vector<int>{0, dc, dc, dc, 0, 0}));
  r = run("sub-form dc length=8 offset=50%\nselect 0 2\n");
  EXPECT_EQ(codes(), (std::vector<int>{-dc, 0, dc, dc, 0, 0}));
}

TEST_F(Script, CloseQuestionIsAnsweredNo) {
  const std::string saved = path("kept.dat");
  auto r = run("new\ninsert sine length=50\nselect-all\nsave-as " + saved + "\nselect 0 9\ndelete\nnew\nstatus\n");
  ASSERT_EQ(r.status, kExitOk) << r.err;
  // The edited document was dropped without being written.
  auto reread = std::make_unique<AppState>();
  reset_document(*reread);
  ASSERT_TRUE(read_native_file(saved, reread->doc));
  EXPECT_EQ(reread->doc.last_index, 49);
  EXPECT_NE(r.out.find("open=1 name=TEST_SIGNAL1.dat saved=1 last=-1 "), std::string::npos) << r.out;
}

TEST_F(Script, SaveWritesTheFormatOfTheName) {
  const std::string text = path("wave.TXT");
  const std::string native = path("wave.dat");
  auto r = run("new\ninsert ramp length=16\nselect-all\nexport " + text + "\nstatus\n");
  ASSERT_EQ(r.status, kExitOk) << r.err;
  EXPECT_NE(r.out.find("name=" + text + " saved=0 "), std::string::npos) << r.out;  // export keeps saved
  const std::string exported = read_file(text);
  ASSERT_EQ(exported.rfind("SAMPLING  = ", 0), 0u);
  // Save of a ".TXT" name writes text again and sets saved.
  r = run("select 0 0\ndelete\nsave\nstatus\n");
  ASSERT_EQ(r.status, kExitOk) << r.err;
  EXPECT_NE(r.out.find("saved=1 last=14 "), std::string::npos) << r.out;
  EXPECT_NE(read_file(text), exported);
  EXPECT_EQ(read_file(text).rfind("SAMPLING  = ", 0), 0u);
  // save-as writes native whatever the name; a later save of that name writes native too.
  r = run("save-as " + native + "\nsave\n");
  ASSERT_EQ(r.status, kExitOk) << r.err;
  EXPECT_EQ(read_file(native).rfind("ZRT770 ARBITRARY : ", 0), 0u);
}

TEST_F(Script, SaveOfAFileThatHoldsMoreFailsAndWritesNothing) {
  // Other columns and header lines: Save would run Save As, which a line
  // without a path cannot answer.
  const std::string scope = path("scope.csv");
  fs::copy_file(std::string(ZRT_TEST_DATA) + "/scope_semicolons_decimal_commas.csv", scope);
  const std::string before = read_file(scope);
  auto r = run("import " + scope + "\nselect 0 0\ndelete\nsave\nstatus\n");
  EXPECT_EQ(r.status, kExitFailed);
  EXPECT_EQ(r.err, "zrt770: t.zrt:4: " + scope +
                       ": not saved: the file holds more than a save would write back; use save-as or export\n");
  EXPECT_TRUE(r.out.empty()) << r.out;  // the script stopped there
  EXPECT_EQ(read_file(scope), before);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_.path()), fs::directory_iterator()), 1);
  EXPECT_FALSE(state_->doc.saved);
  // A file that holds only what the write keeps is saved in its format.
  const std::string plain = path("plain.csv");
  std::ofstream(plain) << "0.5\n-0.5\n";
  r = run("import " + plain + "\nsave\nstatus\n");
  EXPECT_EQ(r.status, kExitOk) << r.err;
  EXPECT_NE(r.out.find("name=" + plain + " saved=1 "), std::string::npos) << r.out;
}

TEST_F(Script, OpenOfAForeignFileWarnsAndGivesTheEmptyDocument) {
  const std::string foreign = std::string(ZRT_TEST_DATA) + "/text_three_samples.txt";
  const auto r = run("open " + foreign + "\nstatus\nnew\nstatus\n");
  ASSERT_EQ(r.status, kExitOk) << r.err;
  EXPECT_EQ(r.err.rfind("zrt770: t.zrt:1: ", 0), 0u) << r.err;
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
  EXPECT_NE(r.out.find("open=1 name=" + foreign + " saved=1 last=-1 "), std::string::npos) << r.out;
  // The counter did not move: the next New still has digit 0.
  EXPECT_NE(r.out.find("name=TEST_SIGNAL0.dat"), std::string::npos) << r.out;
}

TEST_F(Script, OpenAndImportOfReadableFiles) {
  const std::string native = std::string(ZRT_TEST_DATA) + "/native_three_samples.dat";
  const std::string text = std::string(ZRT_TEST_DATA) + "/text_three_samples.txt";
  auto r = run("open " + native + "\nstatus\nimport " + text + "\nstatus\n");
  ASSERT_EQ(r.status, kExitOk) << r.err;
  EXPECT_TRUE(r.err.empty()) << r.err;
  EXPECT_NE(r.out.find("name=" + native + " saved=1 last=2 "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("name=" + text + " saved=1 last=2 "), std::string::npos) << r.out;
  EXPECT_EQ(state_->document_counter, 2);
}

TEST_F(Script, FilesThatCannotBeReadOrWrittenStopWithStatusOne) {
  const std::string missing_dir = path("no/such/dir/x.dat");
  const char* lines[] = {"open ", "import ", "save-as ", "export ", "dump "};
  for (const char* line : lines) {
    state_ = std::make_unique<AppState>();
    const auto r = run(std::string("new\n") + line + missing_dir + "\nstatus\n");
    EXPECT_EQ(r.status, kExitFailed) << line;
    EXPECT_EQ(r.err.rfind("zrt770: t.zrt:2: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(missing_dir), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << line;  // the script stopped there
  }
}

TEST_F(Script, FailedSaveKeepsTheDocumentUnsaved) {
  const std::string locked = path("locked");
  fs::create_directories(locked);
  // A directory in the way: the writer cannot replace it.
  const auto r = run("new\ninsert sine length=20\nselect-all\nsave-as " + locked + "\nstatus\n");
  EXPECT_EQ(r.status, kExitFailed);
  EXPECT_FALSE(state_->doc.saved);
  EXPECT_TRUE(fs::is_directory(locked));
}

TEST_F(Script, LinesThatCannotBeParsedStopWithStatusTwo) {
  const char* bad[] = {
      "bogus",
      "select",
      "select 1",
      "select 0 131072",
      "select -1 5",
      "mark x 5",
      "select +-5 6",
      "select 1 2 3",
      "select 1 2 3 4 up",
      "select 1 2 3 4 down more",
      "select 1 2 top 4",
      "scale 1000",
      "resize 100",
      "new now",
      "insert",
      "insert circle",
      "insert sine length",
      "insert sine colour=3",
      "wave sine =3",
      "save-as",
      "open \"unterminated",
  };
  for (const char* line : bad) {
    state_ = std::make_unique<AppState>();
    const auto r = run(std::string("new\n") + line + "\nstatus\n");
    EXPECT_EQ(r.status, kExitUsage) << line;
    EXPECT_EQ(r.err.rfind("zrt770: t.zrt:2: ", 0), 0u) << line << ": " << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    EXPECT_TRUE(state_->document_open) << line;  // line 1 ran
    EXPECT_TRUE(r.out.empty()) << line;          // line 3 did not
  }
}

TEST_F(Script, ResizeAndWave) {
  open_with({100, 200, 300, 400});
  auto r = run("resize 50 200\n");
  ASSERT_EQ(r.status, kExitOk) << r.err;
  EXPECT_EQ(codes(), (std::vector<int>{200, 600}));
  EXPECT_FALSE(state_->doc.saved);
  // A field text that is no number reads as 1 %.
  r = run("resize abc 100\n");
  EXPECT_EQ(state_->doc.last_index, 0);
  // `wave` fills the standard buffer and leaves nothing pending.
  r = run("wave square length=300\nstatus\n");
  ASSERT_EQ(r.status, kExitOk) << r.err;
  EXPECT_NE(r.out.find("pending=0 clipboard=0 standard=300 "), std::string::npos) << r.out;
}

TEST_F(Script, DumpWritesOneCodeALine) {
  const std::string dumped = path("codes.txt");
  // No document: no codes, but the file is there (and empty).
  ASSERT_EQ(run("dump " + dumped + "\n").status, kExitOk);
  ASSERT_TRUE(fs::exists(dumped));
  EXPECT_EQ(read_file(dumped), "");
  open_with({-2047, 0, 5, 2047});
  ASSERT_EQ(run("dump " + dumped + "\n").status, kExitOk);
  EXPECT_EQ(read_file(dumped), "-2047\n0\n5\n2047\n");
  EXPECT_TRUE(state_->doc.saved);
}

TEST_F(Script, ReadmeExample) {
  const std::string out = path("out.dat");
  const auto r =
      run("new\ninsert ramp length=1000 cycles=2\nselect-all\nselect 10 20 500 -200\nclipping\n"
          "select 0 99\ncopy\nselect 500 500\npaste\nsave-as " +
          out + "\nstatus\n");
  ASSERT_EQ(r.status, kExitOk) << r.err;
  EXPECT_TRUE(r.err.empty()) << r.err;
  EXPECT_EQ(r.out, "open=1 name=" + out +
                       " saved=1 last=1098 sampling=9999000 amplitude=15 start=500 end=500 top=2047 bottom=-2047 "
                       "down=0 fresh=0 pending=0 clipboard=99 standard=1000 undo=1\n");
  // The 99 copied samples (0 ... 98) sit at 500 ... 598; the old 500 ... 999 follow.
  for (int k = 0; k < 99; ++k) EXPECT_EQ(state_->doc.samples[500 + k], state_->standard[k]) << k;
  for (int k = 500; k < 1000; ++k) EXPECT_EQ(state_->doc.samples[k + 99], state_->standard[k]) << k;
  auto reread = std::make_unique<AppState>();
  reset_document(*reread);
  ASSERT_TRUE(read_native_file(out, reread->doc));
  EXPECT_EQ(reread->doc.last_index, 1098);
  EXPECT_EQ(reread->doc.samples, state_->doc.samples);
}

TEST_F(Script, HugeLinesAndManyLinesDoNotBreakIt) {
  const std::string long_word(1 << 20, 'x');
  auto r = run("new\n" + long_word + "\n");
  EXPECT_EQ(r.status, kExitUsage);
  EXPECT_LT(r.err.size(), 100u) << "the echoed word is cut";
  // A control byte in an echoed word is not passed to the terminal.
  r = run("insert \x1b[2Jsine\n");
  EXPECT_EQ(r.status, kExitUsage);
  EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << r.err;
  // A megabyte of digits in a field and as a sample index.
  r = run("new\ninsert sine length=" + std::string(1 << 20, '9') + "\nselect-all\nstatus\n");
  ASSERT_EQ(r.status, kExitOk) << r.err;
  EXPECT_NE(r.out.find(" standard=131072 "), std::string::npos) << r.out;
  r = run("select " + std::string(1 << 20, '7') + " 0\n");
  EXPECT_EQ(r.status, kExitUsage);

  // An endless input without a line end (like /dev/zero) is refused, not
  // gathered until memory runs out.
  struct Endless : std::streambuf {
    char x = 'x';
    int_type underflow() override {
      setg(&x, &x, &x + 1);
      return traits_type::to_int_type(x);
    }
  } endless;
  std::istream endless_in(&endless);
  std::ostringstream endless_out, endless_err;
  auto endless_state = std::make_unique<AppState>();
  EXPECT_EQ(run_script(*endless_state, endless_in, "zero", endless_out, endless_err), kExitUsage);
  EXPECT_EQ(endless_err.str(), "zrt770: zero:1: line is too long\n");

  std::string many;
  many.reserve(6'000'000);
  many += "new\n";
  for (int i = 0; i < 1'000'000; ++i) many += i % 2 == 0 ? "copy\n" : "# c\n";
  many += "status\n";
  r = run(many);
  ASSERT_EQ(r.status, kExitOk) << r.err;
  EXPECT_EQ(r.out.rfind("open=1 ", 0), 0u);
}

}  // namespace
}  // namespace zrt::script
