#include "measure/measurements_panel.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <string_view>

#include "measure/measurements.h"
#include "modules/module_loader.h"
#include "numtext/number_text.h"

namespace zrt::app {

namespace {

QString quantity(double value, int digits, QuantityStyle style) {
  return QString::fromStdString(format_quantity(static_cast<float>(value), digits, style)).trimmed();
}

// The digits of the status bar's readout: 6 for time, 3 for volts.
QString seconds(double v) { return quantity(v, 6, QuantityStyle::Seconds); }
QString volts(double v) { return quantity(v, 3, QuantityStyle::Volt); }
QString hertz(double v) { return quantity(v, 6, QuantityStyle::Frequency); }

// A measured value in its unit, as the tool names it.
QString item_text(std::string_view key, double value) {
  if (key == "duration" || key == "period") return seconds(value);
  if (key == "frequency") return hertz(value);
  return volts(value);
}

std::vector<std::pair<QString, QString>> measurement_rows(const AppState& state) {
  std::vector<std::pair<QString, QString>> rows;
  const SampleRange range = measured_range(state);
  rows.emplace_back(QStringLiteral("range"), QStringLiteral("%1 ... %2").arg(range.first).arg(range.last));
  rows.emplace_back(QStringLiteral("samples"), QString::number(std::max(0, range.count())));
  if (range.count() < 1) return rows;
  Measurements m;
  try {
    m = measure(state.doc, range);
  } catch (const ModuleUnavailable& e) {  // a broken installation: say so, keep the editor
    rows.emplace_back(QStringLiteral("error"), QString::fromStdString(e.what()));
    return rows;
  }
  // The tool's items in its order; the samples are in already.
  for (const auto& [key, value] : measurement_items(m)) {
    if (key != "samples") rows.emplace_back(QString::fromStdString(key), item_text(key, value));
  }
  if (selected_range(state)) {
    const CursorValues c = cursor_values(state.doc, state.selection);
    if (c.delta_t) rows.emplace_back(QStringLiteral("delta-t"), seconds(*c.delta_t));
    if (c.inverse_delta_t) rows.emplace_back(QStringLiteral("1/delta-t"), hertz(*c.inverse_delta_t));
    rows.emplace_back(QStringLiteral("delta-v"), volts(c.delta_v));
  }
  return rows;
}

QString row_title(const QString& key) {
  if (key == QLatin1String("delta-t")) return QStringLiteral("\u0394t");
  if (key == QLatin1String("1/delta-t")) return QStringLiteral("1/\u0394t");
  if (key == QLatin1String("delta-v")) return QStringLiteral("\u0394V");
  return key;
}

}  // namespace

MeasurementsPanel::MeasurementsPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("MeasurementsPanel"));
  auto* outer = new QVBoxLayout(this);
  grid_ = new QGridLayout;
  outer->addLayout(grid_);
  outer->addStretch(1);
}

void MeasurementsPanel::set_rows(const std::vector<std::pair<QString, QString>>& rows) {
  // Rows come and go with the selection and the frequency: rebuilt only when the keys change.
  bool same = rows.size() == values_.size();
  for (std::size_t i = 0; same && i < rows.size(); ++i) same = rows[i].first == values_[i].first;
  if (!same) {
    while (QLayoutItem* item = grid_->takeAt(0)) {
      delete item->widget();
      delete item;
    }
    values_.clear();
    for (const auto& [key, text] : rows) {
      const int row = static_cast<int>(values_.size());
      grid_->addWidget(new QLabel(row_title(key), this), row, 0);
      auto* value = new QLabel(this);
      value->setObjectName(key);
      value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      value->setTextInteractionFlags(Qt::TextSelectableByMouse);
      grid_->addWidget(value, row, 1);
      values_.emplace_back(key, value);
    }
  }
  for (std::size_t i = 0; i < rows.size(); ++i) values_[i].second->setText(rows[i].second);
}

void MeasurementsPanel::show_values(const AppState& state) {
  set_rows(state.document_open ? measurement_rows(state) : std::vector<std::pair<QString, QString>>{});
}

QString MeasurementsPanel::value_text(const QString& key) const {
  for (const auto& [k, label] : values_) {
    if (k == key) return label->text();
  }
  return {};
}

}  // namespace zrt::app
