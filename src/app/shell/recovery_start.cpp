#include "shell/recovery_start.h"

#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "dialogs/window_caption.h"
#include "shell/frame_window.h"

namespace zrt::app {
namespace {

QString change_time_text(std::int64_t changed_ms) {
  return QDateTime::fromMSecsSinceEpoch(changed_ms).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

QString length_text(const Document& doc) { return QString::number(doc.length()) + QStringLiteral(" samples"); }

// The dialog's rows and buttons; Recover takes the selected row.
class RecoveryDialog : public QDialog {
 public:
  RecoveryDialog(QWidget* parent, std::vector<UsableRecord>& records) : QDialog(parent), records_(records) {
    setObjectName(QStringLiteral("RecoveryDialog"));
    setWindowTitle(FrameWindow::title());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Unsaved work of an editor that ended without saving:")));
    list_ = new QTreeWidget;
    list_->setObjectName(QStringLiteral("RecoveryList"));
    list_->setRootIsDecorated(false);
    list_->setHeaderLabels({QStringLiteral("Document"), QStringLiteral("Last change"), QStringLiteral("Length")});
    for (const UsableRecord& r : records_) {
      list_->addTopLevelItem(
          new QTreeWidgetItem({QString::fromStdString(r.content->document_name),
                               change_time_text(r.content->changed_ms), length_text(r.content->doc)}));
    }
    list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    list_->setCurrentItem(list_->topLevelItem(0));
    layout->addWidget(list_);
    auto* buttons = new QDialogButtonBox;
    QPushButton* recover = buttons->addButton(QStringLiteral("Recover"), QDialogButtonBox::AcceptRole);
    QPushButton* discard = buttons->addButton(QStringLiteral("Discard"), QDialogButtonBox::DestructiveRole);
    QPushButton* keep = buttons->addButton(QStringLiteral("Keep for later"), QDialogButtonBox::RejectRole);
    recover->setDefault(true);
    connect(recover, &QPushButton::clicked, this, [this] {
      chosen_ = list_->currentIndex().row();
      if (chosen_ >= 0) accept();
    });
    connect(discard, &QPushButton::clicked, this, &RecoveryDialog::discard_current);
    connect(keep, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);
    set_dialog_caption(this, FrameWindow::title());
  }
  int chosen() const { return chosen_; }

 private:
  void discard_current() {
    const int row = list_->currentIndex().row();
    if (row < 0) return;
    records_[static_cast<std::size_t>(row)].claim.discard();
    records_.erase(records_.begin() + row);
    delete list_->takeTopLevelItem(row);
    if (records_.empty()) reject();
  }

  std::vector<UsableRecord>& records_;
  QTreeWidget* list_ = nullptr;
  int chosen_ = -1;
};

}  // namespace

AbandonedRecords find_abandoned_records(const std::string& folder) {
  AbandonedRecords found;
  for (ClaimedRecord& claim : claim_abandoned_records(folder)) {
    std::string bytes, reason;
    std::unique_ptr<RecoveryContent> content;
    if (claim.read(bytes, kMaxRecordBytes, reason)) content = decode_recovery_record(bytes, reason);
    if (content) {
      found.usable.push_back({std::move(claim), std::move(content)});
    } else {
      found.unusable.push_back({std::move(claim), reason});
    }
  }
  std::stable_sort(found.usable.begin(), found.usable.end(), [](const UsableRecord& a, const UsableRecord& b) {
    return a.content->changed_ms > b.content->changed_ms;
  });
  return found;
}

QString unusable_records_text(const std::vector<UnusableRecord>& unusable) {
  QStringList lines;
  for (const UnusableRecord& r : unusable) {
    lines << QStringLiteral("The recovery record %1 cannot be used: %2.")
                 .arg(QString::fromStdString(r.claim.path()), QString::fromStdString(r.reason));
  }
  lines << (unusable.size() == 1 ? QStringLiteral("It is kept.") : QStringLiteral("They are kept."));
  return lines.join(QLatin1Char('\n'));
}

std::unique_ptr<UsableRecord> ask_about_records(QWidget* parent, AbandonedRecords& found) {
  if (!found.unusable.empty()) {
    QMessageBox box(QMessageBox::Warning, FrameWindow::title(), unusable_records_text(found.unusable), QMessageBox::Ok,
                    parent);
    box.setObjectName(QStringLiteral("UnusableRecords"));
    set_dialog_caption(&box, box.windowTitle());
    box.exec();
  }
  if (found.usable.empty()) return nullptr;
  RecoveryDialog dialog(parent, found.usable);
  if (dialog.exec() != QDialog::Accepted || dialog.chosen() < 0) return nullptr;
  auto chosen = std::make_unique<UsableRecord>(std::move(found.usable[static_cast<std::size_t>(dialog.chosen())]));
  found.usable.erase(found.usable.begin() + dialog.chosen());
  return chosen;
}

}  // namespace zrt::app
