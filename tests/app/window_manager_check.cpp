// The dialogs' captions and window-manager hints as a real window manager
// sees them: run on the xcb platform under Xvfb with openbox (by
// window_manager_test.sh); every property is read back with xprop.
#include <QDialog>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>
#include <functional>
#include <memory>

#include "dialogs/about_dialog.h"
#include "dialogs/editing_dialogs.h"
#include "dialogs/rs232c_dialog.h"
#include "dialogs/scale_dialog.h"
#include "dialogs/wave_dialog.h"
#include "modal_answers.h"
#include "return_key_check.h"
#include "transfer/transmit.h"

using namespace zrt;

namespace {

QString xprop(QWidget* window, const char* property) {
  QProcess p;
  p.start(QStringLiteral("xprop"),
          {QStringLiteral("-id"), QString::number(window->winId()), QString::fromLatin1(property)});
  p.waitForFinished(5000);
  return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

// The window manager has taken the window when it lists its allowed actions.
bool wait_until_managed(QWidget* window) {
  return QTest::qWaitFor(
      [&] { return xprop(window, "_NET_WM_ALLOWED_ACTIONS").contains(QLatin1String("_NET_WM_ACTION")); }, 10000);
}

struct Expected {
  const char* caption;
  bool close;
  bool fixed_size;
};

// Checks the caption, the Motif functions, openbox's allowed actions and the
// size hints of the managed `window`.
void check_window(QWidget* window, const Expected& e) {
  QVERIFY2(wait_until_managed(window), "the window manager never took the window");
  // xprop shows an empty text as nothing after the "=".
  const QString name = xprop(window, "_NET_WM_NAME");
  const QRegularExpressionMatch caption =
      QRegularExpression(QStringLiteral("^_NET_WM_NAME\\(UTF8_STRING\\) =(?: \"(.*)\")?$")).match(name);
  QVERIFY2(caption.hasMatch(), qPrintable(name));
  QCOMPARE(caption.captured(1), QString::fromUtf8(e.caption));

  const QString motif = xprop(window, "_MOTIF_WM_HINTS");
  const QRegularExpressionMatch m =
      QRegularExpression(QStringLiteral("= (0x[0-9a-f]+), (0x[0-9a-f]+), (0x[0-9a-f]+)")).match(motif);
  QVERIFY2(m.hasMatch(), qPrintable(motif));
  const uint flags = m.captured(1).toUInt(nullptr, 16);
  const uint functions = m.captured(2).toUInt(nullptr, 16);
  const uint decorations = m.captured(3).toUInt(nullptr, 16);
  QVERIFY2((flags & 3u) == 3u, "functions and decorations are not both restricted");
  QVERIFY2((functions & (1u | 8u | 16u)) == 0, qPrintable(motif));     // all, minimise, maximise
  QVERIFY2((decorations & (1u | 32u | 64u)) == 0, qPrintable(motif));  // all, minimise and maximise boxes
  QCOMPARE(bool(functions & 32u), e.close);

  // openbox offers minimising of every window whatever the hints; maximising
  // it takes from the hints and the size limits.
  const QString actions = xprop(window, "_NET_WM_ALLOWED_ACTIONS");
  QVERIFY2(!actions.contains(QLatin1String("MAXIMIZE")), qPrintable(actions));
  if (e.fixed_size) {
    QVERIFY2(!actions.contains(QLatin1String("_NET_WM_ACTION_RESIZE")), qPrintable(actions));
    const QString hints = xprop(window, "WM_NORMAL_HINTS");
    const auto size = [&](const char* which) {
      return QRegularExpression(QStringLiteral("%1 size: (\\d+ by \\d+)").arg(QLatin1String(which)))
          .match(hints)
          .captured(1);
    };
    QVERIFY2(!size("minimum").isEmpty() && size("minimum") == size("maximum"), qPrintable(hints));
  }
}

}  // namespace

class WindowManagerCheck : public QObject {
  Q_OBJECT
  std::unique_ptr<AppState> state_;
  std::unique_ptr<QWidget> frame_;

  // Runs `open` (which shows a modal dialog and waits for it), checks the
  // dialog and closes it.
  void check_modal(const std::function<void()>& open, const Expected& e) {
    bool checked = false;
    test::when_modal([&](QWidget* w) {
      check_window(w, e);
      checked = true;
      if (auto* box = qobject_cast<QMessageBox*>(w)) box->done(0);
      if (auto* dialog = qobject_cast<QDialog*>(w)) dialog->reject();
    });
    open();
    QVERIFY(checked);
  }

 private slots:
  // A window mapped while openbox is still starting may stay unmanaged:
  // map a first one again until it is taken.
  void initTestCase() {
    QWidget probe;
    bool managed = false;
    for (int attempt = 0; attempt < 20 && !managed; ++attempt) {
      probe.show();
      managed = QTest::qWaitFor([&] { return !xprop(&probe, "WM_STATE").contains(QLatin1String("not found")); }, 1000);
      probe.hide();
    }
    QVERIFY2(managed, "openbox never managed a window");
  }
  void init() {
    state_ = std::make_unique<AppState>();
    state_->document_open = true;
    frame_ = std::make_unique<QWidget>();
    frame_->resize(800, 600);
    frame_->show();
    QVERIFY(wait_until_managed(frame_.get()));
  }
  void cleanup() {
    test::expect_no_waiting_answers();
    frame_.reset();
  }

  void set_start_point_box_has_an_empty_caption() {
    check_modal([&] { app::show_set_start_point(frame_.get()); }, {"", true, true});
  }
  void progress_window_has_no_caption_and_no_close() {
    const std::unique_ptr<ExchangeUi> ui = app::make_exchange_ui(frame_.get());
    ui->create_progress_window();
    QWidget* window = frame_->findChild<QDialog*>(QStringLiteral("DLG_COM"));
    QVERIFY(window != nullptr);
    check_window(window, {"", false, true});
    ui->close_progress_window();
  }
  void transmission_message_box() {
    const std::unique_ptr<ExchangeUi> ui = app::make_exchange_ui(frame_.get());
    check_modal([&] { ui->show_message("    End Transmit [OK ]   "); }, {"RS-232C", true, true});
  }
  void select_scale() {
    check_modal([&] { app::show_scale_dialog(frame_.get(), scale_dialog_opening_texts(*state_)); },
                {"SELECT SCALE", true, true});
  }
  void about_box() {
    check_modal([&] { app::show_about_dialog(frame_.get()); }, {"Version", true, true});
  }
  void standard_waveform() {
    check_modal([&] { app::show_wave_dialog(frame_.get(), *state_); }, {"STANDARD WAVEFORM", true, true});
  }
  void resize_dialog() {
    check_modal([&] { app::show_resize_dialog(frame_.get()); }, {"Resize Data", true, true});
  }
  void rs232c() {
    check_modal([&] { app::show_rs232c_dialog(frame_.get(), open_rs232c_dialog(*state_)); }, {"RS-232C", true, true});
  }
  // Under GNOME's theme (window_manager_test.sh runs the check a second time
  // with it) Return opens a closed list; in the dialogs it confirms all the same.
  void return_confirms_from_a_list() {
    if (qEnvironmentVariable("XDG_CURRENT_DESKTOP").contains(QLatin1String("GNOME"))) {
      test::check_return_in_dialogs(frame_.get());
    } else {
      AppState state;
      state.document_open = true;
      test::check_return_confirms("", [&] { return app::show_wave_dialog(frame_.get(), state).has_value(); });
    }
  }
};

QTEST_MAIN(WindowManagerCheck)
#include "window_manager_check.moc"
