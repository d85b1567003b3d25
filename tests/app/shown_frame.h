#pragma once
// A frame window of its own application state, shown and exposed, for the
// tests that drive two frames side by side.
#include <QString>
#include <QtTest>
#include <memory>

#include "document/app_state.h"
#include "frame_test_case.h"
#include "shell/frame_window.h"

namespace zrt::test {

struct ShownFrame {
  std::unique_ptr<AppState> state;
  std::unique_ptr<app::FrameWindow> window;

  // A fresh state and frame whose settings file is `ini`.
  void show(const QString& ini) {
    state = std::make_unique<AppState>();
    show_frame(window, *state, ini);
  }
  // New, with SELECT SCALE confirmed unchanged.
  void new_document() { test::new_document(*window, *state); }
};

}  // namespace zrt::test
