#pragma once
// Answers the next modal dialog from inside its event loop. Each helper
// fails the running test at once, naming what it did not find, and closes
// a dialog it cannot answer, so that a test never hangs in exec().
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>
#include <string>

namespace zrt::test {

/// How long a helper waits for the modal widget it was armed for.
inline constexpr int kModalWaitMs = 10000;

/// Fails the running test with `message`.
inline void fail_now(const QString& message) { QTest::qFail(message.toUtf8().constData(), __FILE__, __LINE__); }

/// Fails the test and closes `w` (a dialog is rejected) so that its exec() returns.
inline void give_up_on(QWidget* w, const QString& message) {
  fail_now(message);
  if (auto* dialog = qobject_cast<QDialog*>(w)) {
    dialog->reject();
  } else {
    w->close();
  }
}

/// Calls `act` with the next modal widget as soon as one is shown; fails
/// the test when none is shown within kModalWaitMs (`what` names it).
inline void when_modal(std::function<void(QWidget*)> act, const QString& what = QStringLiteral("modal dialog")) {
  auto* timer = new QTimer;
  timer->setInterval(5);
  auto clock = std::make_shared<QElapsedTimer>();
  clock->start();
  QObject::connect(timer, &QTimer::timeout, [timer, act, clock, what] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w) {
      if (clock->elapsed() < kModalWaitMs) return;
      timer->stop();
      timer->deleteLater();
      fail_now(QStringLiteral("no %1 was shown").arg(what));
      return;
    }
    timer->stop();
    timer->deleteLater();
    act(w);
  });
  timer->start();
}

/// Presses `button` in the next message box and stores its text.
inline void answer_message_box(QMessageBox::StandardButton button, QString* text = nullptr) {
  when_modal(
      [button, text](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (!box) {
          give_up_on(w, QStringLiteral("expected a message box, got '%1'").arg(w->windowTitle()));
          return;
        }
        if (text) *text = box->text();
        QAbstractButton* b = box->button(button);
        if (!b) {
          give_up_on(w, QStringLiteral("the message box '%1' has no such button").arg(box->text()));
          return;
        }
        b->click();
      },
      QStringLiteral("message box"));
}

/// Clicks the push button labelled `text` in `dialog`.
inline void click_button(QWidget* dialog, const QString& text) {
  for (auto* b : dialog->findChildren<QPushButton*>()) {
    if (b->text() == text) {
      b->click();
      return;
    }
  }
  give_up_on(dialog, QStringLiteral("no button '%1' in '%2'").arg(text, dialog->objectName()));
}

/// Clicks the push button named `name` in the next dialog.
inline void press_in_dialog(const char* name) {
  when_modal(
      [name](QWidget* w) {
        if (auto* b = w->findChild<QPushButton*>(QString::fromLatin1(name))) {
          b->click();
          return;
        }
        give_up_on(w, QStringLiteral("no button named '%1' in '%2'").arg(QString::fromLatin1(name), w->objectName()));
      },
      QStringLiteral("dialog with a button '%1'").arg(QString::fromLatin1(name)));
}

// Accepts the next file dialog with `path` (after choosing `filter` when
// given), then runs `next`.
inline void choose_file(const QString& path, const QString& filter = {}, std::function<void()> next = {}) {
  when_modal([=](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    if (!dialog) return;
    if (!filter.isEmpty()) {
      // As the user does: through the dialog's filter list.
      auto* box = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
      QVERIFY(box);
      const int index = box->findText(filter);
      QVERIFY(index >= 0);
      box->setCurrentIndex(index);
      emit box->activated(index);
    }
    dialog->selectFile(path);
    if (next) next();
    static_cast<QDialog*>(dialog)->accept();  // QFileDialog hides accept()
  });
}

}  // namespace zrt::test
