#include "shell/recovery_recorder.h"

#include <QTimer>
#include <chrono>
#include <cstdio>

namespace zrt::app {
namespace {

constexpr int kLookIntervalMs = 100;

std::int64_t wall_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t steady_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

RecoveryRecorder::RecoveryRecorder(const AppState& state, std::unique_ptr<OwnRecord> record, std::string working_folder,
                                   std::int64_t write_interval_ms, QObject* parent)
    : QObject(parent),
      state_(state),
      record_(std::move(record)),
      working_folder_(std::move(working_folder)),
      write_interval_ms_(write_interval_ms),
      last_(std::make_unique<RecoveryContent>()),
      worker_([this] { run_worker(); }) {
  timer_ = new QTimer(this);
  timer_->setInterval(kLookIntervalMs);
  connect(timer_, &QTimer::timeout, this, &RecoveryRecorder::tick);
  timer_->start();
}

RecoveryRecorder::~RecoveryRecorder() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    pending_.reset();
  }
  wake_.notify_one();
  worker_.join();
  record_.reset();  // removes the record and its lock
}

void RecoveryRecorder::tick() {
  if (!state_.document_open || (state_.doc.saved && !state_.doc.scale_changed)) {
    changed_ = false;
    if (!recorded_) return;
    recorded_ = false;
    {
      std::lock_guard lock(mutex_);
      pending_ = std::make_unique<Job>();
    }
    wake_.notify_one();
    return;
  }
  if (!recorded_ || differs_from_content(state_, *last_)) {
    if (!recorded_) take_recovery_content(state_, *last_);
    changed_ = true;
    changed_ms_ = wall_ms();
    recorded_ = true;
  }
  if (changed_ && steady_ms() - handed_ms_ >= write_interval_ms_) hand_over();
}

void RecoveryRecorder::hand_over() {
  take_recovery_content(state_, *last_);
  last_->changed_ms = changed_ms_;
  last_->folder = working_folder_;
  auto job = std::make_unique<Job>();
  job->content = std::make_unique<RecoveryContent>(*last_);
  changed_ = false;
  handed_ms_ = steady_ms();
  {
    std::lock_guard lock(mutex_);
    pending_ = std::move(job);  // a newer state replaces one not yet written
  }
  wake_.notify_one();
}

void RecoveryRecorder::write_now() {
  recorded_ = false;
  tick();
  if (changed_) hand_over();
  wait_idle();
}

void RecoveryRecorder::wait_idle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return !pending_ && !busy_; });
}

void RecoveryRecorder::run_worker() {
  std::string told;  // the failure last told, so that a full disk is not told every second
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || pending_; });
    if (stop_) break;
    std::unique_ptr<Job> job = std::move(pending_);
    busy_ = true;
    lock.unlock();
    if (job->content) {
      std::string error;
      // No dialog in the middle of work: the next change tries again.
      if (record_->write(encode_recovery_record(*job->content), error)) {
        ++writes_;
      } else if (error != told) {
        std::fprintf(stderr, "zrt770-editor: %s: %s\n", record_->path().c_str(), error.c_str());
        told = error;
      }
    } else {
      record_->remove();
    }
    lock.lock();
    busy_ = false;
    idle_.notify_all();
  }
  busy_ = false;
  idle_.notify_all();
}

}  // namespace zrt::app
