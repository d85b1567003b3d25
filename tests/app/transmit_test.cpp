// Transmit end to end: the dialogs answered from a timer, a simulated
// instrument on the far side of a pseudo-terminal.
#include <poll.h>
#include <unistd.h>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>

#include "document/command_ids.h"
#include "modal_answers.h"
#include "serial_port.h"
#include "shell/frame_window.h"
#include "transfer/instrument_simulator.h"
#include "transfer/transmit.h"

using namespace zrt;

namespace {

// A whole transfer may pass before its closing message box is shown.
constexpr int kTransferWaitMs = 120000;

// Calls `act` with the next RS-232C dialog (not a message box of that title).
void answer_rs232c_dialog(std::function<void(QWidget*)> act) {
  test::when_modal(
      [](QWidget* w) { return !qobject_cast<QMessageBox*>(w) && w->windowTitle() == QStringLiteral("RS-232C"); },
      std::move(act), QStringLiteral("RS-232C dialog"));
}

// The instrument on the master side of a pseudo-terminal, served from a
// thread until the exchange completes or stop() is called.
struct PtyInstrument {
  PtyPair pty = open_pty_pair();
  InstrumentSimulator simulator{SimulatorOptions{}};
  std::atomic<bool> stop_flag{false};
  std::atomic<bool> done{false};
  std::thread thread;

  void start() {
    qputenv("ZRT770_COM2", QByteArray::fromStdString(pty.slave_path));
    thread = std::thread([this] {
      std::uint8_t byte = 0;
      while (!stop_flag && !done) {
        pollfd pfd{pty.master, POLLIN, 0};
        if (poll(&pfd, 1, 20) <= 0 || (pfd.revents & POLLIN) == 0) continue;
        if (read(pty.master, &byte, 1) != 1) continue;
        std::string reply;
        if (simulator.take(byte, reply)) done = true;
        if (!reply.empty()) (void)!write(pty.master, reply.data(), reply.size());
      }
    });
  }
  void stop() {
    stop_flag = true;
    if (thread.joinable()) thread.join();
    ::close(pty.master);
  }
};

}  // namespace

class TransmitTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() { test::expect_no_waiting_answers(); }
  void sends_the_waveform_and_shows_the_answer() {
    PtyInstrument instrument;
    QVERIFY(instrument.pty.master >= 0);

    auto state = std::make_unique<AppState>();
    state->document_open = true;
    state->doc.last_index = 15;
    state->doc.sampling_frequency = 100000;
    state->doc.amplitude_range = 5.0f;
    for (int i = 0; i <= 15; ++i)
      state->doc.samples[static_cast<std::size_t>(i)] = static_cast<SampleCode>(i * 250 - 2000);
    state->transfer.port_index = 1;

    instrument.start();

    QString message, message_title;
    bool saw_dialog = false;
    answer_rs232c_dialog([&](QWidget* dialog) {
      saw_dialog = true;
      dialog->findChild<QLineEdit*>(QStringLiteral("length"))->setText(QStringLiteral("16"));
      test::click_button(dialog, QStringLiteral("OK"));
      // Then the message the transfer ends with.
      test::when_modal_of<QMessageBox>(
          [&](QMessageBox* box) {
            message = box->text();
            message_title = box->windowTitle();
            box->button(QMessageBox::Ok)->click();
          },
          QStringLiteral("message box"), kTransferWaitMs);
    });
    QWidget frame;
    app::run_transmit(&frame, *state);
    instrument.stop();

    QVERIFY(saw_dialog);
    QCOMPARE(message_title, QStringLiteral("RS-232C"));
    QCOMPARE(state->transfer.data_length, 16);
    QCOMPARE(state->transfer_busy, false);
    const ReceivedExchange& got = instrument.simulator.received();
    QVERIFY2(got.complete && got.valid, instrument.simulator.summary().c_str());
    QCOMPARE(got.length, 16);
    QCOMPARE(int(got.samples.size()), 16);
    for (int i = 0; i < 16; ++i)
      QCOMPARE(got.samples[static_cast<std::size_t>(i)], state->doc.samples[static_cast<std::size_t>(i)]);
    QVERIFY2(message.startsWith(QStringLiteral("    End Transmit [OK")), qPrintable(message));
  }

  // While the sample stream runs, the frame takes no command and refuses to
  // close, but events (and so painting and the clock) go on.
  void frame_ignores_commands_and_close_while_the_stream_runs() {
    QTemporaryDir dir;
    auto state = std::make_unique<AppState>();
    app::FrameWindow frame(*state, dir.filePath(QStringLiteral("ZRT770.ini")));
    frame.show();
    test::press_in_dialog("ok");  // SELECT SCALE
    frame.on_command(cmd::New);
    QVERIFY(state->document_open);
    state->doc.last_index = kMaxIndex;  // a long stream: many events pass during it
    for (int i = 0; i <= kMaxIndex; ++i)
      state->doc.samples[static_cast<std::size_t>(i)] = static_cast<SampleCode>(i % 4095 - 2047);

    PtyInstrument instrument;
    QVERIFY(instrument.pty.master >= 0);
    instrument.start();
    bool saw_busy = false;
    QString message;
    QTimer poke;
    poke.setInterval(0);
    connect(&poke, &QTimer::timeout, [&] {
      if (state->transfer_busy && !saw_busy) {
        saw_busy = true;
        frame.on_command(cmd::Close);
        frame.on_command(cmd::New);
        frame.close();
      }
    });
    answer_rs232c_dialog([&](QWidget* dialog) {
      test::click_button(dialog, QStringLiteral("OK"));
      test::when_modal_of<QMessageBox>(
          [&](QMessageBox* box) {
            message = box->text();
            box->button(QMessageBox::Ok)->click();
          },
          QStringLiteral("message box"), kTransferWaitMs);
    });
    poke.start();
    frame.on_command(cmd::Transmit);
    poke.stop();
    instrument.stop();

    QVERIFY(saw_busy);
    QVERIFY(state->document_open);
    QVERIFY(frame.document_window() != nullptr);
    QVERIFY(frame.isVisible());
    QCOMPARE(state->document_counter, 1);  // the New during the stream did nothing
    QCOMPARE(state->transfer_busy, false);
    QVERIFY2(instrument.simulator.received().valid, instrument.simulator.summary().c_str());
    QCOMPARE(int(instrument.simulator.received().samples.size()), kBufferSize);
    QVERIFY2(message.startsWith(QStringLiteral("    End Transmit [OK")), qPrintable(message));
  }

  void cancel_sends_nothing() {
    auto state = std::make_unique<AppState>();
    state->document_open = true;
    state->doc.last_index = 3;
    answer_rs232c_dialog([](QWidget* dialog) { test::click_button(dialog, QStringLiteral("CANCEL")); });
    const int before = state->transfer.data_length;
    app::run_transmit(nullptr, *state);
    QCOMPARE(state->transfer.data_length, before);
    QCOMPARE(state->transfer_busy, false);
  }
};

QTEST_MAIN(TransmitTest)
#include "transmit_test.moc"
