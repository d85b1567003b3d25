#include "shell/frame_window.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QSessionManager>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <functional>

#include "document/command_ids.h"
#include "document/math_ops.h"
#include "editor/document_window.h"
#include "editor/view_window.h"
#include "formats/file_commands.h"
#include "formats/waveform_files.h"
#include "printing/print_commands.h"
#include "resources/fonts.h"
#include "resources/images.h"
#include "shell/frame_host.h"
#include "shell/menu_model.h"
#include "shell/status_bar.h"
#include "transfer/settings.h"

namespace zrt::app {

QString FrameWindow::title() { return QStringLiteral("ZRT770 ARBITRARY WAVEFORM DATA"); }

namespace {

constexpr int kToolBarHeight = 28;
constexpr int kStatusBarHeight = 17;
constexpr int kFirstChildId = 100000;

// The frame's client area: the toolbar, the MDI area and the status bar are
// placed by hand so that their rectangles are exactly the layout's numbers.
class FrameClient : public QWidget {
 public:
  std::function<void()> on_resize;

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    if (on_resize) on_resize();
  }
};

}  // namespace

FrameWindow::FrameWindow(AppState& state, QString settings_path, QWidget* parent)
    : QMainWindow(parent),
      state_(state),
      settings_path_(std::move(settings_path)),
      host_(std::make_unique<FrameHost>(*this)),
      printing_(std::make_unique<PrintCommands>()) {
  setObjectName(QStringLiteral("Korvane1"));
  setWindowTitle(title());
  setWindowIcon(application_icon());
  build_menu();

  auto* client = new FrameClient;
  setCentralWidget(client);
  build_tool_bar();
  toolbar_->setParent(client);
  status_ = new StatusBar(client);
  client_ = new QMdiArea(client);
  client_->setObjectName(QStringLiteral("MDICLIENT"));
  client_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  client->on_resize = [this] { lay_out_client(); };

  toolbar_->setVisible(state_.transfer.toolbar_visible);
  status_->setVisible(state_.transfer.statusbar_visible);
  lay_out_client();
  set_document_commands_enabled(false);
  sync_marks();

  clock_ = new QTimer(this);
  clock_->setInterval(500);
  connect(clock_, &QTimer::timeout, this, &FrameWindow::tick_clock);
  clock_->start();
  // The desktop session asks before a log-off: refuse while a document is
  // open (or a transmission runs), so that no work is lost unasked.
  connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
    if (state_.document_open || state_.transfer_busy) manager.cancel();
  });
  resize(1024, 768);
}

FrameWindow::~FrameWindow() {
  // The document window's destructor reads the frame's state: let it go first.
  if (subwindow_) delete subwindow_.data();
  // A closed one whose deletion is still pending would otherwise run its
  // destroyed hook (the settings write) on a frame that is gone.
  if (closing_subwindow_) delete closing_subwindow_.data();
  document_ = nullptr;
}

QKeySequence::StandardKey FrameWindow::standard_key(int id) {
  switch (id) {
    case cmd::New: return QKeySequence::New;
    case cmd::Open: return QKeySequence::Open;
    case cmd::Save: return QKeySequence::Save;
    case cmd::Print: return QKeySequence::Print;
    case cmd::Exit: return QKeySequence::Quit;
    case cmd::Undo: return QKeySequence::Undo;
    case cmd::Copy: return QKeySequence::Copy;
    case cmd::Cut: return QKeySequence::Cut;
    case cmd::Paste: return QKeySequence::Paste;
    case cmd::Delete: return QKeySequence::Delete;
    case cmd::SelectAll: return QKeySequence::SelectAll;
    default: return QKeySequence::UnknownKey;
  }
}

QList<QKeySequence> FrameWindow::shortcuts(int id) {
  const QKeySequence::StandardKey key = standard_key(id);
  if (key == QKeySequence::UnknownKey) return {};
  QList<QKeySequence> keys = QKeySequence::keyBindings(key);
  // Platforms without a desktop's key scheme (offscreen, minimal) bind no Quit.
  if (keys.isEmpty() && key == QKeySequence::Quit) keys.append(QKeySequence(Qt::CTRL | Qt::Key_Q));
  return keys;
}

