#pragma once
// The frame window: menu, toolbar, status bar, clock, the MDI client area
// holding the document window; commands go through the core's router.
#include <QKeySequence>
#include <QMainWindow>
#include <QPointer>
#include <map>
#include <memory>

#include "document/app_state.h"
#include "shell/command_actions.h"
#include "shell/command_router.h"

class QAction;
class QActionGroup;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QToolBar;
class QTimer;

namespace zrt::app {

class DocumentWindow;
class FrameHost;
class MeasureViews;
class PrintCommands;
class StatusBar;

class FrameWindow : public QMainWindow {
  Q_OBJECT
 public:
  /// `settings_path` is where the settings file is written (shut-down and
  /// document window destruction).
  explicit FrameWindow(AppState& state, QString settings_path = QStringLiteral("ZRT770.ini"),
                       QWidget* parent = nullptr);
  ~FrameWindow() override;

  /// Every command id from the menus, the toolbar and the zoom window's
  /// context menu ends here: routed by the core's run_command, then the
  /// windows follow. Returns at once while a transfer is busy.
  void on_command(int id);
  /// The editor's FILE argument: a native file opens as Open does, any other
  /// format is imported as Data Import does (with SELECT SCALE where the
  /// format needs it).
  void open_file_argument(const std::string& path);
  /// Shows the document that was made open in the state from outside the
  /// commands (a recovered one).
  void show_open_document();
  /// The frame's caption, also the caption of its message boxes.
  static QString title();
  /// The desktop's standard key of menu command `id` (New, Open, Save, Print,
  /// Exit as Quit, Undo, Copy, Cut, Paste, Delete, Select All), else UnknownKey.
  static QKeySequence::StandardKey standard_key(int id);
  /// The keys of menu command `id`: its standard key's bindings (Ctrl+Q for
  /// Quit where the platform binds none); none for the other commands.
  static QList<QKeySequence> shortcuts(int id);

  QAction* menu_action(int id) const;
  QAction* toolbar_action(int id) const;
  QToolBar* tool_bar() const { return toolbar_; }
  QWidget* status_bar_widget() const;
  QLabel* status_part(int part) const;
  QMdiArea* client_area() const { return client_; }
  QWidget* frame_client() const { return centralWidget(); }
  DocumentWindow* document_window() const { return document_; }
  MeasureViews& measure_views() const { return *measure_; }

  /// Layout on resize, with the client area's width and height.
  void lay_out_client();
  /// The clock's text for the current local time.
  void tick_clock();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  void build_menu();
  void build_tool_bar();
  /// Builds the action of command `id` at `door`, routed to on_command.
  QAction* add_command_action(int id, Door door, std::map<RadioGroup, QActionGroup*>& groups);
  /// The one pass over every action: greying and check marks from the state.
  void update_actions();
  /// The one place where the windows follow what a command changed.
  void apply_effects(const CommandEffects& effects);
  void show_toggled(int id);
  void run_window_command(int id);
  void sync_document_window();
  void create_document_window();
  void destroy_document_window();
  void repaint_document();
  bool exit_requested();
  void shut_down();
  void write_settings();

  AppState& state_;
  QString settings_path_;
  std::unique_ptr<FrameHost> host_;
  std::unique_ptr<PrintCommands> printing_;
  std::unique_ptr<MeasureViews> measure_;
  QToolBar* toolbar_ = nullptr;
  StatusBar* status_ = nullptr;
  QMdiArea* client_ = nullptr;
  QTimer* clock_ = nullptr;
  QPointer<QMdiSubWindow> subwindow_;
  QPointer<QMdiSubWindow> closing_subwindow_;  // closed, its deletion deferred
  DocumentWindow* document_ = nullptr;
  std::map<int, QAction*> menu_actions_;
  std::map<int, QAction*> toolbar_actions_;
  bool shutting_down_ = false;
};

}  // namespace zrt::app
