#include "dialogs/formula_dialog.h"

#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>

#include "dialogs/ok_cancel.h"
#include "dialogs/wave_dialog.h"
#include "dialogs/window_caption.h"
#include "resources/images.h"

namespace zrt::app {

/// The 180 x 120 preview, drawn from the rows the dialog last computed.
class FormulaPreview : public QWidget {
 public:
  using QWidget::QWidget;
  std::array<int, 180> rows{};

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    paint_wave_preview(p, rows);
  }
};

namespace {

// The parser's message and, under it, the expression around `position`
// with that character (a blank at the end) marked.
QString error_html(const QString& message, const QString& expression, int position) {
  QString html = QStringLiteral("<span style=\"color:#c00000\">%1</span>").arg(message.toHtmlEscaped());
  if (position < 0) return html;
  constexpr int kContext = 24;
  const int at = std::min(position, static_cast<int>(expression.size()));
  const int from = std::max(0, at - kContext);
  const QString before = expression.mid(from, at - from);
  const QString marked = at < expression.size() ? expression.mid(at, 1) : QStringLiteral(" ");
  const QString after = expression.mid(at + 1, kContext);
  html += QStringLiteral("<br><tt>%1%2<span style=\"background:#ff9090\">%3</span>%4%5</tt>")
              .arg(from > 0 ? QStringLiteral("&hellip;") : QString(), before.toHtmlEscaped(),
                   marked.toHtmlEscaped().replace(QLatin1Char(' '), QStringLiteral("&nbsp;")), after.toHtmlEscaped(),
                   at + 1 + kContext < expression.size() ? QStringLiteral("&hellip;") : QString());
  return html;
}

// muParser counts bytes of the UTF-8 text; the field counts characters.
int character_position(const std::string& expression, int byte_position) {
  if (byte_position < 0) return -1;
  const auto bytes = std::min(static_cast<std::size_t>(byte_position), expression.size());
  return static_cast<int>(QString::fromUtf8(expression.data(), static_cast<qsizetype>(bytes)).size());
}

}  // namespace

FormulaDialog::FormulaDialog(AppState& state, QWidget* parent) : QDialog(parent), state_(state) {
  set_dialog_caption(this, QStringLiteral("FORMULA"));
  setModal(true);
  setFixedSize(460, 290);

  auto* icon = new QLabel(this);
  icon->setPixmap(application_icon().pixmap(32, 32));
  icon->setGeometry(5, 8, 32, 32);
  const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  auto* expression_label = new QLabel(QStringLiteral(" FORMULA"), this);
  expression_label->setFont(fixed);
  expression_label->setGeometry(40, 12, 80, 22);
  expression_ = new QLineEdit(this);
  expression_->setObjectName(QStringLiteral("expression"));
  expression_->setGeometry(120, 10, 330, 24);
  expression_->setFont(fixed);
  auto* length_label = new QLabel(QStringLiteral(" LENGTH [w]"), this);
  length_label->setFont(fixed);
  length_label->setGeometry(40, 44, 80, 22);
  length_ = new QLineEdit(this);
  length_->setObjectName(QStringLiteral("length"));
  length_->setGeometry(120, 42, 75, 24);
  length_->setAlignment(Qt::AlignRight);
  length_->setMaxLength(99);
  length_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), length_));

  preview_ = new FormulaPreview(this);
  preview_->setGeometry(250, 76, 181, 121);

  message_ = new QLabel(this);
  message_->setObjectName(QStringLiteral("message"));
  message_->setGeometry(12, 205, 436, 40);
  message_->setTextFormat(Qt::RichText);
  message_->setWordWrap(true);
  message_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  const OkCancelButtons buttons = add_ok_cancel(this);
  ok_ = buttons.ok;
  ok_->setGeometry(48, 252, 85, 26);
  buttons.cancel->setGeometry(177, 252, 85, 26);

  delay_ = new QTimer(this);
  delay_->setSingleShot(true);
  delay_->setInterval(kPreviewDelayMs);
  connect(delay_, &QTimer::timeout, this, &FormulaDialog::update_preview);

  const FormulaFieldTexts opening = formula_dialog_opening_texts(state_);
  expression_->setText(QString::fromStdString(opening.expression));
  length_->setText(QString::fromStdString(opening.length));
  update_preview();
  // Typing restarts the delay, so the preview follows once the user pauses.
  connect(expression_, &QLineEdit::textChanged, delay_, qOverload<>(&QTimer::start));
  connect(length_, &QLineEdit::textChanged, delay_, qOverload<>(&QTimer::start));
}

QWidget* FormulaDialog::preview() const { return preview_; }
const std::array<int, 180>& FormulaDialog::preview_rows() const { return preview_->rows; }

FormulaFieldTexts FormulaDialog::texts() const {
  return {expression_->text().toStdString(), length_->text().toStdString()};
}

void FormulaDialog::update_preview() {
  const FormulaFieldCheck check = check_formula_fields(state_, texts());
  if (check.preview_rows) {
    preview_->rows = *check.preview_rows;
    preview_->update();
  }
  show_outcome(check);
}

void FormulaDialog::show_outcome(const FormulaFieldCheck& check) {
  const FormulaOutcome& outcome = check.outcome;
  ok_->setEnabled(check.ok_enabled);
  const QString text = QString::fromStdString(formula_outcome_text(outcome));
  if (outcome.ok()) {
    message_->setText(text.toHtmlEscaped());
    return;
  }
  const std::string expression = expression_->text().toStdString();
  message_->setText(error_html(text, expression_->text(), character_position(expression, outcome.position)));
}

void FormulaDialog::accept() {
  delay_->stop();
  const FormulaFieldCheck check = check_formula_fields(state_, texts());
  if (!check.ok_enabled) {  // OK pressed before the preview caught up with the text
    show_outcome(check);
    return;
  }
  QDialog::accept();
}

void FormulaDialog::reject() {
  // The fields are remembered for the next opening, as the other dialogs keep theirs.
  FormulaFieldTexts now = texts();
  read_formula_fields(state_, now);
  QDialog::reject();
}

std::optional<FormulaFieldTexts> show_formula_dialog(QWidget* parent, AppState& state) {
  FormulaDialog dialog(state, parent);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.texts();
}

}  // namespace zrt::app
