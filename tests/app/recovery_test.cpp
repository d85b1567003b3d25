// The editor's recovery records in-process: the recorder follows the
// document (and only it), the start-up dialog and message, and the record of
// an editor that still runs.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTreeWidget>
#include <QtTest>
#include <filesystem>
#include <memory>

#include "../support/temp_folder.h"
#include "document/document.h"
#include "document/scale_dialog.h"
#include "formats/file_commands.h"
#include "modal_answers.h"
#include "shell/recovery_recorder.h"
#include "shell/recovery_start.h"

namespace zrt::app {
namespace {

namespace fs = std::filesystem;
using namespace zrt::test;

std::vector<fs::path> records_in(const fs::path& folder) {
  std::vector<fs::path> found;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec))
    if (e.path().extension() == ".record") found.push_back(e.path());
  std::sort(found.begin(), found.end());
  return found;
}

std::unique_ptr<RecoveryContent> read_record(const fs::path& path) {
  std::string error;
  return decode_recovery_record(test::TempFolder::read(path.string()), error);
}

// How long a test waits for what the recorder does within a second: long
// enough for a loaded machine, where a flush to disk can take seconds.
constexpr int kEventually = 10000;

// Waits up to `ms` for `done`.
bool wait_for(const std::function<bool()>& done, int ms) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > ms) return false;
    QTest::qWait(10);
  }
  return true;
}

std::unique_ptr<AppState> unsaved_document(int length, const std::string& name) {
  auto state = std::make_unique<AppState>();
  reset_document(*state);
  state->document_open = true;
  state->document_name = name;
  state->doc.saved = false;
  state->doc.last_index = length - 1;
  for (int i = 0; i < length; ++i) state->doc.samples[i] = static_cast<SampleCode>(i % 2000);
  return state;
}

// Save's question answered Yes; nothing else is asked.
struct SaveYes final : QuietHost {
  bool ask_save_question(const std::string&) override { return true; }
  void report_write_failure(const std::string&, const std::string&) override { QFAIL("the save failed"); }
};

std::string record_bytes(const AppState& state, std::int64_t changed_ms) {
  auto content = std::make_unique<RecoveryContent>();
  take_recovery_content(state, *content);
  content->changed_ms = changed_ms;
  content->folder = fs::current_path().string();
  return encode_recovery_record(*content);
}

}  // namespace

class RecoveryTest : public QObject {
  Q_OBJECT
 private slots:
  // Within a second of each change, the record holds what the state shows;
  // it goes when the document is saved or closed, and at the end.
  void record_follows_the_document() {
    test::TempFolder tmp;
    const fs::path folder = tmp.path() / "zrt770";
    auto state = unsaved_document(3, "TEST_SIGNAL1.dat");
    std::string error;
    auto own = OwnRecord::create(folder.string(), error);
    QVERIFY2(own, error.c_str());
    {
      RecoveryRecorder recorder(*state, std::move(own), "/work");
      QElapsedTimer clock;
      clock.start();
      QVERIFY(wait_for([&] { return records_in(folder).size() == 1; }, kEventually));
      auto content = read_record(records_in(folder)[0]);
      QVERIFY(content);
      QCOMPARE(content->doc.last_index, 2);
      QCOMPARE(content->folder, std::string("/work"));

      state->doc.samples[1] = -2047;  // a drawing step
      state->doc.view.h_zoom_level = 3;
      QVERIFY(wait_for(
          [&] {
            auto c = read_record(records_in(folder).at(0));
            return c && c->doc.samples[1] == -2047 && c->doc.view.h_zoom_level == 3;
          },
          kEventually));

      state->doc.saved = true;
      QVERIFY2(wait_for([&] { return records_in(folder).empty(); }, kEventually), "a saved document keeps no record");
      state->doc.saved = false;
      state->doc.samples[2] = 7;
      QVERIFY(wait_for([&] { return records_in(folder).size() == 1; }, kEventually));
      state->document_open = false;
      QVERIFY2(wait_for([&] { return records_in(folder).empty(); }, kEventually), "a closed document keeps no record");
      state->document_open = true;
      state->doc.samples[2] = 8;
      QVERIFY(wait_for([&] { return records_in(folder).size() == 1; }, kEventually));
    }
    QVERIFY2(fs::is_empty(folder), "no record or lock after the normal end");
  }

