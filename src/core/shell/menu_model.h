#pragma once
// The main menu "MENU_MAIN", the toolbar and the document-only commands as
// data, so that every door to a command is built from one table.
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

/// The document-only commands, greyed while no document is open.
const std::vector<int>& document_only_commands();

/// One toolbar position: a separator (id 0) or a button.
struct ToolbarEntry {
  int id = 0;
  const char* tooltip = "";
};
/// The 20 toolbar positions in order.
const std::array<ToolbarEntry, 20>& toolbar_entries();

/// The clock text: hour without a leading zero, "%d:%02d:%02d".
std::string clock_text(int hour, int minute, int second);

}  // namespace zrt
