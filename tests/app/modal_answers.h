#pragma once
// Answers the next modal dialog from inside its event loop. Each helper is
// armed for one kind of widget and waits (at most kModalWaitMs) until that
// is the active modal widget: a dialog that is still closing, or another
// one shown first, is not taken for it. When it does not come, the helper
// fails the running test naming what it waited for, and closes whatever
// modal widget is up instead, so that a test never hangs in exec().
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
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

inline constexpr const char* kAnsweredProperty = "zrt_test_answered";

/// Marks `w` as answered until it is next hidden: while it closes, no other
/// helper takes it for the dialog it waits for; shown again, it is new.
inline void mark_answered(QWidget* w) {
  struct ClearOnHide final : QObject {
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::Hide) {
        watched->setProperty(kAnsweredProperty, false);
        watched->removeEventFilter(this);
        deleteLater();
      }
      return false;
    }
  };
  if (w->property(kAnsweredProperty).toBool()) return;
  w->setProperty(kAnsweredProperty, true);
  w->installEventFilter(new ClearOnHide);
}

/// The active modal widget when it is shown and no helper has answered it yet.
inline QWidget* unanswered_modal() {
  QWidget* w = QApplication::activeModalWidget();
  if (!w || !w->isVisible() || w->property(kAnsweredProperty).toBool()) return nullptr;
  return w;
}

inline QString describe(QWidget* w) {
  return QStringLiteral("%1 '%2'").arg(QString::fromLatin1(w->metaObject()->className()), w->windowTitle());
}

/// Every 5 ms until `wait_ms` have passed, looks for a widget with `find`
/// and calls `act` with the first one found (marked answered). When none
/// is found, fails the test naming `what`, and closes what `shown` returns
/// (a widget that stands in the way, answered or not), if any.
inline void poll_for(std::function<QWidget*()> find, std::function<void(QWidget*)> act, std::function<QWidget*()> shown,
                     const QString& what, int wait_ms) {
  auto* timer = new QTimer(qApp);
  timer->setObjectName(QStringLiteral("zrt_modal_answer"));
  timer->setProperty("what", what);
  timer->setInterval(5);
  auto clock = std::make_shared<QElapsedTimer>();
  clock->start();
  QObject::connect(timer, &QTimer::timeout, [timer, find, act, shown, clock, what, wait_ms] {
    QWidget* w = find();
    if (!w && clock->elapsed() < wait_ms) return;
    timer->stop();
    timer->deleteLater();
    if (w) {
      mark_answered(w);
      act(w);
    } else if (QWidget* other = shown(); other && other->isVisible()) {
      give_up_on(other, QStringLiteral("waited for a %1, but %2 was shown").arg(what, describe(other)));
    } else {
      fail_now(QStringLiteral("no %1 was shown").arg(what));
    }
  });
  timer->start();
}

/// Calls `act` with the next modal widget that `wanted` accepts, as soon as
/// it is the active one; fails the test naming `what` when none is within
/// `wait_ms`.
inline void when_modal(std::function<bool(QWidget*)> wanted, std::function<void(QWidget*)> act, const QString& what,
                       int wait_ms = kModalWaitMs) {
  poll_for(
      [wanted] {
        QWidget* w = unanswered_modal();
        return w && wanted(w) ? w : nullptr;
      },
      std::move(act), QApplication::activeModalWidget, what, wait_ms);
}

/// Calls `act` with the next modal widget of any kind.
inline void when_modal(std::function<void(QWidget*)> act, const QString& what = QStringLiteral("modal widget")) {
  when_modal([](QWidget*) { return true; }, std::move(act), what);
}

/// Calls `act` with the next modal widget of class `Dialog`.
template <class Dialog>
void when_modal_of(std::function<void(Dialog*)> act,
                   const QString& what = QString::fromLatin1(Dialog::staticMetaObject.className()),
                   int wait_ms = kModalWaitMs) {
  when_modal([](QWidget* w) { return qobject_cast<Dialog*>(w) != nullptr; },
             [act](QWidget* w) { act(qobject_cast<Dialog*>(w)); }, what, wait_ms);
}