  // SELECT SCALE leaves a saved document's flag at 1, but the new scale is
  // work the file does not hold yet: it is recorded until the next Save.
  void scale_change_of_a_saved_document_is_recorded() {
    test::TempFolder tmp;
    auto state = unsaved_document(5, tmp.file("scaled.dat"));
    std::string error;
    auto own = OwnRecord::create(tmp.file("records"), error);
    QVERIFY2(own, error.c_str());
    SaveYes host;
    file_save(*state, host);
    QVERIFY(state->doc.saved);
    RecoveryRecorder recorder(*state, std::move(own), tmp.path().string());
    recorder.write_now();
    QVERIFY2(records_in(tmp.file("records")).empty(), "a saved document keeps no record");

    state->default_sampling_frequency = 1000;
    apply_scale_to_document(*state);
    QVERIFY(state->doc.saved);
    QVERIFY(wait_for([&] { return records_in(tmp.file("records")).size() == 1; }, kEventually));
    QCOMPARE(read_record(records_in(tmp.file("records"))[0])->doc.sampling_frequency, 1000);

    file_save(*state, host);
    QVERIFY2(wait_for([&] { return records_in(tmp.file("records")).empty(); }, kEventually),
             "the record goes with the save that writes the new scale");
  }

  // A change every 10 ms until three records were written: never more than
  // one write a second, counted against the time the recorder really had
  // (a loaded machine delays writes, it never adds any), and the last
  // state on disk at the end.
  void writes_at_most_once_a_second() {
    test::TempFolder tmp;
    auto state = unsaved_document(1000, "TEST_SIGNAL1.dat");
    std::string error;
    auto own = OwnRecord::create(tmp.path().string(), error);
    QVERIFY2(own, error.c_str());
    QElapsedTimer clock;
    clock.start();
    RecoveryRecorder recorder(*state, std::move(own), "/work");
    int step = 0;
    QVERIFY(wait_for(
        [&] {
          state->doc.samples[0] = static_cast<SampleCode>(++step % 2000);
          return recorder.writes() >= 3;
        },
        3 * kEventually));
    const int writes = recorder.writes();
    // Every write was handed over at least a second after the one before,
    // the first at the earliest when the recorder started.
    const qint64 ms = clock.elapsed();
    QVERIFY2(writes <= 1 + (ms + 5) / 1000, qPrintable(QStringLiteral("%1 writes in %2 ms").arg(writes).arg(ms)));
    QVERIFY(wait_for([&] { return read_record(records_in(tmp.path()).at(0))->doc.samples[0] == step % 2000; }, kEventually));
  }

  // Empty, damaged, huge and unreadable records: named in one message,
  // nothing offered, every one kept.
  void unusable_records_are_named_and_kept() {
    test::TempFolder tmp;
    const std::string good = record_bytes(*unsaved_document(10, "a.dat"), 1);
    tmp.write("1-a.record", "");
    tmp.write("2-b.record", good.substr(0, good.size() - 5));
    tmp.write("3-c.record", std::string(kMaxRecordBytes + 10, '\0'));
    fs::create_directory(tmp.file("4-d.record"));
    QCOMPARE(::mkfifo(tmp.file("5-e.record").c_str(), 0600), 0);
    AbandonedRecords found = find_abandoned_records(tmp.path().string());
    QCOMPARE(found.usable.size(), std::size_t{0});
    QCOMPARE(found.unusable.size(), std::size_t{5});
    QString text;
    answer_message_box(QMessageBox::Ok, &text);
    QWidget parent;
    QVERIFY(!ask_about_records(&parent, found));
    const QString p = QString::fromStdString(tmp.path().string()) + QLatin1Char('/');
    QCOMPARE(text, QStringLiteral("The recovery record @1-a.record cannot be used: the record is empty.\n"
                                  "The recovery record @2-b.record cannot be used: the record is damaged (its length "
                                  "does not match).\n"
                                  "The recovery record @3-c.record cannot be used: the record is too large.\n"
                                  "The recovery record @4-d.record cannot be used: not a regular file.\n"
                                  "The recovery record @5-e.record cannot be used: not a regular file.\n"
                                  "They are kept.")
                       .replace(QLatin1Char('@'), p));
    found = {};
    QCOMPARE(records_in(tmp.path()).size(), std::size_t{5});
  }

