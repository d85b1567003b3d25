#include "shell/frame_host.h"

#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include "dialogs/editing_dialogs.h"
#include "dialogs/file_dialog_start.h"
#include "dialogs/formula_dialog.h"
#include "dialogs/scale_dialog.h"
#include "dialogs/window_caption.h"
#include "document/command_ids.h"
#include "editor/document_window.h"
#include "editor/mapping.h"
#include "shell/frame_window.h"

namespace zrt::app {
namespace {

// "Save changes to <name>" with `buttons`, No the default; the button pressed.
int ask_save_changes(const std::string& name, QMessageBox::StandardButtons buttons, QWidget* owner) {
  QMessageBox box(QMessageBox::Question, FrameWindow::title(),
                  QStringLiteral("Save changes to ") + QString::fromStdString(name), buttons, owner);
  box.setDefaultButton(QMessageBox::No);
  set_dialog_caption(&box, box.windowTitle());
  return box.exec();
}

}  // namespace

CloseAnswer FrameHost::ask_close_question(const std::string& name) {
  QWidget* owner = f_.document_window() ? static_cast<QWidget*>(f_.document_window()) : &f_;
  switch (ask_save_changes(name, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, owner)) {
    case QMessageBox::Yes: return CloseAnswer::Yes;
    case QMessageBox::No: return CloseAnswer::No;
    default: return CloseAnswer::Cancel;
  }
}

bool FrameHost::ask_save_question(const std::string& name) {
  return ask_save_changes(name, QMessageBox::Yes | QMessageBox::No, &f_) == QMessageBox::Yes;
}

std::optional<ScaleFieldTexts> FrameHost::ask_scale(const ScaleFieldTexts& opening) {
  return show_scale_dialog(&f_, opening);
}

std::optional<std::string> FrameHost::choose_open_path() {
  return file_dialog(QFileDialog::AcceptOpen, {}, QStringLiteral("Data files (*.dat)"), "dat");
}
std::optional<std::string> FrameHost::choose_save_as_path() {
  return file_dialog(QFileDialog::AcceptSave, {}, QStringLiteral("Data files (*.dat)"), "dat");
}
std::optional<std::string> FrameHost::choose_import_path() {
  return data_file_dialog(QFileDialog::AcceptOpen, QStringLiteral("Data Import"));
}
std::optional<std::string> FrameHost::choose_export_path() {
  return data_file_dialog(QFileDialog::AcceptSave, QStringLiteral("Data Export"));
}

std::optional<std::size_t> FrameHost::ask_column(const std::string& path, const std::vector<std::string>& names) {
  QStringList items;
  // Numbered: two columns may have one name.
  for (const std::string& name : names) {
    items << QStringLiteral("%1. %2").arg(items.size() + 1).arg(QString::fromStdString(name));
  }
  QInputDialog dialog(&f_);
  dialog.setWindowTitle(FrameWindow::title());
  dialog.setLabelText(QString::fromStdString(path) + QStringLiteral("\nThe column of values:"));
  dialog.setComboBoxItems(items);
  dialog.setComboBoxEditable(false);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const auto index = items.indexOf(dialog.textValue());
  return index < 0 ? std::nullopt : std::optional<std::size_t>(static_cast<std::size_t>(index));
}

bool FrameHost::ask_resample(const std::string& path, double smallest_step, double largest_step) {
  const QString text = QString::fromStdString(path) + QStringLiteral(
                                                          "\nThe time steps vary (smallest %1 s, largest %2 s).\n"
                                                          "Resample at the frequency chosen in SELECT SCALE?")
                                                          .arg(smallest_step, 0, 'g', 6)
                                                          .arg(largest_step, 0, 'g', 6);
  QMessageBox box(QMessageBox::Question, FrameWindow::title(), text, QMessageBox::NoButton, &f_);
  QPushButton* resample = box.addButton(QStringLiteral("Resample"), QMessageBox::AcceptRole);
  box.addButton(QMessageBox::Cancel);
  set_dialog_caption(&box, box.windowTitle());
  box.exec();
  return box.clickedButton() == resample;
}

void FrameHost::report_import_warnings(const std::string& path, const std::vector<std::string>& messages) {
  QString text = QString::fromStdString(path);
  for (const std::string& message : messages) text += QStringLiteral("\n") + QString::fromStdString(message);
  show_message(text);
}

void FrameHost::report_import_refused(const std::string& path, const std::string& reason) {
  show_message(QStringLiteral("Could not import ") + QString::fromStdString(path) + QStringLiteral("\n") +
               QString::fromStdString(reason));
}

void FrameHost::show_message(const QString& text) {
  QMessageBox box(QMessageBox::Warning, FrameWindow::title(), text, QMessageBox::Ok, &f_);
  set_dialog_caption(&box, box.windowTitle());
  box.exec();
}

void FrameHost::report_write_failure(const std::string& path, const std::string& reason) {
  QString text = QStringLiteral("Could not write ") + QString::fromStdString(path);
  if (!reason.empty()) text += QStringLiteral("\n") + QString::fromStdString(reason);
  show_message(text);
}

std::optional<MathHost::ResizeTexts> FrameHost::ask_resize() { return show_resize_dialog(&f_); }

std::optional<WaveFieldTexts> FrameHost::ask_standard_waveform(AppState& state) { return show_wave_dialog(&f_, state); }
std::optional<FormulaAnswer> FrameHost::ask_formula(AppState& state) {
  auto texts = show_formula_dialog(&f_, state);
  if (!texts) return std::nullopt;
  return FormulaAnswer{*texts};
}
void FrameHost::show_set_start_point() { app::show_set_start_point(&f_); }

std::pair<SampleCode, SampleCode> FrameHost::visible_levels(const AppState& state) {
  // The visible area's top and bottom edges, rows 0 and e (the edge below
  // the last row), as the selection mark drawn over it.
  const ViewState& view = state.doc.view;
  return {clamp_code(code_at_row(view, 0)), clamp_code(code_at_row(view, view.canvas_even_height))};
}

std::optional<std::string> FrameHost::data_file_dialog(QFileDialog::AcceptMode mode, const QString& title) {
  // Each filter with the suffix a name without one gets.
  static const std::pair<const char*, const char*> kFilters[] = {{"Text files (*.txt)", "txt"},
                                                                 {"CSV files (*.csv *.tsv)", "csv"},
                                                                 {"WAV files (*.wav)", "wav"},
                                                                 {"NumPy files (*.npy)", "npy"},
                                                                 {"MATLAB files (*.mat)", "mat"},
                                                                 {"NumPy archives (*.npz)", "npz"}};
  QStringList filters;
  for (const auto& [filter, suffix] : kFilters) filters << QString::fromLatin1(filter);
  return file_dialog(mode, title, filters, [](const QString& chosen) {
    for (const auto& [filter, suffix] : kFilters) {
      if (chosen == QLatin1String(filter)) return QString::fromLatin1(suffix);
    }
    return QStringLiteral("txt");  // "All  files": the default extension
  });
}

std::optional<std::string> FrameHost::file_dialog(QFileDialog::AcceptMode mode, const QString& title,
                                                  const QString& filter, const char* suffix) {
  const QString fixed = QString::fromLatin1(suffix);
  return file_dialog(mode, title, QStringList{filter}, [fixed](const QString&) { return fixed; });
}

std::optional<std::string> FrameHost::file_dialog(QFileDialog::AcceptMode mode, const QString& title,
                                                  const QStringList& filters,
                                                  const std::function<QString(const QString&)>& suffix_of_filter) {
  QFileDialog dialog(&f_, title);
  dialog.setObjectName(QStringLiteral("FileDialog"));
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setAcceptMode(mode);
  dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  dialog.setNameFilters(filters + QStringList{QStringLiteral("All  files (*)")});
  if (mode == QFileDialog::AcceptOpen) dialog.setDefaultSuffix(suffix_of_filter(filters.first()));
  // The default extension follows the filter the user picks.
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                   [&](const QString& chosen) { dialog.setDefaultSuffix(suffix_of_filter(chosen)); });
  const QString start =
      file_dialog_start(QString::fromStdString(state_.name_buffer), QDir::currentPath(), QDir::homePath());
  if (QFileInfo(start).isDir()) {
    dialog.setDirectory(start);
  } else {
    dialog.setDirectory(QFileInfo(start).absolutePath());
    dialog.selectFile(start);
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  QString chosen = dialog.selectedFiles().first();
  // A name saved without an extension takes the chosen filter's.
  if (mode == QFileDialog::AcceptSave && QFileInfo(chosen).suffix().isEmpty()) {
    chosen += QLatin1Char('.') + suffix_of_filter(dialog.selectedNameFilter());
  }
  std::string path = chosen.toStdString();
  if (path.size() > kNameBufferLength) return std::nullopt;
  state_.name_buffer = path;
  return path;
}

}  // namespace zrt::app
