#pragma once
// Answers the next modal dialog from inside its event loop.
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <memory>

namespace zrt::test {

/// Calls `act` with the next modal widget as soon as one is shown.
inline void when_modal(std::function<void(QWidget*)> act) {
  auto* timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w) return;
    timer->stop();
    timer->deleteLater();
    act(w);
  });
  timer->start();
}

/// Presses `button` in the next message box and stores its text.
inline void answer_message_box(QMessageBox::StandardButton button, QString* text = nullptr) {
  when_modal([button, text](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    if (!box) return;
    if (text) *text = box->text();
    box->button(button)->click();
  });
}

/// Clicks the push button labelled `text` in `dialog`.
inline void click_button(QWidget* dialog, const QString& text) {
  for (auto* b : dialog->findChildren<QPushButton*>()) {
    if (b->text() == text) b->click();
  }
}

/// Clicks the push button named `name` in the next dialog.
inline void press_in_dialog(const char* name) {
  when_modal([name](QWidget* w) {
    if (auto* b = w->findChild<QPushButton*>(QString::fromLatin1(name))) b->click();
  });
}

}  // namespace zrt::test
