#pragma once
// The folder of recovery records and their locks. Each running editor owns
// one record, ID.record, and holds an exclusive lock on ID.lock beside it
// for as long as it runs: a free lock means that no running editor owns the
// record, also after a power cut has handed its process id to another
// program. Records are written through the one safe-saving path and then
// flushed to the disk.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zrt {

/// $XDG_STATE_HOME/zrt770, else $HOME/.local/state/zrt770; empty when
/// neither is set (or XDG_STATE_HOME is not absolute and HOME is unset).
std::string recovery_folder(const char* xdg_state_home, const char* home);

/// The record of this editor. Nothing is on disk until the first write; the
/// lock is taken at once.
class OwnRecord {
 public:
  /// Creates the folder (private to the user) and takes a fresh lock;
  /// nullptr with `error` when the folder cannot be made or locked.
  static std::unique_ptr<OwnRecord> create(const std::string& folder, std::string& error);
  ~OwnRecord();  // removes the record and its lock (the normal exit)
  OwnRecord(const OwnRecord&) = delete;
  OwnRecord& operator=(const OwnRecord&) = delete;

  /// Replaces the record by `bytes` as a whole and flushes it and the
  /// folder to the disk; false with the system's reason.
  bool write(std::string_view bytes, std::string& error);
  /// Removes the record (the document was saved or closed); the lock stays.
  void remove();
  const std::string& path() const { return record_path_; }

 private:
  OwnRecord(std::string folder, const std::string& id, int lock_fd);
  std::string folder_;
  std::string record_path_;
  std::string lock_path_;
  int lock_fd_;
};

/// A record whose editor no longer runs, locked by this editor while the
/// object lives, so that no other editor takes it meanwhile.
class ClaimedRecord {
 public:
  ClaimedRecord(std::string record_path, std::string lock_path, int lock_fd);
  ClaimedRecord(ClaimedRecord&& other) noexcept;
  ClaimedRecord& operator=(ClaimedRecord&& other) noexcept;
  ClaimedRecord(const ClaimedRecord&) = delete;
  ClaimedRecord& operator=(const ClaimedRecord&) = delete;
  ~ClaimedRecord();  // releases the lock; the record stays for later

  /// The record's bytes, at most `max_bytes` + 1 (so that a larger file is
  /// seen as such); false with the reason when it cannot be read.
  bool read(std::string& bytes, std::size_t max_bytes, std::string& error) const;
  /// Removes the record and its lock file.
  void discard();
  const std::string& path() const { return record_path_; }

 private:
  void release();
  std::string record_path_;
  std::string lock_path_;
  int lock_fd_ = -1;
};

/// Locks every record in `folder` whose editor no longer runs, oldest name
/// first; records of running editors (this one included) are left alone.
/// Temporaries and lock files that a killed editor left without a record
/// are removed on the way.
std::vector<ClaimedRecord> claim_abandoned_records(const std::string& folder);

}  // namespace zrt
