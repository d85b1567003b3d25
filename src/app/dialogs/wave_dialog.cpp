#include "dialogs/wave_dialog.h"

#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>

#include "dialogs/ok_cancel.h"
#include "dialogs/window_caption.h"
#include "resources/images.h"
#include "synthesis/generators.h"

namespace zrt::app {

// Dialog units to pixels for the dialog's 10-point font.
constexpr double kUnitX = 1.7;
constexpr double kUnitY = 1.6;

QRect dialog_rect(int x, int y, int w, int h) {
  return {static_cast<int>(x * kUnitX), static_cast<int>(y * kUnitY), static_cast<int>(w * kUnitX),
          static_cast<int>(h * kUnitY)};
}

void paint_wave_preview(QPainter& p, const std::array<int, 180>& rows) {
  p.setPen(QPen(Qt::white, 1));
  p.setBrush(Qt::white);
  p.drawRect(0, 0, 180, 120);
  p.setPen(QPen(QColor(255, 255, 0), 1));
  p.drawLine(0, 59, 180, 59);
  p.setPen(QPen(Qt::black, 1));
  for (int x = 0; x < 179; ++x) {
    p.drawLine(x, rows[static_cast<std::size_t>(x)], x + 1, rows[static_cast<std::size_t>(x + 1)]);
  }
}

/// The 180 x 120 preview picture; every paint draws the shape anew (so NOISE
/// advances the noise sequence with each draw).
class WavePreview : public QWidget {
 public:
  WavePreview(AppState& state, QWidget* parent) : QWidget(parent), state_(state) {}
  std::array<int, 180> rows{};

 protected:
  void paintEvent(QPaintEvent*) override {
    rows = wave_preview_rows(state_);
    QPainter p(this);
    paint_wave_preview(p, rows);
  }

