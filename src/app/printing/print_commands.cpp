#include "printing/print_commands.h"

#include <QPrintDialog>
#include <QPrinter>

#include "print_page_painter.h"
#include "printing/print_page.h"

namespace zrt::app {

PrintCommands::PrintCommands() : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
  printer_->setDocName(QString::fromLatin1(kPrintJobName));
}

PrintCommands::~PrintCommands() = default;

void PrintCommands::printer_setup(QWidget* parent) {
  QPrintDialog dialog(printer_.get(), parent);
  dialog.setOptions(QAbstractPrintDialog::PrintToFile);
  dialog.exec();  // the result is not examined: an accepted choice stays in the printer
}

void PrintCommands::print(QWidget* parent, const AppState& state) {
  if (!state.document_open) return;
  QPrintDialog dialog(printer_.get(), parent);
  dialog.setOptions(QAbstractPrintDialog::PrintToFile);
  if (dialog.exec() != QDialog::Accepted) return;
  print_page(state);
}

bool PrintCommands::print_page(const AppState& state) {
  printer_->setDocName(QString::fromLatin1(kPrintJobName));
  QPainter painter;
  if (!painter.begin(printer_.get())) return false;  // the job could not start: silent
  const int physical_width = printer_->pageLayout().fullRectPixels(printer_->resolution()).width();
  draw_print_page(painter, physical_width, state.doc);
  painter.end();
  return true;
}

}  // namespace zrt::app
