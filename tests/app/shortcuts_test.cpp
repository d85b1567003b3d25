// The standard shortcuts: shown in the menus beside unchanged texts, each
// doing what choosing its menu item does (compared on a second frame in the
// same state), ignored while a transfer runs and greyed with their item.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "document/app_state.h"
#include "document/command_ids.h"
#include "modal_answers.h"
#include "shell/frame_window.h"
#include "shell/menu_model.h"
#include "shown_frame.h"

using namespace zrt;

namespace {

using Frame = test::ShownFrame;

// What an edit command can change.
void compare_documents(const AppState& a, const AppState& b) {
  QCOMPARE(a.document_open, b.document_open);
  QCOMPARE(a.doc.last_index, b.doc.last_index);
  QVERIFY(a.doc.samples == b.doc.samples);
  QCOMPARE(a.doc.saved, b.doc.saved);
  QCOMPARE(a.clipboard_count, b.clipboard_count);
  QVERIFY(a.clipboard == b.clipboard);
  QCOMPARE(a.undo_last_index, b.undo_last_index);
  QVERIFY(a.undo == b.undo);
  QCOMPARE(a.selection.start, b.selection.start);
  QCOMPARE(a.selection.end, b.selection.end);
  QCOMPARE(a.selection.fresh, b.selection.fresh);
}

void press(app::FrameWindow* frame, QKeySequence::StandardKey key) {
  QKeySequence keys = QKeySequence::keyBindings(key).value(0);
  if (keys.isEmpty() && key == QKeySequence::Quit) keys = QKeySequence(Qt::CTRL | Qt::Key_Q);
  QTest::keySequence(frame, keys);
}

// The modal widget the next call of `act` shows (its class and title), cancelled.
QString modal_shown_by(const std::function<void()>& act) {
  QString seen;
  test::when_modal([&](QWidget* w) {
    seen = QString::fromLatin1(w->metaObject()->className()) + QStringLiteral(" ") + w->windowTitle();
    if (auto* dialog = qobject_cast<QDialog*>(w)) dialog->reject();
  });
  act();
  if (!QTest::qWaitFor([&] { return !seen.isEmpty(); }, 5000)) return QStringLiteral("no modal window");
  return seen;
}

}  // namespace

class ShortcutsTest : public QObject {
  Q_OBJECT
  QTemporaryDir dir_;
  Frame a_, b_;

