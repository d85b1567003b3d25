#include "shell/command_actions.h"

#include <QActionGroup>

#include "resources/images.h"

namespace zrt::app {

QKeySequence::StandardKey qt_standard_key(StandardKey key) {
  switch (key) {
    case StandardKey::New: return QKeySequence::New;
    case StandardKey::Open: return QKeySequence::Open;
    case StandardKey::Save: return QKeySequence::Save;
    case StandardKey::Print: return QKeySequence::Print;
    case StandardKey::Quit: return QKeySequence::Quit;
    case StandardKey::Undo: return QKeySequence::Undo;
    case StandardKey::Copy: return QKeySequence::Copy;
    case StandardKey::Cut: return QKeySequence::Cut;
    case StandardKey::Paste: return QKeySequence::Paste;
    case StandardKey::Delete: return QKeySequence::Delete;
    case StandardKey::SelectAll: return QKeySequence::SelectAll;
    case StandardKey::None: break;
  }
  return QKeySequence::UnknownKey;
}

QList<QKeySequence> command_shortcuts(const CommandRow& row) {
  const QKeySequence::StandardKey key = qt_standard_key(row.key);
  if (key == QKeySequence::UnknownKey) return {};
  QList<QKeySequence> keys = QKeySequence::keyBindings(key);
  // Platforms without a desktop's key scheme (offscreen, minimal) bind no Quit.
  if (keys.isEmpty() && key == QKeySequence::Quit) keys.append(QKeySequence(Qt::CTRL | Qt::Key_Q));
  return keys;
}

QIcon command_icon(const CommandRow& row) {
  switch (row.image) {
    case ToolbarImage::Standard: return standard_image(row.id);
    case ToolbarImage::ZoomIn: return QIcon(zoom_in_image());
    case ToolbarImage::ZoomOut: return QIcon(zoom_out_image());
    case ToolbarImage::Select: return QIcon(select_image());
    case ToolbarImage::FreeHand: return QIcon(free_hand_image());
    case ToolbarImage::Line: return QIcon(line_image());
    case ToolbarImage::Exit: return QIcon(exit_image());
    case ToolbarImage::None: break;
  }
  return {};
}

QAction* make_command_action(const CommandRow& row, Door door, QObject* parent,
                             std::map<RadioGroup, QActionGroup*>& groups) {
  auto* action = new QAction(parent);
  action->setData(row.id);
  switch (door) {
    case Door::Menu:
      action->setText(QString::fromLatin1(row.menu_text));
      action->setShortcuts(command_shortcuts(row));
      break;
    case Door::Toolbar:
      action->setIcon(command_icon(row));
      action->setText(QString::fromLatin1(row.tooltip));
      action->setToolTip(QString::fromLatin1(row.tooltip));
      break;
    case Door::ContextMenu: action->setText(QString::fromLatin1(row.context_menu_text())); break;
  }
  action->setCheckable(row.checkable());
  if (row.group != RadioGroup::None) {
    QActionGroup*& group = groups[row.group];
    if (group == nullptr) group = new QActionGroup(parent);
    action->setActionGroup(group);
  }
  return action;
}

void update_command_actions(const std::map<int, QAction*>& actions, Door door, const AppState& state,
                            bool document_open) {
  for (const auto& [id, action] : actions) {
    const CommandRow* row = find_command(id);
    if (row == nullptr) continue;
    if (door == Door::Menu) action->setEnabled(document_open || !row->greyed_without_document);
    if (row->checkable()) action->setChecked(row->checked(state));
  }
}

}  // namespace zrt::app
