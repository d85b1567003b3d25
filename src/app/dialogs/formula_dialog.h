#pragma once
// The FORMULA dialog: an expression and a LENGTH, a preview redrawn a moment
// after each change, the parser's message with its position marked, OK and
// CANCEL. The rules are the core's (formula/formula_dialog.h).
#include <QDialog>
#include <array>
#include <vector>

#include "document/app_state.h"
#include "formula/formula_dialog.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace zrt::app {

class FormulaPreview;

class FormulaDialog : public QDialog {
  Q_OBJECT
 public:
  /// Milliseconds after the last keystroke before the preview is redrawn.
  static constexpr int kPreviewDelayMs = 150;

  FormulaDialog(AppState& state, QWidget* parent = nullptr);

  QLineEdit* expression_field() const { return expression_; }
  QLineEdit* length_field() const { return length_; }
  QPushButton* ok_button() const { return ok_; }
  QLabel* message_line() const { return message_; }
  QWidget* preview() const;
  /// The rows of the preview last computed (y = 59 - value, 0 ... 120).
  const std::array<int, 180>& preview_rows() const;

  /// Evaluates the fields and redraws the preview and the message line, as
  /// the end of the delay after typing does.
  void update_preview();

  void accept() override;
  void reject() override;
  /// The fields' texts, as OK hands them on.
  FormulaFieldTexts texts() const;

 private:
  void show_outcome(const FormulaFieldCheck& check);

  AppState& state_;
  QLineEdit* expression_ = nullptr;
  QLineEdit* length_ = nullptr;
  QLabel* message_ = nullptr;
  QPushButton* ok_ = nullptr;
  FormulaPreview* preview_ = nullptr;
  QTimer* delay_ = nullptr;
};

/// Shows the dialog; the texts OK confirmed (the router fills the standard
/// buffer from them), nullopt for CANCEL.
std::optional<FormulaFieldTexts> show_formula_dialog(QWidget* parent, AppState& state);

}  // namespace zrt::app