void FrameWindow::build_menu() {
  menuBar()->setObjectName(QStringLiteral("MENU_MAIN"));
  auto* tools = new QActionGroup(this);
  auto* x_scale = new QActionGroup(this);
  auto* y_scale = new QActionGroup(this);
  std::function<void(QMenu*, const std::vector<MenuEntry>&)> fill = [&](QMenu* menu, const auto& entries) {
    for (const auto& e : entries) {
      const QString text = QString::fromStdString(e.text);
      if (e.kind == MenuEntry::Kind::Separator) {
        menu->addSeparator();
      } else if (e.kind == MenuEntry::Kind::Submenu) {
        fill(menu->addMenu(text), e.children);
      } else {
        QAction* a = menu->addAction(text);
        a->setData(e.id);
        const int id = e.id;
        connect(a, &QAction::triggered, this, [this, id] { on_command(id); });
        a->setShortcuts(shortcuts(id));
        menu_actions_[id] = a;
        if (id >= cmd::FreeHand && id <= cmd::Select) a->setActionGroup(tools);
        if (id == cmd::XScaleLength || id == cmd::XScaleTime) a->setActionGroup(x_scale);
        if (id == cmd::YScaleAmpl || id == cmd::YScalePercent) a->setActionGroup(y_scale);
        if (id == cmd::ToolBar || id == cmd::StatusBar || id == cmd::ViewWindow || a->actionGroup())
          a->setCheckable(true);
      }
    }
  };
  for (const auto& top : main_menu()) {
    QMenu* menu = menuBar()->addMenu(QString::fromStdString(top.text));
    fill(menu, top.children);
    if (top.text == "&Options") {
      // The window menu: the open document is listed under the first child id.
      auto* separator = menu->addSeparator();
      auto* window_entry = menu->addAction(QString());
      window_entry->setData(kFirstChildId);
      connect(menu, &QMenu::aboutToShow, this, [this, separator, window_entry] {
        const bool open = subwindow_ != nullptr;
        separator->setVisible(open);
        window_entry->setVisible(open);
        if (open) window_entry->setText(QStringLiteral("&1 ") + subwindow_->windowTitle());
      });
      connect(window_entry, &QAction::triggered, this, [this] {
        if (subwindow_) client_->setActiveSubWindow(subwindow_);
      });
    }
  }
}

void FrameWindow::build_tool_bar() {
  toolbar_ = new QToolBar;
  toolbar_->setObjectName(QStringLiteral("ToolBar"));
  toolbar_->setIconSize(QSize(16, 16));
  toolbar_->setFixedHeight(kToolBarHeight);
  for (const auto& entry : toolbar_entries()) {
    if (entry.id == 0) {
      toolbar_->addSeparator();
      continue;
    }
    QIcon icon;
    switch (entry.id) {
      case cmd::HZoomIn: icon = QIcon(zoom_in_image()); break;
      case cmd::HZoomOut: icon = QIcon(zoom_out_image()); break;
      case cmd::Select: icon = QIcon(select_image()); break;
      case cmd::FreeHand: icon = QIcon(free_hand_image()); break;
      case cmd::Line: icon = QIcon(line_image()); break;
      case cmd::Exit: icon = QIcon(exit_image()); break;
      default: icon = standard_image(entry.id); break;
    }
    QAction* a = toolbar_->addAction(icon, QString::fromLatin1(entry.tooltip));
    a->setToolTip(QString::fromLatin1(entry.tooltip));
    a->setData(entry.id);
    const int id = entry.id;
    if (id >= cmd::FreeHand && id <= cmd::Select) a->setCheckable(true);
    connect(a, &QAction::triggered, this, [this, id] { on_command(id); });
    toolbar_actions_[id] = a;
  }
}

QAction* FrameWindow::menu_action(int id) const {
  auto it = menu_actions_.find(id);
  return it == menu_actions_.end() ? nullptr : it->second;
}

QAction* FrameWindow::toolbar_action(int id) const {
  auto it = toolbar_actions_.find(id);
  return it == toolbar_actions_.end() ? nullptr : it->second;
}

QWidget* FrameWindow::status_bar_widget() const { return status_; }
QLabel* FrameWindow::status_part(int part) const { return status_->part(part); }

void FrameWindow::lay_out_client() {
  QWidget* c = centralWidget();
  const int w = c->width();
  const int h = c->height();
  const int offset = toolbar_->isVisibleTo(this) ? kToolBarHeight : 0;
  const bool status_shown = status_->isVisibleTo(this);
  const int client_height = status_shown ? h - offset - kStatusBarHeight : h - offset;
  client_->setGeometry(0, offset, w, std::max(0, client_height));
  toolbar_->setGeometry(0, 0, w, kToolBarHeight);
  status_->setGeometry(0, h - kStatusBarHeight, w, kStatusBarHeight);
  status_->set_parts(w);
  if (document_) {
    document_->repaint_all();
    document_->zoom_window()->update_zoom_clip();
  }
}

void FrameWindow::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  if (document_) document_->zoom_window()->update_zoom_clip();
}

void FrameWindow::tick_clock() {
  const QTime t = QTime::currentTime();
  status_->part(2)->setText(QString::fromStdString(clock_text(t.hour(), t.minute(), t.second())));
}

void FrameWindow::set_document_commands_enabled(bool enabled) {
  for (int id : document_only_commands())
    if (QAction* a = menu_action(id)) a->setEnabled(enabled);
}

