#pragma once
// Every command as one row: its texts at each door (menu, zoom window's
// context menu, toolbar tooltip), its script word, whether the menu greys it
// and whether it runs while no document is open, its radio group and check
// mark, its standard key and its toolbar image. The menus, the toolbar, the
// context menu, the script's verbs and the router's guard all read it.
#include <string_view>
#include <vector>

#include "document/app_state.h"

namespace zrt {

/// The exclusive groups of check marks.
enum class RadioGroup { None, Tool, XScale, YScale };

/// The desktop's standard keys a menu item shows (Quit for Exit).
enum class StandardKey { None, New, Open, Save, Print, Quit, Undo, Copy, Cut, Paste, Delete, SelectAll };

/// A toolbar button's image: the desktop's standard one for the command, or
/// one of the program's own bitmaps.
enum class ToolbarImage { None, Standard, ZoomIn, ZoomOut, Select, FreeHand, Line, Exit };

/// The script's word for a command and how many arguments it takes
/// (max_args -1: any number).
struct ScriptWord {
  const char* word = nullptr;
  int min_args = 0;
  int max_args = 0;
};

struct CommandRow {
  int id = 0;
  const char* menu_text = nullptr;     // with the '&' mnemonic; nullptr: in no menu bar item
  const char* context_text = nullptr;  // the context menu's text where it differs from the menu's
  const char* tooltip = nullptr;       // the toolbar button's tooltip
  ScriptWord script{};
  /// Greyed and disabled in the menu while no document is open.
  bool greyed_without_document = false;
  /// Carried out while no document is open; otherwise the router drops it.
  /// Independent of the greying: Select Scale is greyed but runs (it sets
  /// the defaults), the zoom commands are not greyed but do nothing.
  bool runs_without_document = false;
  RadioGroup group = RadioGroup::None;
  /// The check mark; nullptr for a command that is not checkable.
  bool (*checked)(const AppState&) = nullptr;
  StandardKey key = StandardKey::None;
  ToolbarImage image = ToolbarImage::None;

  bool checkable() const { return checked != nullptr; }
  /// The text of the zoom window's context-menu entry.
  const char* context_menu_text() const { return context_text ? context_text : menu_text; }
};

/// Every command, in the order of the menus, then the commands of no menu.
const std::vector<CommandRow>& command_table();

/// The row of command `id`; nullptr for an id that is no command.
const CommandRow* find_command(int id);

/// True when the router carries out `id` in `state` (an unknown id goes to
/// the caller's windows and counts as runnable).
bool command_runs(const AppState& state, int id);

}  // namespace zrt
