#pragma once
// Printer Setup and Print: one printer for the whole run, the page drawn
// from the core's page geometry.
#include <QWidget>
#include <memory>

#include "document/app_state.h"

class QPrinter;

namespace zrt::app {

class PrintCommands {
 public:
  PrintCommands();
  ~PrintCommands();
  /// Printer Setup: the choice stays for every later Print in this run.
  void printer_setup(QWidget* parent);
  /// Print: the print dialog, then one page. Nothing while no document is open.
  void print(QWidget* parent, const AppState& state);
  /// Prints one page on the configured printer without a dialog.
  bool print_page(const AppState& state);

 private:
  std::unique_ptr<QPrinter> printer_;
};

}  // namespace zrt::app
