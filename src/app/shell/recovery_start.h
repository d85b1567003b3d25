#pragma once
// Start-up with recovery records of editors that no longer run: the one
// dialog that offers each (Recover, Discard, Keep for later), the message
// for records that cannot be used, and --recover's newest record.
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "recovery/recovery_record.h"
#include "recovery_store.h"

class QWidget;

namespace zrt::app {

struct UsableRecord {
  ClaimedRecord claim;
  std::unique_ptr<RecoveryContent> content;
};

struct UnusableRecord {
  ClaimedRecord claim;
  std::string reason;
};

struct AbandonedRecords {
  std::vector<UsableRecord> usable;  // newest change first
  std::vector<UnusableRecord> unusable;
  bool empty() const { return usable.empty() && unusable.empty(); }
};

/// Claims and reads every record in `folder` whose editor no longer runs.
AbandonedRecords find_abandoned_records(const std::string& folder);

/// "The recovery record PATH cannot be used: REASON." for each, one line
/// apiece, and that they are kept.
QString unusable_records_text(const std::vector<UnusableRecord>& unusable);

/// Says which records cannot be used (they stay), then shows the recovery
/// dialog when some can be: the chosen record (still claimed), or null when
/// the user kept or discarded them all.
std::unique_ptr<UsableRecord> ask_about_records(QWidget* parent, AbandonedRecords& found);

}  // namespace zrt::app