 private:
  AppState& state_;
};

namespace {

struct FieldLayout {
  WaveField field;
  const char* label;
  int y;
};
constexpr FieldLayout kFields[] = {
    {WaveField::Length, " LENGTH [w]", 26},         {WaveField::Cycles, " CYCLES ", 39},
    {WaveField::Amplitude, "  AMPL  [V]", 52},      {WaveField::Offset, " OFFSET [V]", 65},
    {WaveField::Phase, " PHASE[deg]", 78},          {WaveField::Duty, "  DUTY  [%]", 91},
    {WaveField::ZeroCrossings, " ZERO CROSS", 104}, {WaveField::Damping, " DAMP FACT", 117},
};

// The label texts line up their names and units with blanks, as in the
// dialog's fixed-pitch face: a fixed-pitch font, as large as the dialog's
// but no larger than lets the longest label fill its 48-unit width.
QFont label_font(const QFont& dialog_font, int label_width) {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  int size = QFontInfo(dialog_font).pixelSize();
  for (; size > 6; --size) {
    font.setPixelSize(size);
    bool fits = true;
    for (const FieldLayout& f : kFields)
      fits = fits && QFontMetrics(font).horizontalAdvance(QString::fromUtf8(f.label)) < label_width;
    if (fits) break;
  }
  font.setPixelSize(size);
  return font;
}

}  // namespace

WaveDialog::WaveDialog(AppState& state, QWidget* parent) : QDialog(parent), state_(state) {
  set_dialog_caption(this, QStringLiteral("STANDARD WAVEFORM"));
  setModal(true);
  setFixedSize(dialog_rect(0, 0, 254, 167).size());

  auto* icon = new QLabel(this);  // the application icon at the top left
  icon->setPixmap(application_icon().pixmap(32, 32));
  const QRect icon_cell = dialog_rect(3, 5, 20, 20);
  icon->setGeometry(icon_cell.x(), icon_cell.y(), 32, 32);
  const QFont labels = label_font(font(), dialog_rect(24, 6, 48, 12).width());
  auto* list_label = new QLabel(QStringLiteral("  WAVEFORM"), this);
  list_label->setGeometry(dialog_rect(24, 6, 48, 12));
  list_label->setFont(labels);
  list_ = new QComboBox(this);
  list_->setGeometry(dialog_rect(76, 6, 60, 12));
  list_->installEventFilter(this);
  for (const FieldLayout& f : kFields) {
    auto* label = new QLabel(QString::fromUtf8(f.label), this);
    label->setGeometry(dialog_rect(24, f.y, 48, 12));
    label->setFont(labels);
    auto* edit = new QLineEdit(this);
    edit->setGeometry(dialog_rect(76, f.y, 44, 12));
    edit->setAlignment(Qt::AlignRight);
    edit->setMaxLength(99);
    if (f.field == WaveField::Length || f.field == WaveField::ZeroCrossings) {  // whole numbers only
      edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    }
    edit->installEventFilter(this);
    fields_[static_cast<std::size_t>(f.field)] = edit;
    connect(edit, &QLineEdit::textChanged, this, [this, which = f.field] { field_notification(which); });
  }
  preview_ = new WavePreview(state_, this);
  const QRect area = dialog_rect(135, 42, 109, 78);
  preview_->setGeometry(area.x(), area.y(), std::max(area.width(), 181), std::max(area.height(), 121));

  const OkCancelButtons buttons = add_ok_cancel(this);
  buttons.ok->setGeometry(dialog_rect(28, 150, 50, 14));
  buttons.cancel->setGeometry(dialog_rect(104, 150, 50, 14));
  connect(list_, &QComboBox::currentIndexChanged, this, [this] { list_notification(); });

  open_fields();
}

QWidget* WaveDialog::preview() const { return preview_; }
const std::array<int, 180>& WaveDialog::preview_rows() const { return preview_->rows; }

void WaveDialog::open_fields() {
  session_ = open_wave_dialog(state_);
  {
    const QSignalBlocker block(list_);
    for (int i = 0; i < kShapeCount; ++i) {
      const std::string_view name = shape_display_name(i);
      list_->addItem(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    }
    list_->setCurrentIndex(state_.wave.shape);
  }
  show_session_texts();
  apply_enables();
}

WaveFieldTexts WaveDialog::texts() const {
  WaveFieldTexts out;
  for (int i = 0; i < kWaveFieldCount; ++i) {
    out[static_cast<std::size_t>(i)] = fields_[static_cast<std::size_t>(i)]->text().toStdString();
  }
  return out;
}

void WaveDialog::show_session_texts() {
  // The session's rewrite of a field is not a notification of its own.
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    const QString text = QString::fromStdString(session_.texts[i]);
    if (fields_[i]->text() == text) continue;
    const QSignalBlocker block(fields_[i]);
    fields_[i]->setText(text);
  }
}

void WaveDialog::apply_enables() {
  const WaveFieldEnables& e = state_.wave.enables;
  field(WaveField::Cycles)->setEnabled(e.cycles);
  field(WaveField::Amplitude)->setEnabled(e.amplitude);
  field(WaveField::Offset)->setEnabled(true);
  field(WaveField::Phase)->setEnabled(e.phase);
  field(WaveField::Duty)->setEnabled(e.duty);
  field(WaveField::ZeroCrossings)->setEnabled(e.zero_crossings);
  field(WaveField::Damping)->setEnabled(e.damping);
  field(WaveField::Length)->setEnabled(true);
}

void WaveDialog::field_notification(WaveField which) {
  // The session filters the text and applies the recomputation rule.
  const bool read = paste_wave_field(state_, session_, which, field(which)->text().toStdString());
  show_session_texts();
  if (read) preview_->update();
}

void WaveDialog::list_notification() {
  const int index = list_->currentIndex();
  if (index < 0) {
    recompute(kIdWaveShapeList);
    return;
  }
  if (wave_dialog_shape_selected(state_, session_, index)) {
    apply_enables();
    show_session_texts();
    preview_->update();
  }
}

void WaveDialog::recompute(int control) {
  if (!wave_dialog_notified(state_, session_, control)) return;
  show_session_texts();
  preview_->update();
}

bool WaveDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    if (watched == list_) {
      recompute(kIdWaveShapeList);
    } else {
      for (const FieldLayout& f : kFields) {
        if (watched == field(f.field)) recompute(wave_field_control_id(f.field));
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace zrt::app
