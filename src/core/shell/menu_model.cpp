#include "shell/menu_model.h"

#include <cstdio>

#include "document/command_ids.h"
#include "shell/command_table.h"

namespace zrt {

namespace {

// An item with the command's menu text from the command table.
MenuEntry item(int id) { return {MenuEntry::Kind::Item, find_command(id)->menu_text, id, {}}; }
// A context-menu entry with the command's context-menu text.
MenuEntry context_item(int id) { return {MenuEntry::Kind::Item, find_command(id)->context_menu_text(), id, {}}; }
MenuEntry separator() { return {MenuEntry::Kind::Separator, "", 0, {}}; }
MenuEntry submenu(const char* text, std::vector<MenuEntry> children) {
  return {MenuEntry::Kind::Submenu, text, 0, std::move(children)};
}

std::vector<MenuEntry> build_main_menu() {
  using namespace cmd;
  return {
      submenu("&File", {item(New), item(Open), item(Close), item(Save), item(SaveAs), separator(), item(DataImport),
                        item(DataExport), separator(), item(PrinterSetup), item(Print), separator(), item(Transmit),
                        separator(), item(Exit)}),
      submenu("&Edit", {item(Undo), separator(), item(Cut), item(Copy), item(Paste), item(Delete)}),
      submenu("&View", {submenu("&Horizontal Zoom", {item(HZoomIn), item(HZoomOut), item(HZoomMin), item(HZoomMax)}),
                        submenu("&Vertical Zoom", {item(VZoomIn), item(VZoomOut), item(VZoomMin), item(VZoomMax)}),
                        separator(), submenu("&X Scale", {item(XScaleTime), item(XScaleLength)}),
                        submenu("&Y Scale", {item(YScaleAmpl), item(YScalePercent)}), separator(), item(SelectScale),
                        separator(), item(Measurements), item(Spectrum)}),
      submenu("&Math", {item(AddWaveForm), item(AddWaveBuffer), item(SubWaveForm), item(SubWaveBuffer),
                        item(MulWaveForm), item(MulWaveBuffer), separator(), item(Clipping), item(Abs),
                        submenu("&Mirror", {item(MirrorHorizontal), item(MirrorVertical)}), item(Offset), item(Smooth),
                        separator(), item(Resize)}),
      submenu("&Options",
              {item(FreeHand), item(Line), item(Select), separator(), item(SelectAll), separator(), item(WaveForms),
               item(Formula), separator(), item(ToolBar), item(StatusBar), item(ViewWindow)}),
      submenu("&Help", {item(About)}),
  };
}

std::vector<MenuEntry> build_context_menu() {
  using namespace cmd;
  return {context_item(CancelDrag), separator(),         context_item(FreeHand),  context_item(Line),
          context_item(Select),     separator(),         context_item(SelectAll), separator(),
          context_item(WaveForms),  separator(),         context_item(Undo),      context_item(Cut),
          context_item(Copy),       context_item(Paste), context_item(Delete)};
}

}  // namespace

const std::vector<MenuEntry>& context_menu() {
  static const std::vector<MenuEntry> menu = build_context_menu();
  return menu;
}

const std::vector<MenuEntry>& main_menu() {
  static const std::vector<MenuEntry> menu = build_main_menu();
  return menu;
}

const std::array<int, 20>& toolbar_layout() {
  using namespace cmd;
  static const std::array<int, 20> ids = {
      0, New,     Open,     Save, 0,      Undo,     Cut,  Copy, Paste, Delete,
      0, HZoomIn, HZoomOut, 0,    Select, FreeHand, Line, 0,    0,     Exit,
  };
  return ids;
}

std::string clock_text(int hour, int minute, int second) {
  char text[32];
  std::snprintf(text, sizeof text, "%d:%02d:%02d", hour, minute, second);
  return text;
}

}  // namespace zrt
