#pragma once
// Return in STANDARD WAVEFORM and RS-232C with the focus on a closed
// drop-down list, on a real display under the platform theme in effect.
#include <QAbstractItemView>
#include <QComboBox>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "dialogs/editing_dialogs.h"
#include "dialogs/rs232c_dialog.h"
#include "document/app_state.h"
#include "modal_answers.h"

namespace zrt::test {

/// Whether Return opens a plain list under the theme in effect (GNOME's
/// does, Qt's own does not).
inline bool theme_opens_lists_on_return() {
  QComboBox plain;
  plain.addItems({QStringLiteral("one"), QStringLiteral("two")});
  plain.show();
  if (!QTest::qWaitForWindowExposed(&plain)) return false;
  plain.activateWindow();
  plain.setFocus();
  QTest::keyClick(&plain, Qt::Key_Return);
  const bool opened = QTest::qWaitFor([&] { return plain.view()->isVisible(); }, 2000);
  plain.hidePopup();
  return opened;
}

/// Shows a dialog by `open` (true when it was confirmed), presses Return in
/// its list named `list` (the first list when empty) and fails unless that
/// confirmed it.
template <typename Open>
void check_return_confirms(const char* list, Open open) {
  QString problem;
  when_modal([&](QWidget* w) {
    auto* box = list[0] != '\0' ? w->findChild<QComboBox*>(QString::fromLatin1(list)) : w->findChild<QComboBox*>();
    if (box == nullptr) {
      problem = QStringLiteral("no list in '%1'").arg(w->windowTitle());
      static_cast<QDialog*>(w)->reject();
      return;
    }
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Return);
    if (!QTest::qWaitFor([&] { return !w->isVisible(); }, 2000)) {
      problem = QStringLiteral("Return left '%1' open (the list %2)")
                    .arg(w->windowTitle(), box->view()->isVisible() ? QStringLiteral("opened") : QStringLiteral("stayed closed"));
      box->hidePopup();
      static_cast<QDialog*>(w)->reject();
    }
  });
  const bool confirmed = open();
  QVERIFY2(problem.isEmpty(), qPrintable(problem));
  QVERIFY2(confirmed, "the dialog was not confirmed");
}

/// Return confirms STANDARD WAVEFORM and RS-232C from their lists.
inline void check_return_in_dialogs(QWidget* parent) {
  QVERIFY2(theme_opens_lists_on_return(), "Return does not open a plain list here: not the GNOME theme");
  AppState state;
  state.document_open = true;
  check_return_confirms("", [&] { return app::show_wave_dialog(parent, state).has_value(); });
  check_return_confirms("ports", [&] { return app::show_rs232c_dialog(parent, open_rs232c_dialog(state)).has_value(); });
}

}  // namespace zrt::test
