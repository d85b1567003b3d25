#pragma once
// Where the commands stand: the main menu "MENU_MAIN", the zoom window's
// context menu and the toolbar, by command id; every text and state comes
// from the command table (shell/command_table.h).
#include <array>
#include <string>
#include <vector>

namespace zrt {

struct MenuEntry {
  enum class Kind { Item, Separator, Submenu };
  Kind kind = Kind::Item;
  std::string text;                 // with the '&' mnemonic
  int id = 0;                       // command id of an item
  std::vector<MenuEntry> children;  // a submenu's entries
};

/// The six top-level menus in order, each a Submenu entry.
const std::vector<MenuEntry>& main_menu();

/// The zoom window's context menu: "Cansel", the three tools (a radio
/// group), Select All, Wave Forms... and the five edit commands.
const std::vector<MenuEntry>& context_menu();

/// The 20 toolbar positions in order: a command id, or 0 for a separator
/// (texts and images are the command table's).
const std::array<int, 20>& toolbar_layout();

/// The clock text: hour without a leading zero, "%d:%02d:%02d".
std::string clock_text(int hour, int minute, int second);

}  // namespace zrt