  // The dialog lists each record newest first; Discard removes one, Keep
  // for later leaves the rest, Recover hands the chosen one over.
  void dialog_recovers_discards_and_keeps() {
    test::TempFolder tmp;
    tmp.write("1-old.record", record_bytes(*unsaved_document(10, "old.dat"), 1'000));
    tmp.write("2-new.record", record_bytes(*unsaved_document(20, "new.dat"), 2'000));
    tmp.write("3-mid.record", record_bytes(*unsaved_document(30, "mid.dat"), 1'500));
    QWidget parent;
    {
      AbandonedRecords found = find_abandoned_records(tmp.path().string());
      QStringList rows;
      when_modal([&](QWidget* w) {
        auto* list = w->findChild<QTreeWidget*>(QStringLiteral("RecoveryList"));
        for (int i = 0; list && i < list->topLevelItemCount(); ++i)
          rows << list->topLevelItem(i)->text(0) + QLatin1Char(' ') + list->topLevelItem(i)->text(2);
        click_button(w, QStringLiteral("Discard"));  // the newest, selected first
        click_button(w, QStringLiteral("Keep for later"));
      });
      QVERIFY(!ask_about_records(&parent, found));
      QCOMPARE(rows, QStringList({"new.dat 20 samples", "mid.dat 30 samples", "old.dat 10 samples"}));
    }
    QCOMPARE(records_in(tmp.path()).size(), std::size_t{2});
    AbandonedRecords found = find_abandoned_records(tmp.path().string());
    when_modal([&](QWidget* w) {
      auto* list = w->findChild<QTreeWidget*>(QStringLiteral("RecoveryList"));
      list->setCurrentItem(list->topLevelItem(1));
      click_button(w, QStringLiteral("Recover"));
    });
    auto chosen = ask_about_records(&parent, found);
    QVERIFY(chosen);
    QCOMPARE(chosen->content->document_name, std::string("old.dat"));
    QVERIFY2(find_abandoned_records(tmp.path().string()).empty(), "records in the dialog's hands are nobody else's");

    auto state = std::make_unique<AppState>();
    restore_recovery_content(*chosen->content, fs::current_path().string(), *state);
    QVERIFY(state->document_open);
    QVERIFY(!state->doc.saved);
    QCOMPARE(state->document_name, std::string("old.dat"));
    QCOMPARE(state->doc.length(), 10);
  }

  // Two editors: the record of one that runs is never offered to the other.
  void running_editors_record_is_not_offered() {
    test::TempFolder tmp;
    const std::string folder = tmp.path().string();
    int ready[2], finish[2];
    QCOMPARE(::pipe(ready), 0);
    QCOMPARE(::pipe(finish), 0);
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
      std::string error;
      auto own = OwnRecord::create(folder, error);
      const std::string bytes = record_bytes(*unsaved_document(5, "other.dat"), 5);
      char c = 'r';
      if (!own || !own->write(bytes, error) || ::write(ready[1], &c, 1) != 1 || ::read(finish[0], &c, 1) != 1) _exit(1);
      _exit(0);
    }
    char c = 0;
    QCOMPARE(::read(ready[0], &c, 1), ssize_t{1});
    AbandonedRecords while_running = find_abandoned_records(folder);
    QVERIFY(while_running.empty());
    QCOMPARE(::write(finish[1], &c, 1), ssize_t{1});
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QCOMPARE(WEXITSTATUS(status), 0);
    AbandonedRecords after = find_abandoned_records(folder);
    QCOMPARE(after.usable.size(), std::size_t{1});
    QCOMPARE(after.usable[0].content->document_name, std::string("other.dat"));
  }
};

}  // namespace zrt::app

QTEST_MAIN(zrt::app::RecoveryTest)
#include "recovery_test.moc"
