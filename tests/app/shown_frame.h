#pragma once
// A frame window of its own application state, shown and exposed, for the
// tests that drive two frames side by side.
#include <QString>
#include <QtTest>
#include <memory>

#include "document/app_state.h"
#include "document/command_ids.h"
#include "modal_answers.h"
#include "shell/frame_window.h"

namespace zrt::test {

struct ShownFrame {
  std::unique_ptr<AppState> state;
  std::unique_ptr<app::FrameWindow> window;

  // A fresh state and frame whose settings file is `ini`.
  void show(const QString& ini) {
    state = std::make_unique<AppState>();
    window = std::make_unique<app::FrameWindow>(*state, ini);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
  }
  // New, with SELECT SCALE confirmed unchanged.
  void new_document() {
    press_in_dialog("ok");
    window->on_command(cmd::New);
    QVERIFY(state->document_open);
  }
};

}  // namespace zrt::test
