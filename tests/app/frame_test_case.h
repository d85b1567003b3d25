#pragma once
// What the GUI tests of one frame share: a folder of their own, an
// application state and the frame window over it.
#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "document/app_state.h"
#include "document/command_ids.h"
#include "modal_answers.h"
#include "shell/frame_window.h"

namespace zrt::test {

/// A frame window over `state` whose settings file is `ini`, shown and exposed.
inline void show_frame(std::unique_ptr<app::FrameWindow>& frame, AppState& state, const QString& ini) {
  frame = std::make_unique<app::FrameWindow>(state, ini);
  frame->show();
  QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
}

/// New, with SELECT SCALE confirmed unchanged.
inline void new_document(app::FrameWindow& frame, const AppState& state) {
  press_in_dialog("ok");
  frame.on_command(cmd::New);
  QVERIFY(state.document_open);
}

/// The test class's base: its slots stay its own and call these.
class FrameTestCase : public QObject {
 protected:
  QTemporaryDir dir_;
  std::unique_ptr<AppState> state_;
  std::unique_ptr<app::FrameWindow> frame_;

  /// `name` in the test's folder.
  QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
  /// The test's folder as the working folder (where the file dialogs start).
  void enter_folder() const { QDir::setCurrent(dir_.path()); }
  /// The frame over state_ with its settings file `ini` in the test's folder.
  void make_frame(const char* ini = "ZRT770.ini") { show_frame(frame_, *state_, path(ini)); }
  /// A fresh state and its frame.
  void make_state_and_frame() {
    state_ = std::make_unique<AppState>();
    make_frame();
  }
  void new_document() { test::new_document(*frame_, *state_); }
  /// After a test: no answer left waiting, then the frame goes.
  void close_frame() {
    expect_no_waiting_answers();
    frame_.reset();
  }
};

}  // namespace zrt::test
