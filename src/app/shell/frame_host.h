#pragma once
// The frame's answers to the core's questions: message boxes, file dialogs
// and the editing dialogs. What a command changes in the windows is the
// frame's, from the command's effects.
#include <QFileDialog>
#include <functional>
#include <optional>
#include <string>

#include "shell/command_router.h"

namespace zrt::app {

class FrameWindow;

class FrameHost final : public CommandHost {
 public:
  FrameHost(FrameWindow& frame, AppState& state) : f_(frame), state_(state) {}

  CloseAnswer ask_close_question(const std::string& name) override;
  bool ask_save_question(const std::string& name) override;
  std::optional<ScaleFieldTexts> ask_scale(const ScaleFieldTexts& opening) override;
  std::optional<std::string> choose_open_path() override;
  std::optional<std::string> choose_save_as_path() override;
  std::optional<std::string> choose_import_path() override;
  std::optional<std::string> choose_export_path() override;
  void report_write_failure(const std::string& path, const std::string& reason) override;
  bool shows_import_scale_dialog() const override { return true; }
  std::optional<std::size_t> ask_column(const std::string& path, const std::vector<std::string>& names) override;
  bool ask_resample(const std::string& path, double smallest_step, double largest_step) override;
  void report_import_warnings(const std::string& path, const std::vector<std::string>& messages) override;
  void report_import_refused(const std::string& path, const std::string& reason) override;
  Flush save_flush() const override { return Flush::ToDisk; }
  std::optional<ResizeTexts> ask_resize() override;

  std::optional<WaveFieldTexts> ask_standard_waveform(AppState& state) override;
  std::optional<FormulaAnswer> ask_formula(AppState& state) override;
  void show_set_start_point() override;
  std::pair<SampleCode, SampleCode> visible_levels(const AppState& state) override;

 private:
  std::optional<std::string> file_dialog(QFileDialog::AcceptMode mode, const QString& title, const QString& filter,
                                         const char* suffix);
  /// Data Import and Data Export: the text filter first (the default), then
  /// one per value format; the default suffix follows the chosen filter.
  std::optional<std::string> file_dialog(QFileDialog::AcceptMode mode, const QString& title, const QStringList& filters,
                                         const std::function<QString(const QString&)>& suffix_of_filter);
  std::optional<std::string> data_file_dialog(QFileDialog::AcceptMode mode, const QString& title);
  void show_message(const QString& text);

  FrameWindow& f_;
  AppState& state_;
};

}  // namespace zrt::app