/// Calls `act` with the next modal widget that has a child `Child` named `name`.
template <class Child>
void when_modal_with(const QString& name, std::function<void(QWidget*)> act, const QString& what) {
  when_modal([name](QWidget* w) { return w->findChild<Child*>(name) != nullptr; }, std::move(act), what);
}

/// Calls `act` with the next popup menu as soon as it is shown.
inline void when_popup_menu(std::function<void(QMenu*)> act) {
  poll_for(
      [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return menu && menu->isVisible() && !menu->property(kAnsweredProperty).toBool() ? menu : nullptr;
      },
      [act](QWidget* w) { act(qobject_cast<QMenu*>(w)); }, QApplication::activePopupWidget,
      QStringLiteral("popup menu"), kModalWaitMs);
}

/// Fails the test for every helper still waiting (its dialog was never
/// shown), and disarms it so that it takes no dialog of a later test.
inline void expect_no_waiting_answers() {
  for (QTimer* timer : qApp->findChildren<QTimer*>(QStringLiteral("zrt_modal_answer"), Qt::FindDirectChildrenOnly)) {
    if (!timer->isActive()) continue;
    timer->stop();
    timer->deleteLater();
    fail_now(QStringLiteral("no %1 was shown").arg(timer->property("what").toString()));
  }
}

/// Presses `button` in the next message box and stores its text.
inline void answer_message_box(QMessageBox::StandardButton button, QString* text = nullptr) {
  when_modal_of<QMessageBox>(
      [button, text](QMessageBox* box) {
        if (text) *text = box->text();
        QAbstractButton* b = box->button(button);
        if (!b) {
          give_up_on(box, QStringLiteral("the message box '%1' has no such button").arg(box->text()));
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

/// Clicks the push button named `name` in `dialog`.
inline void click_named(QWidget* dialog, const QString& name) {
  if (auto* b = dialog->findChild<QPushButton*>(name)) {
    b->click();
    return;
  }
  give_up_on(dialog, QStringLiteral("no button named '%1' in '%2'").arg(name, dialog->objectName()));
}

/// Clicks the push button named `name` in the next dialog that has one.
inline void press_in_dialog(const char* name) {
  const QString button = QString::fromLatin1(name);
  when_modal_with<QPushButton>(
      button, [button](QWidget* w) { click_named(w, button); },
      QStringLiteral("dialog with a button '%1'").arg(button));
}

// Accepts the next file dialog with `path` (after choosing `filter` when
// given), then runs `next`.
inline void choose_file(const QString& path, const QString& filter = {}, std::function<void()> next = {}) {
  when_modal_of<QFileDialog>(
      [=](QFileDialog* dialog) {
        if (!filter.isEmpty()) {
          // As the user does: through the dialog's filter list.
          auto* box = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
          const int index = box ? box->findText(filter) : -1;
          if (index < 0) {
            give_up_on(dialog, QStringLiteral("the file dialog has no filter '%1'").arg(filter));
            return;
          }
          box->setCurrentIndex(index);
          emit box->activated(index);
        }
        // Typed into the name field, as the user does: selectFile() leaves
        // that field alone once it has the focus, and the dialog would then
        // accept the name it opened with.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!name) {
          give_up_on(dialog, QStringLiteral("the file dialog has no name field"));
          return;
        }
        dialog->selectFile(path);
        name->setText(path);
        if (next) next();
        static_cast<QDialog*>(dialog)->accept();  // QFileDialog hides accept()
        if (dialog->isVisible()) give_up_on(dialog, QStringLiteral("the file dialog did not take %1").arg(path));
      },
      QStringLiteral("file dialog for %1").arg(path));
}

}  // namespace zrt::test