void FrameWindow::sync_marks() {
  const int tool = cmd::FreeHand + static_cast<int>(state_.editor.tool);
  for (int id = cmd::FreeHand; id <= cmd::Select; ++id) {
    menu_action(id)->setChecked(id == tool);
    toolbar_action(id)->setChecked(id == tool);
  }
  menu_action(state_.x_scale == cmd::XScaleLength ? cmd::XScaleLength : cmd::XScaleTime)->setChecked(true);
  menu_action(state_.y_scale == cmd::YScalePercent ? cmd::YScalePercent : cmd::YScaleAmpl)->setChecked(true);
  menu_action(cmd::ToolBar)->setChecked(state_.transfer.toolbar_visible);
  menu_action(cmd::StatusBar)->setChecked(state_.transfer.statusbar_visible);
  menu_action(cmd::ViewWindow)->setChecked(state_.view_window_visible);
}

void FrameWindow::create_document_window() {
  if (document_) return;
  DocumentWindowHooks hooks;
  hooks.zoom.send_command = [this](int id) { on_command(id); };
  hooks.zoom.show_readout = [this](const QString& text) { status_->part(1)->setText(text); };
  hooks.zoom.repaint_overview_strip = [this](int x0, int x1) {
    if (document_) document_->view_window()->repaint_strip(x0, x1);
  };
  hooks.zoom.repaint_overview = [this] {
    if (document_) document_->view_window()->repaint();
  };
  hooks.zoom.repaint_document = [this] {
    if (document_) document_->update();
  };
  hooks.zoom.execute_pending_math = [this] {
    if (execute_pending_math(state_, *host_)) repaint_document();
  };
  hooks.close_requested = [this] {
    if (state_.transfer_busy) return false;
    // The close box: the core asks the question and, when allowed, ends the
    // document through document_closed().
    return close_active_document(state_, *host_);
  };
  hooks.destroyed = [this] { write_settings(); };
  document_ = new DocumentWindow(state_, std::move(hooks));
  subwindow_ = client_->addSubWindow(document_);
  subwindow_->setObjectName(QStringLiteral("Korvane2"));
  subwindow_->setAttribute(Qt::WA_DeleteOnClose);
  subwindow_->setWindowTitle(QString::fromStdString(state_.document_name));
  subwindow_->showMaximized();
  set_document_commands_enabled(true);
}

void FrameWindow::destroy_document_window() {
  if (!document_) return;
  set_document_commands_enabled(false);
  document_->set_closing();
  QMdiSubWindow* sub = subwindow_.data();
  document_ = nullptr;
  subwindow_ = nullptr;
  if (!sub) return;
  sub->hide();
  client_->removeSubWindow(sub);
  // Deferred: this may run inside the sub-window's own close event.
  sub->deleteLater();
  closing_subwindow_ = sub;
}

void FrameWindow::sync_document_window() {
  if (state_.document_open && !document_) create_document_window();
  if (!state_.document_open && document_) destroy_document_window();
  if (document_ && subwindow_) {
    subwindow_->setWindowTitle(QString::fromStdString(state_.document_name));
    document_->repaint_all();
  }
}

void FrameWindow::repaint_document() {
  if (document_) document_->repaint_all();
}

void FrameWindow::write_settings() { write_settings_file(settings_path_.toStdString(), state_.transfer); }

bool FrameWindow::exit_requested() {
  close_active_document(state_, *host_);
  sync_document_window();
  if (state_.document_open) return false;
  QMessageBox box(QMessageBox::Question, title(), QStringLiteral("Exit Application"),
                  QMessageBox::Ok | QMessageBox::Cancel, this);
  if (box.exec() != QMessageBox::Ok) return false;
  shut_down();
  return true;
}

void FrameWindow::shut_down() {
  if (state_.document_counter != 0) state_.editor.drag_state = DragState::Idle;
  write_settings();
  shutting_down_ = true;
}

void FrameWindow::closeEvent(QCloseEvent* event) {
  if (shutting_down_) {
    event->accept();
    return;
  }
  if (state_.transfer_busy || !exit_requested()) {
    event->ignore();
    return;
  }
  event->accept();
}

void FrameWindow::on_command(int id) {
  switch (run_command(state_, id, *host_)) {
    case CommandOutcome::Refresh:
      // Repaints the document window too: every command that changes the
      // document or its scales relies on this.
      sync_document_window();
      sync_marks();
      break;
    case CommandOutcome::MarksOnly: sync_marks(); break;
    case CommandOutcome::Nothing:
      if (state_.transfer_busy) sync_marks();  // undo any mark that the toolkit moved by itself
      break;
  }
}

void FrameWindow::open_file_argument(const std::string& path) {
  zrt::open_file_argument(state_, *host_, path);
  sync_document_window();
  sync_marks();
}

}  // namespace zrt::app
