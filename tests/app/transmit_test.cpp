// Transmit end to end: the dialogs answered from a timer, a simulated
// instrument on the far side of a pseudo-terminal.
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <thread>

#include "serial_port.h"
#include "transfer/instrument_simulator.h"
#include "transfer/transmit.h"

using namespace zrt;

class TransmitTest : public QObject {
  Q_OBJECT

 private slots:
  void sendsTheWaveformAndShowsTheAnswer() {
    const PtyPair pty = open_pty_pair();
    QVERIFY(pty.master >= 0);
    qputenv("ZRT770_COM2", QByteArray::fromStdString(pty.slave_path));

    auto state = std::make_unique<AppState>();
    state->document_open = true;
    state->doc.last_index = 15;
    state->doc.sampling_frequency = 100000;
    state->doc.amplitude_range = 5.0f;
    for (int i = 0; i <= 15; ++i) state->doc.samples[static_cast<std::size_t>(i)] = static_cast<SampleCode>(i * 250 - 2000);
    state->transfer.port_index = 1;

    InstrumentSimulator simulator(SimulatorOptions{});
    std::atomic<bool> stop{false};
    std::atomic<bool> done{false};
    std::thread instrument([&] {
      std::uint8_t byte = 0;
      while (!stop && !done) {
        pollfd pfd{pty.master, POLLIN, 0};
        if (poll(&pfd, 1, 20) <= 0 || (pfd.revents & POLLIN) == 0) continue;
        if (read(pty.master, &byte, 1) != 1) continue;
        std::string reply;
        if (simulator.take(byte, reply)) done = true;
        if (!reply.empty()) (void)!write(pty.master, reply.data(), reply.size());
      }
    });

    QString message;
    bool saw_dialog = false;
    QTimer answer;
    answer.setInterval(50);
    connect(&answer, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal == nullptr) return;
      if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        message = box->text();
        QCOMPARE(box->windowTitle(), QStringLiteral("RS-232C"));
        box->button(QMessageBox::Ok)->click();
      } else if (modal->windowTitle() == QStringLiteral("RS-232C")) {
        saw_dialog = true;
        modal->findChild<QLineEdit*>(QStringLiteral("length"))->setText(QStringLiteral("16"));
        for (auto* b : modal->findChildren<QPushButton*>()) {
          if (b->text() == QStringLiteral("OK")) b->click();
        }
      }
    });
    answer.start();
    QWidget frame;
    app::run_transmit(&frame, *state);
    answer.stop();
    stop = true;
    instrument.join();
    ::close(pty.master);

    QVERIFY(saw_dialog);
    QCOMPARE(state->transfer.data_length, 16);
    QCOMPARE(state->transfer_busy, 0);
    const ReceivedExchange& got = simulator.received();
    QVERIFY2(got.complete && got.valid, simulator.summary().c_str());
    QCOMPARE(got.length, 16);
    QCOMPARE(int(got.samples.size()), 16);
    for (int i = 0; i < 16; ++i) QCOMPARE(got.samples[static_cast<std::size_t>(i)], state->doc.samples[static_cast<std::size_t>(i)]);
    QVERIFY2(message.startsWith(QStringLiteral("    End Transmit [OK")), qPrintable(message));
  }

  void cancelSendsNothing() {
    auto state = std::make_unique<AppState>();
    state->document_open = true;
    state->doc.last_index = 3;
    QTimer::singleShot(100, [] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        for (auto* b : modal->findChildren<QPushButton*>()) {
          if (b->text() == QStringLiteral("CANCEL")) b->click();
        }
      }
    });
    const int before = state->transfer.data_length;
    app::run_transmit(nullptr, *state);
    QCOMPARE(state->transfer.data_length, before);
    QCOMPARE(state->transfer_busy, 0);
  }
};

QTEST_MAIN(TransmitTest)
#include "transmit_test.moc"
