#include "transfer/transmit.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QScreen>
#include <memory>

#include "dialogs/rs232c_dialog.h"
#include "dialogs/window_caption.h"
#include "serial_port.h"
#include "transfer/exchange.h"

namespace zrt::app {
namespace {

/// The exchange's window side: the modeless progress window, the one-event
/// pump of the sample stream and the final message box.
class QtExchangeUi : public ExchangeUi {
 public:
  explicit QtExchangeUi(QWidget* frame) : frame_(frame) {}

  void create_progress_window() override {
    window_ = std::make_unique<QDialog>(frame_);
    set_dialog_caption(window_.get(), QString(), CloseBox::None);
    window_->setObjectName(QStringLiteral("DLG_COM"));
    window_->setModal(false);
    window_->setFixedSize(335, 100);  // 197 x 62 dialog units
    auto* text = new QLabel(QString::fromUtf8(kProgressText.data(), static_cast<qsizetype>(kProgressText.size())),
                            window_.get());
    text->setAlignment(Qt::AlignCenter);
    text->setGeometry(10, 14, 315, 20);
    bar_ = new QProgressBar(window_.get());
    bar_->setObjectName(QStringLiteral("progress"));
    bar_->setTextVisible(false);
    bar_->setGeometry(20, 50, 295, 20);
    if (const QScreen* screen = window_->screen()) {
      window_->move(screen->geometry().center() - window_->rect().center());
    }
    window_->show();
  }
  void set_progress_range(int maximum) override {
    if (bar_ != nullptr) bar_->setRange(0, maximum);
  }
  void set_progress_position(int position) override {
    if (bar_ != nullptr) bar_->setValue(position);
  }
  void close_progress_window() override {
    bar_ = nullptr;
    window_.reset();
  }
  // One pass over the events waiting now, not a loop for a time budget: a
  // steady stream of events (a timer, mouse moves) must not slow every word.
  void pump_one_message() override { QCoreApplication::processEvents(QEventLoop::AllEvents); }
  void show_message(const std::string& text) override {
    QMessageBox box(QMessageBox::NoIcon,
                    QString::fromUtf8(kExchangeCaption.data(), static_cast<qsizetype>(kExchangeCaption.size())),
                    QString::fromStdString(text), QMessageBox::Ok, frame_);
    set_dialog_caption(&box, box.windowTitle());
    box.exec();
  }

 private:
  QWidget* frame_;
  std::unique_ptr<QDialog> window_;
  QProgressBar* bar_ = nullptr;
};

}  // namespace

std::unique_ptr<ExchangeUi> make_exchange_ui(QWidget* frame) { return std::make_unique<QtExchangeUi>(frame); }

void run_transmit(QWidget* frame, AppState& state) {
  const auto chosen = show_rs232c_dialog(frame, open_rs232c_dialog(state));
  if (!chosen) return;
  confirm_rs232c_dialog(state, chosen->port_selection, chosen->baud_selection, chosen->data_length_text);
  TermiosSerialLink link;
  RealClock clock;
  const std::unique_ptr<ExchangeUi> ui = make_exchange_ui(frame);
  run_exchange(state, link, clock, *ui);
}

}  // namespace zrt::app
