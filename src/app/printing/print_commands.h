#pragma once
// Printer Setup and Print: one printer for the whole run, the page drawn
// from the core's page geometry.
#include <QWidget>
#include <memory>
#include <optional>
#include <string>

#include "document/app_state.h"

class QPrinter;

namespace zrt::app {

class PrintCommands {
 public:
  PrintCommands();
  ~PrintCommands();
  /// Printer Setup: the choice stays for every later Print in this run.
  void printer_setup(QWidget* parent);
  /// A print into a file that could not be saved (the previous file stays).
  struct FileFailure {
    std::string path;
    std::string reason;
  };

  /// Print: the print dialog, then one page. Nothing while no document is open.
  std::optional<FileFailure> print(QWidget* parent, const AppState& state);
  /// Prints one page on the configured printer without a dialog. A PDF file
  /// is made whole in memory and written through the saving path.
  std::optional<FileFailure> print_page(const AppState& state);
  /// The configured printer (Printer Setup's choice).
  QPrinter& printer() { return *printer_; }

 private:
  std::optional<FileFailure> print_to_pdf_file(const AppState& state, int physical_width);
  std::unique_ptr<QPrinter> printer_;
};

}  // namespace zrt::app
