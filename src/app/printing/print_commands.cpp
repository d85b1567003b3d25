#include "printing/print_commands.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include "files/atomic_file.h"
#include "print_page_painter.h"
#include "printing/print_page.h"

namespace zrt::app {

PrintCommands::PrintCommands() = default;

QPrinter& PrintCommands::printer() {
  if (!printer_) {
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer_->setDocName(QString::fromLatin1(kPrintJobName));
  }
  return *printer_;
}

PrintCommands::~PrintCommands() = default;

QString proposed_pdf_path(const std::string& document_name) {
  const QFileInfo document(QDir::current(), QString::fromStdString(document_name));
  return document.absoluteDir().filePath(document.completeBaseName() + QStringLiteral(".pdf"));
}

void PrintCommands::prepare_dialog(QPrintDialog& dialog, const AppState& state) {
  dialog.setOptions(QAbstractPrintDialog::PrintToFile);
  // Until a file has been chosen, Qt's dialog would propose the job's name
  // in the home folder; the document's own name and folder are proposed.
  if (state.document_open && printer().outputFileName().isEmpty()) {
    if (auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename")))
      file->setText(proposed_pdf_path(state.document_name));
  }
}

void PrintCommands::printer_setup(QWidget* parent, const AppState& state) {
  QPrintDialog dialog(&printer(), parent);
  dialog.setWindowTitle(QStringLiteral("Printer Setup"));
  prepare_dialog(dialog, state);
  // The print dialog in set-up mode: OK keeps the choice in the printer.
  if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
    if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok)) ok->setText(QStringLiteral("OK"));
  }
  dialog.exec();  // the result is not examined: an accepted choice stays in the printer
}

std::optional<PrintCommands::FileFailure> PrintCommands::print(QWidget* parent, const AppState& state) {
  QPrintDialog dialog(&printer(), parent);
  prepare_dialog(dialog, state);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return print_page(state);
}

std::optional<PrintCommands::FileFailure> PrintCommands::print_page(const AppState& state) {
  QPrinter& printer = this->printer();
  printer.setDocName(QString::fromLatin1(kPrintJobName));
  const int physical_width = printer.pageLayout().fullRectPixels(printer_->resolution()).width();
  if (printer_->outputFormat() == QPrinter::PdfFormat && !printer_->outputFileName().isEmpty()) {
    return print_to_pdf_file(state, physical_width);
  }
  QPainter painter;
  if (!painter.begin(printer_.get())) return std::nullopt;  // the job could not start: silent
  draw_print_page(painter, physical_width, state.doc);
  painter.end();
  return std::nullopt;
}

// The printer's own PDF output would write the file as it draws and not
// report a full disk; the page is made in memory and saved whole instead.
std::optional<PrintCommands::FileFailure> PrintCommands::print_to_pdf_file(const AppState& state, int physical_width) {
  const std::string path = printer_->outputFileName().toStdString();
  const auto bytes = print_page_pdf(printer_->pageLayout(), printer_->resolution(), physical_width, state.doc);
  if (!bytes) return FileFailure{path, "the PDF could not be drawn"};
  std::string error;
  // A print to a file is one of the editor's saves: flushed to the disk.
  if (!write_file_atomically(path, std::string_view(bytes->constData(), static_cast<std::size_t>(bytes->size())),
                             &error, Flush::ToDisk)) {
    return FileFailure{path, error};
  }
  return std::nullopt;
}

}  // namespace zrt::app
