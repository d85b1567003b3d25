#pragma once
// Keeps this editor's recovery record up to date: a timer looks at the
// document ten times a second; a change is written at most once a second,
// by a worker thread that encodes, writes and flushes, so the event loop
// only copies the document (and never on the paint or mouse path).
#include <QObject>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "document/app_state.h"
#include "recovery/recovery_record.h"
#include "recovery_store.h"

class QTimer;

namespace zrt::app {

class RecoveryRecorder : public QObject {
  Q_OBJECT
 public:
  /// `write_interval_ms`: the least time between two writes (one second;
  /// the benchmark sets 0).
  RecoveryRecorder(const AppState& state, std::unique_ptr<OwnRecord> record, std::string working_folder,
                   std::int64_t write_interval_ms = 1000, QObject* parent = nullptr);
  /// Waits for the write under way, then removes the record (normal exit).
  ~RecoveryRecorder() override;

  /// One look at the document: a change is handed to the worker when the
  /// last write began a second ago or more; the record of a closed
  /// document, or of a saved one whose scale its file holds, is removed.
  void tick();
  /// Hands the document to the worker now and waits until it is on disk.
  void write_now();
  /// Waits until the worker has nothing left to do.
  void wait_idle();
  /// How many records the worker has written so far.
  int writes() const { return writes_.load(); }

 private:
  struct Job {
    std::unique_ptr<RecoveryContent> content;  // null: remove the record
  };
  void hand_over();
  void run_worker();

  const AppState& state_;
  std::unique_ptr<OwnRecord> record_;
  std::string working_folder_;
  std::int64_t write_interval_ms_;
  QTimer* timer_ = nullptr;
  std::unique_ptr<RecoveryContent> last_;  // what was last handed over
  bool recorded_ = false;                  // a record is on disk or on its way
  bool changed_ = false;                   // a change not yet handed over
  std::int64_t changed_ms_ = 0;
  std::int64_t handed_ms_ = 0;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::unique_ptr<Job> pending_;
  bool busy_ = false;
  bool stop_ = false;
  std::atomic<int> writes_{0};
  std::thread worker_;
};

}  // namespace zrt::app
