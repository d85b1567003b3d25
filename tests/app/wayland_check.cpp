// The editor's windows on a Wayland compositor (weston, nested in Xvfb; run
// by wayland_test.sh): what the user reaches with the pointer and the
// keyboard, driven by xdotool and seen in screenshots of the X display, and
// the titles sent, read from libwayland's protocol log (WAYLAND_DEBUG).
// ZRT_WAYLAND_KEEP=FOLDER keeps the pictures of a window that was not found.
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QWindow>
#include <QtTest>
#include <functional>
#include <memory>
#include <optional>

#include "dialogs/editing_dialogs.h"
#include "dialogs/rs232c_dialog.h"
#include "dialogs/scale_dialog.h"
#include "document/command_ids.h"
#include "modal_answers.h"
#include "return_key_check.h"
#include "shell/frame_window.h"
#include "transfer/transmit.h"

using namespace zrt;

namespace {

// Runs an X tool on the display the compositor draws into while the event
// loop goes on (the windows keep answering the compositor).
bool run_tool(const QString& program, const QStringList& arguments) {
  QProcess p;
  p.start(program, arguments);
  if (!p.waitForStarted(5000)) return false;
  if (!QTest::qWaitFor([&] { return p.state() == QProcess::NotRunning; }, 15000)) {
    p.kill();
    p.waitForFinished();
    return false;
  }
  return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The X display's picture, with the pointer moved first to the corner of
// the compositor's output, off the windows (the compositor draws it over
// them; off its output, it would take the keyboard away).
QImage screenshot() {
  run_tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("896"), QStringLiteral("646"),
                                       QStringLiteral("mousemove"), QStringLiteral("898"), QStringLiteral("648"),
                                       QStringLiteral("sleep"), QStringLiteral("0.05")});
  const QString path = QDir::temp().filePath(QStringLiteral("zrt770-wayland-%1.png").arg(QCoreApplication::applicationPid()));
  if (!run_tool(QStringLiteral("scrot"), {QStringLiteral("-o"), path})) return {};
  QImage image(path);
  QFile::remove(path);
  return image.convertToFormat(QImage::Format_RGB32);
}

// The row of `picture` with the most changes of colour among its first `rows`.
int busiest_row(const QImage& picture, int rows) {
  int best = 0;
  int best_changes = -1;
  for (int y = 0; y < std::min(rows, picture.height()); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    int changes = 0;
    for (int x = 1; x < picture.width(); ++x) changes += (line[x] & 0xffffff) != (line[x - 1] & 0xffffff);
    if (changes > best_changes) {
      best = y;
      best_changes = changes;
    }
  }
  return best;
}

// A few pixels may differ: a text cursor blinks between the two pictures.
bool row_matches(const QImage& screen, int sx, int sy, const QImage& picture, int py) {
  const auto* a = reinterpret_cast<const QRgb*>(screen.constScanLine(sy)) + sx;
  const auto* b = reinterpret_cast<const QRgb*>(picture.constScanLine(py));
  int differing = 0;
  for (int x = 0; x < picture.width(); ++x)
    if ((a[x] & 0xffffff) != (b[x] & 0xffffff) && ++differing > 3) return false;
  return true;
}

// Where the client area of `window` is on the X display: its own rendering
// (the busiest row of its top part, and a second row) found in a
// screenshot. Taken again on each attempt: the window may just have been
// activated (its focus frame changes colour).
std::optional<QPoint> find_on_screen(QWidget* window) {
  QImage picture;
  for (int attempt = 0; attempt < 20; ++attempt) {
    QTest::qWait(100);
    picture = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (picture.isNull() || picture.width() < 4) return std::nullopt;
    const int row = busiest_row(picture, 40);
    const int check_row =
        std::min(row + 3 + busiest_row(picture.copy(0, row + 3, picture.width(), 40), 40), picture.height() - 1);
    const QImage screen = screenshot();
    for (int y = row; y + picture.height() - row <= screen.height(); ++y)
      for (int x = 0; x + picture.width() <= screen.width(); ++x)
        if (row_matches(screen, x, y, picture, row) && row_matches(screen, x, y - row + check_row, picture, check_row))
          return QPoint(x, y - row);
  }
  if (const QString keep = qEnvironmentVariable("ZRT_WAYLAND_KEEP"); !keep.isEmpty()) {
    picture.save(keep + QStringLiteral("/missing-window.png"));
    screenshot().save(keep + QStringLiteral("/missing-screen.png"));
  }
  return std::nullopt;
}

bool press_key(const char* key) { return run_tool(QStringLiteral("xdotool"), {QStringLiteral("key"), QString::fromLatin1(key)}); }

bool click_at(QPoint p) {
  return run_tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()),
                                              QStringLiteral("click"), QStringLiteral("1")});
}

