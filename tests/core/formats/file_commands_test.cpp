#include "formats/file_commands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <vector>

#include "document/document.h"
#include "files/native_file.h"
#include "files/text_file.h"
#include "formats/csv_file.h"
#include "formats/wav_file.h"
#include "formats/waveform_files.h"
#include "shell/command_router.h"
#include "../files/files_test_support.h"

namespace zrt {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

// Answers every question from queues and records what it was asked.
struct FakeHost : CommandHost {
  std::deque<CloseAnswer> close_answers;
  bool save_answer = true;
  bool scale_answer = true;
  std::optional<ScaleFieldTexts> scale_texts;  // OK with these; else with the opening texts
  std::optional<std::string> path;             // every file dialog's answer
  std::vector<std::string> log;                // questions, dialogs and events in order
  std::vector<std::string> dialog_presets;
  std::vector<std::string> write_failures;
  std::vector<std::string> mismatches;
  std::vector<std::string> read_failures;
  std::vector<std::string> reasons;  // of every failure, in order
  AppState* state = nullptr;
  // What the document looked like when the host heard of its creation.
  std::string created_name;
  int created_last = 0;

  CloseAnswer ask_close_question(const std::string& name) override {
    log.push_back("close? " + name);
    CloseAnswer a = close_answers.empty() ? CloseAnswer::No : close_answers.front();
    if (!close_answers.empty()) close_answers.pop_front();
    return a;
  }
  bool ask_save_question(const std::string& name) override {
    log.push_back("save? " + name);
    return save_answer;
  }
  std::optional<ScaleFieldTexts> ask_scale(const ScaleFieldTexts& opening) override {
    log.push_back("scale");
    if (!scale_answer) return std::nullopt;
    return scale_texts.value_or(opening);
  }
  std::optional<std::string> dialog(const char* what) {
    log.push_back(what);
    dialog_presets.push_back(state->name_buffer);
    return path;
  }
  std::optional<std::string> choose_open_path() override { return dialog("open"); }
  std::optional<std::string> choose_save_as_path() override { return dialog("save as"); }
  std::optional<std::string> choose_import_path() override { return dialog("import"); }
  std::optional<std::string> choose_export_path() override { return dialog("export"); }
  void document_created() override {
    log.push_back("created");
    created_name = state->document_name;
    created_last = state->doc.last_index;
  }
  void document_closed() override {
    log.push_back("closed");
    EXPECT_TRUE(state->document_open);
  }
  void report_write_failure(const std::string& p, const std::string& reason) override {
    write_failures.push_back(p);
    reasons.push_back(reason);
  }
  void report_open_mismatch(const std::string& p) override { mismatches.push_back(p); }
  std::optional<ResizeTexts> ask_resize() override { return std::nullopt; }
  std::optional<WaveFieldTexts> ask_standard_waveform(AppState&) override { return std::nullopt; }
  void report_read_failure(const std::string& p, const std::string& reason) override {
    read_failures.push_back(p);
    reasons.push_back(reason);
  }
};

class FileCommands : public ::testing::Test {
 protected:
  void SetUp() override { host.state = state.get(); }
  // A New document holding `codes`, edited (saved 0).
  void new_document_with(std::initializer_list<int> codes) {
    file_new(*state, host);
    ASSERT_TRUE(state->document_open);
    for (int c : codes) state->doc.samples[++state->doc.last_index] = static_cast<SampleCode>(c);
    state->doc.saved = false;
    host.log.clear();
  }
  std::unique_ptr<AppState> state = std::make_unique<AppState>();
  FakeHost host;
  TempFolder folder;
};

TEST_F(FileCommands, NewNamesTheDocumentsByTheCounter) {
  for (const char* name : {"TEST_SIGNAL0.dat", "TEST_SIGNAL1.dat", "TEST_SIGNAL2.dat", "TEST_SIGNAL3.dat"}) {
    state->doc.samples[0] = 9;  // left from the previous document
    file_new(*state, host);
    EXPECT_EQ(state->document_name, name);
    EXPECT_EQ(host.created_name, name);
    EXPECT_EQ(host.created_last, -1);  // reset before the window was made
    EXPECT_EQ(state->doc.samples[0], 0);
    EXPECT_TRUE(state->doc.saved);
  }
  EXPECT_EQ(state->document_counter, 4);
  EXPECT_EQ(new_document_name(9), "TEST_SIGNAL9.dat");
  EXPECT_EQ(new_document_name(10), "TEST_SIGNAL:.dat");
  EXPECT_EQ(new_document_name(300), "TEST_SIGNAL300.dat");
}

TEST_F(FileCommands, NewTakesTheScaleDialogsDefaults) {
  host.scale_texts = ScaleFieldTexts{"1000", "1.5"};
  host.scale_answer = false;
  file_new(*state, host);
  EXPECT_FALSE(state->document_open);
  EXPECT_EQ(state->document_counter, 0);
  host.scale_answer = true;
  file_new(*state, host);
  EXPECT_EQ(state->doc.sampling_frequency, 1000);
  EXPECT_EQ(state->doc.amplitude_range, 1.5f);
  EXPECT_EQ(host.log, (std::vector<std::string>{"scale", "scale", "created"}));
}

TEST_F(FileCommands, TheCloseQuestionIsAskedOnlyForAnEditedDocumentOfTwoOrMoreSamples) {
  struct Case {
    std::initializer_list<int> codes;
    int saved;
    bool asked;
  };
  const Case cases[] = {{{1, 2}, 0, true}, {{1, 2}, 1, false}, {{1}, 0, false}, {{}, 0, false}};
  for (const auto& c : cases) {
    new_document_with(c.codes);
    state->doc.saved = c.saved;
    EXPECT_TRUE(close_active_document(*state, host));
    EXPECT_FALSE(state->document_open);
    EXPECT_EQ(host.log.size() == 2, c.asked);  // "close? ..." then "closed"
    EXPECT_EQ(host.log.back(), "closed");
    if (!c.asked) {
      EXPECT_TRUE(state->doc.saved);
    }
  }
}

TEST_F(FileCommands, CancelInTheCloseQuestionKeepsTheDocument) {
  host.path = folder.file("other.dat");
  ASSERT_TRUE(write_native_file(*host.path, *test::document_with({5, 6})));
  using Command = void (*)(AppState&, FileHost&);
  const Command commands[] = {file_new, file_open, [](AppState& s, FileHost& h) { data_import(s, h); },
                              [](AppState& s, FileHost& h) { close_active_document(s, h); }};
  for (Command command : commands) {
    new_document_with({1, 2, 3});
    const int counter = state->document_counter;
    host.close_answers = {CloseAnswer::Cancel};
    command(*state, host);
    EXPECT_TRUE(state->document_open);
    EXPECT_EQ(state->document_name, new_document_name(counter - 1));
    EXPECT_EQ(state->doc.last_index, 2);
    EXPECT_FALSE(state->doc.saved);
    EXPECT_EQ(state->document_counter, counter);
    EXPECT_EQ(host.log.size(), 1u);  // only the question
    state->doc.saved = true;
    ASSERT_TRUE(close_active_document(*state, host));
  }
}

TEST_F(FileCommands, YesInTheCloseQuestionRunsSaveAs) {
  new_document_with({1, 2, 3});
  host.close_answers = {CloseAnswer::Yes};
  host.path = folder.file("kept.dat");
  ASSERT_TRUE(close_active_document(*state, host));
  EXPECT_EQ(host.log, (std::vector<std::string>{"close? TEST_SIGNAL0.dat", "save as", "closed"}));
  auto doc = test::fresh_document();
  ASSERT_TRUE(read_native_file(folder.file("kept.dat"), *doc));
  EXPECT_EQ(doc->last_index, 2);

  // A cancelled Save As dialog still lets the document go.
  new_document_with({1, 2, 3});
  host.close_answers = {CloseAnswer::Yes};
  host.path.reset();
  EXPECT_TRUE(close_active_document(*state, host));
  EXPECT_FALSE(state->document_open);
}

TEST_F(FileCommands, AFailedWriteAfterYesKeepsTheDocumentOpen) {
  fs::create_directory(folder.path() / "taken");
  folder.write("taken/inside", "kept");
  new_document_with({1, 2, 3});
  host.close_answers = {CloseAnswer::Yes};
  host.path = folder.file("taken");
  EXPECT_FALSE(close_active_document(*state, host));
  EXPECT_TRUE(state->document_open);
  EXPECT_FALSE(state->doc.saved);
  EXPECT_EQ(state->doc.last_index, 2);
  EXPECT_EQ(host.write_failures, (std::vector<std::string>{folder.file("taken")}));
  EXPECT_EQ(host.reasons, (std::vector<std::string>{"Is a directory"}));
  EXPECT_EQ(TempFolder::read(folder.file("taken/inside")), "kept");
}

TEST_F(FileCommands, SaveAnsweredNoWritesNothing) {
  new_document_with({1, 2});
  state->document_name = folder.file("wave.dat");
  host.save_answer = false;
  file_save(*state, host);
  EXPECT_FALSE(fs::exists(folder.file("wave.dat")));
  EXPECT_FALSE(state->doc.saved);
  EXPECT_EQ(host.log, (std::vector<std::string>{"save? " + folder.file("wave.dat")}));
}

TEST_F(FileCommands, SaveWritesTheFormatOfTheName) {
  struct Case {
    const char* name;
    FileFormat format;
  };
  const Case cases[] = {{"a.dat", FileFormat::Native}, {"b.txt", FileFormat::Text},      {"c.TXT", FileFormat::Text},
                        {"d.TxT", FileFormat::Text},   {"e.txt.dat", FileFormat::Native}, {"ftxt", FileFormat::Native},
                        {"g.csv", FileFormat::Csv},    {"h.WAV", FileFormat::Wav},        {"i.npy", FileFormat::Npy}};
  for (const auto& c : cases) {
    new_document_with({2047, 0, -1024});
    state->document_name = folder.file(c.name);
    file_save(*state, host);
    EXPECT_TRUE(state->doc.saved) << c.name;
    EXPECT_EQ(state->name_buffer, folder.file(c.name));
    EXPECT_EQ(TempFolder::read(folder.file(c.name)), document_bytes(c.format, state->doc).value()) << c.name;
  }
}

TEST_F(FileCommands, SaveAfterDataExportWritesTheExportedFormat) {
  new_document_with({2047, 0, -1024});
  host.path = folder.file("x.csv");
  data_export(*state, host);
  EXPECT_EQ(state->document_name, folder.file("x.csv"));
  state->doc.samples[1] = 5;
  file_save(*state, host);
  EXPECT_TRUE(state->doc.saved);
  EXPECT_EQ(TempFolder::read(folder.file("x.csv")), csv_file_bytes(state->doc));
}

TEST_F(FileCommands, SaveNeverReplacesASourceWithLess) {
  // A stereo WAV and an int16 NumPy array hold more than a write back of
  // the document keeps: Save asks for a name, proposing the native ending.
  // A mono WAV as this program writes it is saved in place.
  auto two_channels = [] {
    std::string riff = "RIFF";
    auto le = [](std::uint32_t v, int bytes) {
      std::string s;
      for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
      return s;
    };
    const std::string samples = le(1000, 2) + le(2000, 2) + le(3000, 2) + le(4000, 2);
    return riff + le(36 + 8, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(2, 2) + le(8000, 4) + le(32000, 4) +
           le(4, 2) + le(16, 2) + "data" + le(8, 4) + samples;
  };
  std::string int16 = std::string("\x93NUMPY\x01\x00", 8) + std::string("\x76\x00", 2);
  std::string dict = "{'descr': '<i2', 'fortran_order': False, 'shape': (2,), }";
  dict.append(118 - dict.size() - 1, ' ');
  int16 += dict + "\n" + std::string("\x01\x00\x02\x00", 4);
  auto mono = test::document_with({100, -100}, 8000, 1.0f);
  struct Case {
    const char* name;
    std::string bytes;
    bool holds_more;
  };
  const Case cases[] = {{"stereo.wav", two_channels(), true},
                        {"int16.npy", int16, true},
                        {"mono.wav", wav_file_bytes(*mono).value(), false}};
  for (const Case& c : cases) {
    folder.write(c.name, c.bytes);
    host.path = folder.file(c.name);
    data_import(*state, host);
    ASSERT_TRUE(state->document_open) << c.name;
    EXPECT_EQ(state->source_holds_more, c.holds_more) << c.name;
    state->doc.samples[0] = 7;
    state->doc.saved = false;
    host.dialog_presets.clear();
    host.path = folder.file(std::string(c.name) + ".dat");
    file_save(*state, host);
    EXPECT_TRUE(state->doc.saved) << c.name;
    if (c.holds_more) {
      const std::string stem = folder.file(c.name).substr(0, folder.file(c.name).rfind('.'));
      EXPECT_EQ(host.dialog_presets, (std::vector<std::string>{stem + ".dat"})) << c.name;
      EXPECT_EQ(TempFolder::read(folder.file(c.name)), c.bytes) << c.name;
      EXPECT_EQ(state->document_name, *host.path);
      EXPECT_FALSE(state->source_holds_more);
    } else {
      EXPECT_TRUE(host.dialog_presets.empty()) << c.name;
      EXPECT_EQ(TempFolder::read(folder.file(c.name)), wav_file_bytes(state->doc).value()) << c.name;
    }
    ASSERT_TRUE(close_active_document(*state, host));
  }
}

TEST_F(FileCommands, TheTextCommandWritesUnderTheWholeName) {
  // Command 70 writes under the document's name, however long, and leaves
  // the saved flag to Save.
  const std::string long_path = folder.path().string() + "/" + std::string(250, 't') + ".txt";
  ASSERT_GT(long_path.size(), kNameBufferLength);
  new_document_with({2047, 0});
  state->document_name = long_path;
  write_text_command(*state, host);
  EXPECT_FALSE(state->doc.saved);
  EXPECT_EQ(TempFolder::read(long_path), text_file_bytes(state->doc));
  EXPECT_EQ(folder.entries(), 1u);
}

TEST_F(FileCommands, PipesAndDevicesAreFilesThatCannotBeReadAndNeverWait) {
  // A named pipe without a writer would hold a blocking open for good.
  ASSERT_EQ(::mkfifo(folder.file("pipe.dat").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo(folder.file("pipe.npy").c_str(), 0600), 0);
  host.path = folder.file("pipe.dat");
  file_open(*state, host);
  EXPECT_TRUE(state->document_open);
  EXPECT_EQ(state->doc.last_index, -1);
  data_import(*state, host);  // as text
  open_file_argument(*state, host, folder.file("pipe.npy"));
  EXPECT_EQ(host.read_failures, (std::vector<std::string>{folder.file("pipe.dat"), folder.file("pipe.dat"),
                                                          folder.file("pipe.npy")}));
  EXPECT_EQ(host.reasons, (std::vector<std::string>(3, std::string(kNotRegularFile))));
  host.path = "/dev/zero";
  file_open(*state, host);
  EXPECT_EQ(host.reasons.back(), kNotRegularFile);
}

TEST_F(FileCommands, AFailingSaveKeepsTheSavedFlagAndReports) {
  fs::create_directory(folder.path() / "taken");
  folder.write("taken/inside", "kept");
  for (const char* name : {"taken", "missing/w.txt"}) {
    new_document_with({1, 2});
    state->document_name = folder.file(name);
    file_save(*state, host);
    EXPECT_FALSE(state->doc.saved) << name;
    EXPECT_EQ(host.write_failures.back(), folder.file(name));
  }
  EXPECT_EQ(TempFolder::read(folder.file("taken/inside")), "kept");
  EXPECT_EQ(folder.entries(), 1u);  // no temporary left behind
}

TEST_F(FileCommands, SaveAsWritesNativeWhateverTheName) {
  new_document_with({5, 6, 7});
  host.path = folder.file("as.txt");
  file_save_as(*state, host);
  EXPECT_EQ(host.dialog_presets, (std::vector<std::string>{"TEST_SIGNAL0.dat"}));
  EXPECT_EQ(state->document_name, folder.file("as.txt"));
  EXPECT_TRUE(state->doc.saved);
  EXPECT_EQ(TempFolder::read(folder.file("as.txt")), native_file_bytes(state->doc));
  // A later Save of that document writes text.
  state->doc.saved = false;
  file_save(*state, host);
  EXPECT_EQ(TempFolder::read(folder.file("as.txt")), text_file_bytes(state->doc));

  host.path.reset();  // Cancel: nothing changes
  state->doc.saved = false;
  file_save_as(*state, host);
  EXPECT_EQ(state->document_name, folder.file("as.txt"));
  EXPECT_FALSE(state->doc.saved);
}

TEST_F(FileCommands, OpenReadsTheFileAndCountsTheDocument) {
  ASSERT_TRUE(write_native_file(folder.file("in.dat"), *test::document_with({3, -4, 5}, 1234, 2.5f)));
  host.path = folder.file("in.dat");
  file_open(*state, host);
  ASSERT_TRUE(state->document_open);
  EXPECT_EQ(state->document_name, folder.file("in.dat"));
  EXPECT_EQ(state->doc.last_index, 2);
  EXPECT_EQ(state->doc.samples[1], -4);
  EXPECT_EQ(state->doc.sampling_frequency, 1234);
  EXPECT_TRUE(state->doc.saved);
  EXPECT_EQ(state->document_counter, 1);
  EXPECT_TRUE(host.mismatches.empty());
}

TEST_F(FileCommands, OpenOfAForeignOrMissingFileGivesAnEmptyDocumentAndKeepsTheCounter) {
  folder.write("foreign.dat", "not a waveform at all");
  struct Case {
    std::string path;
    bool foreign;
  };
  const Case cases[] = {{folder.file("foreign.dat"), true}, {folder.file("missing.dat"), false}};
  for (const auto& c : cases) {
    host.mismatches.clear();
    host.read_failures.clear();
    host.path = c.path;
    file_open(*state, host);
    ASSERT_TRUE(state->document_open);
    EXPECT_EQ(state->document_name, c.path);
    EXPECT_EQ(state->doc.last_index, -1);
    EXPECT_TRUE(state->doc.saved);
    EXPECT_EQ(state->doc.sampling_frequency, 9999000);
    EXPECT_EQ(host.mismatches, c.foreign ? std::vector<std::string>{c.path} : std::vector<std::string>{});
    EXPECT_EQ(host.read_failures, c.foreign ? std::vector<std::string>{} : std::vector<std::string>{c.path});
  }
  EXPECT_EQ(state->document_counter, 0);
  EXPECT_FALSE(fs::exists(folder.file("missing.dat")));
  file_new(*state, host);
  EXPECT_EQ(state->document_name, "TEST_SIGNAL0.dat");
}

TEST_F(FileCommands, DataImportClosesAnUnchangedDocumentWithoutAQuestion) {
  auto doc = test::document_with({2047, 0, -1024}, 9999000, 15.0f);
  ASSERT_TRUE(write_text_file(folder.file("in.txt"), *doc));
  file_new(*state, host);
  state->doc.last_index = 5;  // a longer waveform, but unchanged
  host.log.clear();
  host.path = folder.file("in.txt");
  data_import(*state, host);
  EXPECT_EQ(host.log, (std::vector<std::string>{"closed", "import", "created"}));
  EXPECT_EQ(state->document_name, folder.file("in.txt"));
  EXPECT_EQ(state->doc.last_index, 2);
  EXPECT_EQ(state->doc.samples[2], -1023);
  EXPECT_TRUE(state->doc.saved);
  EXPECT_EQ(state->document_counter, 2);

  // An unreadable file still counts and gives 0 Hz and 0 V.
  host.path = folder.file("none.txt");
  data_import(*state, host);
  EXPECT_EQ(state->doc.last_index, -1);
  EXPECT_EQ(state->doc.sampling_frequency, 0);
  EXPECT_EQ(state->document_counter, 3);
  EXPECT_EQ(host.read_failures, (std::vector<std::string>{folder.file("none.txt")}));
  EXPECT_EQ(host.reasons, (std::vector<std::string>{"No such file or directory"}));
}

TEST_F(FileCommands, DataExportProposesTheNameUpToItsFirstPointAndRenames) {
  struct Case {
    std::string name;
    std::string proposed;
  };
  const Case cases[] = {{folder.file("wave.dat"), folder.file("wave")},
                        {folder.path().string() + "/my.dir/wave.dat", folder.path().string() + "/my"},
                        {"plain", "plain"}};
  for (const auto& c : cases) {
    new_document_with({2047, 0, -1024});
    state->document_name = c.name;
    host.path = folder.file("out.txt");
    host.dialog_presets.clear();
    data_export(*state, host);
    EXPECT_EQ(host.dialog_presets, (std::vector<std::string>{c.proposed}));
    EXPECT_EQ(state->document_name, folder.file("out.txt"));
    EXPECT_FALSE(state->doc.saved);  // unchanged by the export
    EXPECT_EQ(TempFolder::read(folder.file("out.txt")),
              "SAMPLING  = 9.999MHz,AMPLITUDE =  15.0 V,\r\n 15.00 V 0.000mV-7.503 V");
    ASSERT_TRUE(close_active_document(*state, host));
  }
  // Cancel leaves the name and writes nothing.
  new_document_with({1, 2});
  host.path.reset();
  data_export(*state, host);
  EXPECT_EQ(state->document_name, "TEST_SIGNAL3.dat");
}

TEST_F(FileCommands, CommandsWithoutADocumentDoNothing) {
  // The command table's guard drops them before they ask anything.
  host.path = folder.file("x.dat");
  for (const int id : {cmd::Save, cmd::SaveAs, cmd::DataExport, cmd::SaveAsText, cmd::Close}) {
    run_command(*state, id, host);
  }
  EXPECT_TRUE(close_active_document(*state, host));
  EXPECT_TRUE(host.log.empty());
  EXPECT_EQ(folder.entries(), 0u);
}

TEST_F(FileCommands, TheNameBufferIsBounded) {
  const std::string long_path = folder.path().string() + "/" + std::string(300, 'n') + ".dat";
  host.path = long_path;
  file_open(*state, host);
  EXPECT_EQ(state->document_name, long_path);
  EXPECT_EQ(state->name_buffer, long_path.substr(0, kNameBufferLength));
}

}  // namespace
}  // namespace zrt
