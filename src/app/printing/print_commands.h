#pragma once
// Printer Setup and Print: one printer for the whole run, the page drawn
// from the core's page geometry.
#include <QWidget>
#include <memory>
#include <optional>
#include <string>

#include "document/app_state.h"

class QPrintDialog;
class QPrinter;

namespace zrt::app {

/// The PDF file that printing proposes for the document `document_name`:
/// its folder (the working folder for a name without one) and its name
/// with the suffix .pdf ("TEST_SIGNAL0.dat" gives "TEST_SIGNAL0.pdf").
QString proposed_pdf_path(const std::string& document_name);

class PrintCommands {
 public:
  PrintCommands();
  ~PrintCommands();
  /// Printer Setup: a set-up dialog (printer and page, confirmed with OK)
  /// that prints nothing; the choice stays for every later Print in this run.
  void printer_setup(QWidget* parent, const AppState& state);
  /// A print into a file that could not be saved (the previous file stays).
  struct FileFailure {
    std::string path;
    std::string reason;
  };

  /// Print: the print dialog, then one page (the router runs it only with a document open).
  std::optional<FileFailure> print(QWidget* parent, const AppState& state);
  /// Prints one page on the configured printer without a dialog. A PDF file
  /// is made whole in memory and written through the saving path.
  std::optional<FileFailure> print_page(const AppState& state);
  /// The configured printer (Printer Setup's choice), made on first use:
  /// a printer loads the print plugin, which the editor's start need not wait for.
  QPrinter& printer();

 private:
  void prepare_dialog(QPrintDialog& dialog, const AppState& state);
  std::optional<FileFailure> print_to_pdf_file(const AppState& state, int physical_width);
  std::unique_ptr<QPrinter> printer_;
};

}  // namespace zrt::app