// Clicks along the middle of the title bar of `window` (whose client area
// is at `origin`), from end to end but for the close box: Qt's own title
// bar above the client area when it has one, else the window's caption bar.
bool click_along_title_bar(QWidget* window, QPoint origin) {
  const QMargins frame = window->windowHandle()->frameMargins();
  int y = 0;
  int left = origin.x() - frame.left();
  int right = origin.x() + window->width() + frame.right() - 32;  // Qt puts its close box at the right end
  if (frame.top() > 0) {
    y = origin.y() - frame.top() / 2;
  } else if (const QWidget* bar = window->findChild<QWidget*>(QStringLiteral("caption_bar"))) {
    y = origin.y() + bar->height() / 2;
    right = origin.x() + window->width() - 2;
    if (const QWidget* close = bar->findChild<QWidget*>(QStringLiteral("close_box"))) right = origin.x() + close->x() - 4;
  } else {
    return false;
  }
  // From the right: a press on a title starts a move, after which Qt's
  // title bar takes no further click.
  QStringList steps;
  for (int x = right - 2; x > left; x -= 9)
    steps << QStringLiteral("mousemove") << QString::number(x) << QString::number(y) << QStringLiteral("sleep")
          << QStringLiteral("0.03") << QStringLiteral("click") << QStringLiteral("1") << QStringLiteral("sleep")
          << QStringLiteral("0.03");
  return run_tool(QStringLiteral("xdotool"), steps);
}

// What the program asked of the compositor since the protocol log had
// `from` bytes: each match of `request`'s first group.
QStringList requests_since(qint64 from, const QString& request) {
  QFile log(qEnvironmentVariable("ZRT_WAYLAND_LOG"));
  if (!log.open(QIODevice::ReadOnly)) return {QStringLiteral("<no protocol log: %1>").arg(log.errorString())};
  log.seek(from);
  const QString text = QString::fromUtf8(log.readAll());
  QStringList found;
  for (auto it = QRegularExpression(request).globalMatch(text); it.hasNext();) found << it.next().captured(1);
  return found;
}

// The titles sent (xdg_toplevel.set_title).
QStringList titles_sent_since(qint64 from) {
  return requests_since(from, QStringLiteral("xdg_toplevel@\\d+\\.set_title\\(\"([^\"]*)\"\\)"));
}

// Requests to minimise or maximise a window (Qt's own title bar sends them
// for its boxes; xdg-shell never says when a window comes back).
QStringList state_requests_since(qint64 from) {
  return requests_since(from, QStringLiteral("xdg_toplevel@\\d+\\.((?:un)?set_(?:minimized|maximized))"));
}

qint64 log_size() { return QFileInfo(qEnvironmentVariable("ZRT_WAYLAND_LOG")).size(); }

}  // namespace

class WaylandCheck : public QObject {
  Q_OBJECT
  std::unique_ptr<AppState> state_;
  std::unique_ptr<app::FrameWindow> frame_;

  // Shows a modal window by `open`, clicks all along its title bar, then
  // checks that it is still on the screen and takes Escape, and that the
  // frame then takes the keyboard again (Ctrl+N opens SELECT SCALE).
  // `caption` is the title it must send.
  void check_modal_kept(const std::function<void()>& open, const QString& caption) {
    QString problem;
    const qint64 log_from = log_size();
    test::when_modal([&](QWidget* w) {
      const std::optional<QPoint> origin = find_on_screen(w);
      if (!w->windowHandle()->frameMargins().isNull()) {
        // Its minimise box sends the window away for good (under xdotool its
        // boxes do not take every click, hence this check as well).
        problem = QStringLiteral("'%1' has Qt's own title bar").arg(caption);
      } else if (!origin) {
        problem = QStringLiteral("'%1' never appeared on the screen").arg(caption);
      } else if (!click_along_title_bar(w, *origin)) {
        problem = QStringLiteral("could not click along the title bar of '%1'").arg(caption);
      } else if (!find_on_screen(w)) {
        problem = QStringLiteral("'%1' went off the screen after clicks on its title bar").arg(caption);
      } else if (!press_key("Escape") || !QTest::qWaitFor([&] { return !w->isVisible(); }, 5000)) {
        problem = QStringLiteral("'%1' no longer takes the keyboard after clicks on its title bar").arg(caption);
      }
      if (w->isVisible()) {
        if (auto* dialog = qobject_cast<QDialog*>(w)) dialog->reject();
      }
    });
    open();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    const QStringList states = state_requests_since(log_from);
    QVERIFY2(states.isEmpty(), qPrintable(QStringLiteral("the clicks asked: ") + states.join(QLatin1Char(' '))));
    const QStringList titles = titles_sent_since(log_from);
    QVERIFY2(!titles.isEmpty(), "no title was sent");
    for (const QString& title : titles) QCOMPARE(title, caption);
    check_frame_takes_keys();
  }