  void open(Frame& f, const char* ini) { f.show(dir_.filePath(QString::fromLatin1(ini))); }
  void new_document(Frame& f) {
    f.new_document();
    f.state->doc.last_index = 999;
    for (int i = 0; i <= 999; ++i) f.state->doc.samples[static_cast<std::size_t>(i)] = static_cast<SampleCode>(i - 500);
  }
  void activate(Frame& f) {
    QApplication::setActiveWindow(f.window.get());
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(f.window.get()));
  }

 private slots:
  void init() {
    QDir::setCurrent(dir_.path());
    open(a_, "a.ini");
    open(b_, "b.ini");
  }
  void cleanup() {
    test::expect_no_waiting_answers();
    for (Frame* f : {&a_, &b_}) {
      if (f->window) f->state->document_open = false;  // no save question on the way out
      f->window.reset();
    }
  }

  void shown_beside_the_unchanged_menu_texts() {
    const int ids[] = {cmd::New,  cmd::Open, cmd::Save,  cmd::Print,  cmd::Exit,     cmd::Undo,
                       cmd::Copy, cmd::Cut,  cmd::Paste, cmd::Delete, cmd::SelectAll};
    for (int id : ids) {
      QAction* action = a_.window->menu_action(id);
      QVERIFY(action != nullptr);
      QVERIFY2(!action->shortcut().isEmpty(), qPrintable(QString::number(id)));
      const auto bindings = QKeySequence::keyBindings(app::FrameWindow::standard_key(id));
      if (id != cmd::Exit || !bindings.isEmpty()) QCOMPARE(action->shortcuts(), bindings);
    }
    // Quit is Ctrl+Q where the platform's key scheme has none.
    if (QKeySequence::keyBindings(QKeySequence::Quit).isEmpty())
      QCOMPARE(a_.window->menu_action(cmd::Exit)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    // The texts stay the menu table's; no other item gains a key.
    std::function<void(const std::vector<MenuEntry>&)> walk = [&](const std::vector<MenuEntry>& entries) {
      for (const MenuEntry& e : entries) {
        if (e.kind == MenuEntry::Kind::Submenu) walk(e.children);
        if (e.kind != MenuEntry::Kind::Item) continue;
        QAction* action = a_.window->menu_action(e.id);
        QCOMPARE(action->text(), QString::fromStdString(e.text));
        if (app::FrameWindow::standard_key(e.id) == QKeySequence::UnknownKey) QVERIFY(action->shortcut().isEmpty());
      }
    };
    for (const MenuEntry& top : main_menu()) walk(top.children);
  }

  void edit_keys_do_what_their_menu_items_do() {
    new_document(a_);
    new_document(b_);
    // Each edit uses up the selection: Select All before each.
    const struct {
      QKeySequence::StandardKey key;
      int id;
      bool changes;  // the step changes the samples or the clipboard
    } steps[] = {{QKeySequence::SelectAll, cmd::SelectAll, false},
                 {QKeySequence::Copy, cmd::Copy, true},
                 {QKeySequence::SelectAll, cmd::SelectAll, false},
                 {QKeySequence::Cut, cmd::Cut, true},
                 {QKeySequence::Undo, cmd::Undo, true},
                 {QKeySequence::SelectAll, cmd::SelectAll, false},
                 {QKeySequence::Paste, cmd::Paste, false},
                 {QKeySequence::SelectAll, cmd::SelectAll, false},
                 {QKeySequence::Delete, cmd::Delete, true}};
    for (const auto& s : steps) {
      const AppState before = *a_.state;
      activate(a_);
      press(a_.window.get(), s.key);
      b_.window->menu_action(s.id)->trigger();
      compare_documents(*a_.state, *b_.state);
      if (s.changes)
        QVERIFY2(a_.state->doc.samples != before.doc.samples || a_.state->clipboard != before.clipboard,
                 qPrintable(QString::number(s.id)));
    }
  }

  void dialog_keys_open_what_their_menu_items_open() {
    new_document(a_);
    new_document(b_);
    const struct {
      QKeySequence::StandardKey key;
      int id;
    } cases[] = {{QKeySequence::Print, cmd::Print},
                 {QKeySequence::Save, cmd::Save},
                 {QKeySequence::New, cmd::New},
                 {QKeySequence::Open, cmd::Open},
                 {QKeySequence::Quit, cmd::Exit}};
    for (const auto& c : cases) {
      activate(a_);
      const QString by_key = modal_shown_by([&] { press(a_.window.get(), c.key); });
      const QString by_menu = modal_shown_by([&] { b_.window->menu_action(c.id)->trigger(); });
      QVERIFY2(!by_key.startsWith(QLatin1String("no ")), qPrintable(by_key));
      QCOMPARE(by_key, by_menu);
      compare_documents(*a_.state, *b_.state);
    }
  }

  void keys_are_ignored_while_a_transfer_runs_and_greyed_with_their_item() {
    new_document(a_);
    activate(a_);
    press(a_.window.get(), QKeySequence::SelectAll);
    const AppState selected = *a_.state;
    a_.state->transfer_busy = 1;
    for (auto key : {QKeySequence::Cut, QKeySequence::Delete, QKeySequence::Undo}) press(a_.window.get(), key);
    a_.state->transfer_busy = 0;
    compare_documents(*a_.state, selected);

    // Without a document the document commands are greyed: their keys do nothing.
    activate(b_);
    for (int id : {cmd::Save, cmd::Undo, cmd::Cut, cmd::Print}) QVERIFY(!b_.window->menu_action(id)->isEnabled());
    const AppState idle = *b_.state;
    for (auto key : {QKeySequence::Save, QKeySequence::Undo, QKeySequence::Cut, QKeySequence::Print})
      press(b_.window.get(), key);
    QTest::qWait(50);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    compare_documents(*b_.state, idle);
  }
};

QTEST_MAIN(ShortcutsTest)
#include "shortcuts_test.moc"
