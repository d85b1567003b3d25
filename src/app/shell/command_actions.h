#pragma once
// Qt actions made from rows of the core's command table: one place that
// turns a row into an action for a door (menu, toolbar, context menu), and
// one pass that brings the actions' enabled and check states up to date.
#include <QAction>
#include <QKeySequence>
#include <QList>
#include <map>

#include "shell/command_table.h"

class QActionGroup;

namespace zrt::app {

/// The desktop's standard key for `key` (UnknownKey for none).
QKeySequence::StandardKey qt_standard_key(StandardKey key);
/// The keys of a row: its standard key's bindings (Ctrl+Q for Quit where the
/// platform binds none); none for a row without a standard key.
QList<QKeySequence> command_shortcuts(const CommandRow& row);
/// The toolbar button's image of a row.
QIcon command_icon(const CommandRow& row);

/// The doors, each with its own action of a row.
enum class Door { Menu, Toolbar, ContextMenu };

/// A new action of `row` at `door`, owned by `parent`: its text, its data
/// (the command id), checkable where the row is (in `groups` by radio
/// group), the menu's standard keys and the toolbar's image and tooltip.
QAction* make_command_action(const CommandRow& row, Door door, QObject* parent,
                             std::map<RadioGroup, QActionGroup*>& groups);

/// One pass over the actions of a door: check marks from `state` and, in
/// the menu, greying while no document is open (the toolbar and context
/// menu are never greyed).
void update_command_actions(const std::map<int, QAction*>& actions, Door door, const AppState& state,
                            bool document_open);

}  // namespace zrt::app