  void check_frame_takes_keys() {
    bool asked = false;
    test::when_modal([&](QWidget* w) {
      asked = w->windowTitle() == QLatin1String("SELECT SCALE");
      static_cast<QDialog*>(w)->reject();
    });
    const std::optional<QPoint> origin = find_on_screen(frame_.get());
    QVERIFY2(origin, "the frame is not on the screen");
    QVERIFY(click_at(*origin + QPoint(frame_->width() / 2, frame_->height() / 2)));
    QVERIFY(press_key("ctrl+n"));
    QVERIFY2(QTest::qWaitFor([&] { return asked; }, 10000), "the frame did not take Ctrl+N");
  }

 private slots:
  void initTestCase() {
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
    state_ = std::make_unique<AppState>();
    frame_ = std::make_unique<app::FrameWindow>(*state_, QDir::temp().filePath(QStringLiteral("zrt770-wayland.ini")));
    frame_->show();
    QVERIFY(QTest::qWaitForWindowExposed(frame_.get()));
  }
  void cleanupTestCase() { frame_.reset(); }

  void frame_fits_the_screen() {
    // The compositor's output is smaller than the frame's usual 1024 x 768.
    const QRect available = frame_->screen()->availableGeometry();
    QVERIFY2(available.width() < 1024 + 20 && available.height() < 768 + 40, "the output is not small");
    const QMargins margins = frame_->windowHandle()->frameMargins();
    const QSize outer = frame_->size().grownBy(margins);
    QVERIFY2(outer.width() <= available.width() && outer.height() <= available.height(),
             qPrintable(QStringLiteral("%1 x %2 in %3 x %4").arg(outer.width()).arg(outer.height()).arg(available.width()).arg(available.height())));
    const std::optional<QPoint> origin = find_on_screen(frame_.get());
    QVERIFY2(origin, "the frame is not on the screen");
    QVERIFY2(origin->y() - margins.top() >= 0 && origin->y() + frame_->height() <= available.height(),
             qPrintable(QStringLiteral("the frame's client area spans rows %1 to %2").arg(origin->y()).arg(origin->y() + frame_->height())));
  }

  void select_scale_is_kept() {
    check_modal_kept([&] { app::show_scale_dialog(frame_.get(), scale_dialog_opening_texts(*state_)); },
                     QStringLiteral("SELECT SCALE"));
  }
  void standard_waveform_is_kept() {
    AppState state;
    state.document_open = true;
    check_modal_kept([&] { app::show_wave_dialog(frame_.get(), state); }, QStringLiteral("STANDARD WAVEFORM"));
  }
  void set_start_point_is_kept_and_untitled() {
    // An empty caption goes out as one blank, never as the program's name.
    check_modal_kept([&] { app::show_set_start_point(frame_.get()); }, QStringLiteral(" "));
  }
  void exit_question_is_kept() {
    check_modal_kept([&] { frame_->on_command(cmd::Exit); }, app::FrameWindow::title());
    QVERIFY(frame_->isVisible());
  }
  void rs232c_is_kept() {
    check_modal_kept([&] { app::show_rs232c_dialog(frame_.get(), open_rs232c_dialog(*state_)); }, QStringLiteral("RS-232C"));
  }

  void progress_window_stays_through_a_close_request() {
    const qint64 log_from = log_size();
    const std::unique_ptr<ExchangeUi> ui = app::make_exchange_ui(frame_.get());
    ui->create_progress_window();
    auto* window = frame_->findChild<QDialog*>(QStringLiteral("DLG_COM"));
    QVERIFY(window != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY2(window->windowHandle()->frameMargins().isNull(), "the progress window has Qt's own title bar");
    // What the platform does on the compositor's close request.
    window->windowHandle()->close();
    QTest::qWait(300);
    QVERIFY2(window->isVisible(), "a close request closed the progress window");
    const std::optional<QPoint> origin = find_on_screen(window);
    QVERIFY2(origin, "the progress window is not on the screen");
    QVERIFY(click_along_title_bar(window, *origin));
    QVERIFY2(find_on_screen(window), "the progress window went off the screen after clicks on its title bar");
    // Esc still takes it away.
    QVERIFY(press_key("Escape"));
    QVERIFY2(QTest::qWaitFor([&] { return !window->isVisible(); }, 5000), "Escape left the progress window");
    ui->close_progress_window();
    const QStringList states = state_requests_since(log_from);
    QVERIFY2(states.isEmpty(), qPrintable(QStringLiteral("the clicks asked: ") + states.join(QLatin1Char(' '))));
    const QStringList titles = titles_sent_since(log_from);
    QVERIFY2(!titles.isEmpty(), "no title was sent");
    for (const QString& title : titles) QCOMPARE(title, QStringLiteral(" "));
  }

  void return_confirms_under_the_gnome_theme() { test::check_return_in_dialogs(frame_.get()); }
};

QTEST_MAIN(WaylandCheck)
#include "wayland_check.moc"
