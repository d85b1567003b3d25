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

#include "dialogs/about_dialog.h"
#include "dialogs/window_caption.h"
#include "document/command_ids.h"
#include "document/math_ops.h"
#include "editor/document_window.h"
#include "editor/view_window.h"
#include "formats/file_commands.h"
#include "formats/waveform_files.h"
#include "measure/measure_views.h"
#include "printing/print_commands.h"
#include "resources/fonts.h"
#include "resources/images.h"
#include "shell/command_actions.h"
#include "shell/frame_host.h"
#include "shell/menu_model.h"
#include "shell/screen_fit.h"
#include "shell/status_bar.h"
#include "transfer/settings.h"
#include "transfer/transmit.h"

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
      host_(std::make_unique<FrameHost>(*this, state)),
      printing_(std::make_unique<PrintCommands>()) {
  setObjectName(QStringLiteral("Korvane1"));
  setWindowTitle(title());
  setWindowIcon(application_icon());
  build_menu();
  measure_ = std::make_unique<MeasureViews>(state_, *this);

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
  update_actions();

  clock_ = new QTimer(this);
  clock_->setInterval(500);
  connect(clock_, &QTimer::timeout, this, &FrameWindow::tick_clock);
  clock_->start();
  // The desktop session asks before a log-off: refuse while a document is
  // open (or a transmission runs), so that no work is lost unasked.
  connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
    if (state_.document_open || state_.transfer_busy) manager.cancel();
  });
  open_within_screen(this, QSize(1024, 768));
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
  const CommandRow* row = find_command(id);
  return row ? qt_standard_key(row->key) : QKeySequence::UnknownKey;
}

QList<QKeySequence> FrameWindow::shortcuts(int id) {
  const CommandRow* row = find_command(id);
  return row ? command_shortcuts(*row) : QList<QKeySequence>{};
}

QAction* FrameWindow::add_command_action(int id, Door door, std::map<RadioGroup, QActionGroup*>& groups) {
  QAction* a = make_command_action(*find_command(id), door, this, groups);
  connect(a, &QAction::triggered, this, [this, id] { on_command(id); });
  (door == Door::Menu ? menu_actions_ : toolbar_actions_)[id] = a;
  return a;
}

void FrameWindow::build_menu() {
  menuBar()->setObjectName(QStringLiteral("MENU_MAIN"));
  std::map<RadioGroup, QActionGroup*> groups;
  std::function<void(QMenu*, const std::vector<MenuEntry>&)> fill = [&](QMenu* menu, const auto& entries) {
    for (const auto& e : entries) {
      if (e.kind == MenuEntry::Kind::Separator) {
        menu->addSeparator();
      } else if (e.kind == MenuEntry::Kind::Submenu) {
        fill(menu->addMenu(QString::fromStdString(e.text)), e.children);
      } else {
        menu->addAction(add_command_action(e.id, Door::Menu, groups));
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
  std::map<RadioGroup, QActionGroup*> groups;
  for (const int id : toolbar_layout()) {
    if (id == 0) {
      toolbar_->addSeparator();
    } else {
      toolbar_->addAction(add_command_action(id, Door::Toolbar, groups));
    }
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

void FrameWindow::update_actions() {
  // The document window enables the document-only commands while it exists.
  const bool open = document_ != nullptr;
  update_command_actions(menu_actions_, Door::Menu, state_, open);
  update_command_actions(toolbar_actions_, Door::Toolbar, state_, open);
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
    // document; its window goes with it.
    const bool closed = close_active_document(state_, *host_);
    sync_document_window();
    return closed;
  };
  hooks.destroyed = [this] { write_settings(); };
  measure_->watch(hooks.zoom);
  document_ = new DocumentWindow(state_, std::move(hooks));
  subwindow_ = client_->addSubWindow(document_);
  subwindow_->setObjectName(QStringLiteral("Korvane2"));
  subwindow_->setAttribute(Qt::WA_DeleteOnClose);
  subwindow_->setWindowTitle(QString::fromStdString(state_.document_name));
  subwindow_->showMaximized();
  update_actions();
}

void FrameWindow::destroy_document_window() {
  if (!document_) return;
  document_->set_closing();
  QMdiSubWindow* sub = subwindow_.data();
  document_ = nullptr;
  subwindow_ = nullptr;
  update_actions();  // greyed before the window goes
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
  measure_->follow_document();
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
  set_dialog_caption(&box, box.windowTitle());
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

void FrameWindow::on_command(int id) { apply_effects(run_command(state_, id, *host_)); }

void FrameWindow::apply_effects(const CommandEffects& effects) {
  if (effects.refused) {
    update_actions();  // undo any mark that the toolkit moved by itself
    return;
  }
  if (effects.document_closed) destroy_document_window();
  if (effects.document_created) create_document_window();
  if (document_ && effects.tool_changed) document_->zoom_window()->repaint_canvas();
  if (document_ && effects.view_changed) document_->follow_view();
  if (effects.toggled != 0) show_toggled(effects.toggled);
  if (document_ && effects.all_selected) {
    // The labels do not change; a later repaint of the document window
    // would repaint the canvas too and wipe the mark drawn here.
    document_->view_window()->update();
    document_->zoom_window()->mark_all_selected();
  }
  if (effects.window_command != 0) run_window_command(effects.window_command);
  // Every command that changes the document or its scales relies on this.
  if (effects.refresh) sync_document_window();
  update_actions();
  measure_->follow_document();
}

void FrameWindow::show_toggled(int id) {
  if (id == cmd::ToolBar) {
    toolbar_->setVisible(state_.transfer.toolbar_visible);
  } else if (id == cmd::StatusBar) {
    status_->setVisible(state_.transfer.statusbar_visible);
  } else if (id == cmd::Measurements) {
    measure_->follow_document();
    return;
  } else {
    if (!document_) return;
    document_->view_window()->setVisible(state_.view_window_visible);
    document_->lay_out_panes();
    return;
  }
  lay_out_client();
}

void FrameWindow::run_window_command(int id) {
  switch (id) {
    case cmd::PrinterSetup: printing_->printer_setup(this, state_); break;
    case cmd::Print:
      if (const auto failed = printing_->print(this, state_)) host_->report_write_failure(failed->path, failed->reason);
      break;
    case cmd::Transmit: run_transmit(this, state_); break;
    case cmd::Exit:
      if (exit_requested()) close();
      break;
    case cmd::About: show_about_dialog(this); break;
    case cmd::Spectrum: measure_->show_spectrum(); break;
    case cmd::CancelDrag:
      if (document_) document_->zoom_window()->cancel_drag();
      break;
    default: break;
  }
}

void FrameWindow::open_file_argument(const std::string& path) {
  zrt::open_file_argument(state_, *host_, path);
  sync_document_window();
  update_actions();
}

void FrameWindow::show_open_document() {
  sync_document_window();
  update_actions();
}

}  // namespace zrt::app
