#include "shell/menu_model.h"

#include <cstdio>

#include "document/command_ids.h"

namespace zrt {

namespace {

MenuEntry item(const char* text, int id) { return {MenuEntry::Kind::Item, text, id, {}}; }
MenuEntry separator() { return {MenuEntry::Kind::Separator, "", 0, {}}; }
MenuEntry submenu(const char* text, std::vector<MenuEntry> children) {
  return {MenuEntry::Kind::Submenu, text, 0, std::move(children)};
}

std::vector<MenuEntry> build_main_menu() {
  using namespace cmd;
  return {
      submenu("&File",
              {item("&New", New), item("&Open...", Open), item("&Close", Close), item("&Save", Save),
               item("Save &As...", SaveAs), separator(), item("Data &Import...", DataImport),
               item("Data &Export...", DataExport), separator(), item("P&rinter Setup...", PrinterSetup),
               item("&Print", Print), separator(), item("&Transmit...", Transmit), separator(), item("E&xit", Exit)}),
      submenu("&Edit", {item("&Undo", Undo), separator(), item("Cu&t", Cut), item("&Copy", Copy), item("&Paste", Paste),
                        item("&Delete", Delete)}),
      submenu("&View", {submenu("&Horizontal Zoom", {item("Zoom &In", HZoomIn), item("Zoom &Out", HZoomOut),
                                                     item("Zoom Mi&n", HZoomMin), item("Zoom Ma&x", HZoomMax)}),
                        submenu("&Vertical Zoom", {item("Zoom &In", VZoomIn), item("Zoom &Out", VZoomOut),
                                                   item("Zoom Mi&n", VZoomMin), item("Zoom Ma&x", VZoomMax)}),
                        separator(), submenu("&X Scale", {item("&Time", XScaleTime), item("&Length", XScaleLength)}),
                        submenu("&Y Scale", {item("&Ampl", YScaleAmpl), item("&%", YScalePercent)}), separator(),
                        item("&Select Scale...", SelectScale), separator(), item("&Measurements", Measurements),
                        item("S&pectrum...", Spectrum)}),
      submenu("&Math", {item("Add Wave Form", AddWaveForm), item("Add Wave Buffer", AddWaveBuffer),
                        item("Sub Wave Form", SubWaveForm), item("Sub Wave Buffer", SubWaveBuffer),
                        item("Mul Wave Form", MulWaveForm), item("Mul Wave Buffer", MulWaveBuffer), separator(),
                        item("&Clipping", Clipping), item("A&bs", Abs),
                        submenu("&Mirror", {item("&Horizontal", MirrorHorizontal), item("&Vertical", MirrorVertical)}),
                        item("&Offset", Offset), item("Smoo&th", Smooth), separator(), item("&Resize...", Resize)}),
      submenu("&Options", {item("&Free Hand", FreeHand), item("&Line", Line), item("S&elect", Select), separator(),
                           item("Select &All", SelectAll), separator(), item("&Wave Forms...", WaveForms),
                           item("F&ormula...", Formula), separator(), item("&Tool Bar", ToolBar),
                           item("&Status Bar", StatusBar), item("&View Window", ViewWindow)}),
      submenu("&Help", {item("&About...", About)}),
  };
}

std::vector<MenuEntry> build_context_menu() {
  using namespace cmd;
  return {item("Cansel", CancelDrag),
          separator(),
          item("&Free Hand", FreeHand),
          item("&Line", Line),
          item("&Select", Select),
          separator(),
          item("Select &All", SelectAll),
          separator(),
          item("&Wave Forms...", WaveForms),
          separator(),
          item("&Undo", Undo),
          item("Cu&t", Cut),
          item("&Copy", Copy),
          item("&Paste", Paste),
          item("&Delete", Delete)};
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

const std::vector<int>& document_only_commands() {
  using namespace cmd;
  static const std::vector<int> ids = {Save,
                                       SaveAs,
                                       Close,
                                       DataExport,
                                       Print,
                                       Transmit,
                                       Undo,
                                       Copy,
                                       Cut,
                                       Paste,
                                       Delete,
                                       AddWaveForm,
                                       AddWaveBuffer,
                                       SubWaveForm,
                                       SubWaveBuffer,
                                       MulWaveForm,
                                       MulWaveBuffer,
                                       Abs,
                                       Clipping,
                                       Offset,
                                       Smooth,
                                       Resize,
                                       SelectAll,
                                       WaveForms,
                                       ViewWindow,
                                       MirrorHorizontal,
                                       MirrorVertical,
                                       SelectScale,
                                       Formula,
                                       Measurements,
                                       Spectrum};
  return ids;
}

const std::array<ToolbarEntry, 20>& toolbar_entries() {
  using namespace cmd;
  static const std::array<ToolbarEntry, 20> entries = {{
      {0, ""},
      {New, "New"},
      {Open, "Open..."},
      {Save, "Save"},
      {0, ""},
      {Undo, "Undo"},
      {Cut, "Cut"},
      {Copy, "Copy"},
      {Paste, "Paste"},
      {Delete, "Delete"},
      {0, ""},
      {HZoomIn, "Horizontal Zoom In"},
      {HZoomOut, "Horizontal Zoom Out"},
      {0, ""},
      {Select, "Select "},
      {FreeHand, "Free Hand"},
      {Line, "Line"},
      {0, ""},
      {0, ""},
      {Exit, "Exit"},
  }};
  return entries;
}

std::string clock_text(int hour, int minute, int second) {
  char text[32];
  std::snprintf(text, sizeof text, "%d:%02d:%02d", hour, minute, second);
  return text;
}

}  // namespace zrt
