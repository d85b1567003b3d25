#include "shell/menu_model.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "document/command_ids.h"

namespace zrt {
namespace {

void collect_ids(const std::vector<MenuEntry>& entries, std::vector<int>& ids) {
  for (const auto& e : entries) {
    if (e.kind == MenuEntry::Kind::Item) ids.push_back(e.id);
    if (e.kind == MenuEntry::Kind::Submenu) collect_ids(e.children, ids);
  }
}

TEST(MainMenu, EveryMenuIdOnceAndDocumentCommandsAreMenuItems) {
  std::vector<int> ids;
  collect_ids(main_menu(), ids);
  const std::set<int> unique(ids.begin(), ids.end());
  EXPECT_EQ(unique.size(), ids.size());
  // 1 ... 55 without 17, 22, 27, 30 and 42, plus 32771, Formula (56), Measurements (57) and Spectrum (58)
  EXPECT_EQ(ids.size(), 54u);
  for (int id : document_only_commands()) EXPECT_TRUE(unique.count(id)) << id;
  EXPECT_EQ(document_only_commands().size(), 31u);  // with Formula, Measurements and Spectrum
  for (const auto& t : toolbar_entries())
    if (t.id != 0) {
      EXPECT_TRUE(unique.count(t.id)) << t.id;
    }
}

TEST(ContextMenu, EveryItemIsAMenuCommandOrCansel) {
  std::vector<int> menu_ids;
  collect_ids(main_menu(), menu_ids);
  const std::set<int> known(menu_ids.begin(), menu_ids.end());
  std::vector<int> ids;
  collect_ids(context_menu(), ids);
  EXPECT_EQ(ids, (std::vector<int>{cmd::CancelDrag, cmd::FreeHand, cmd::Line, cmd::Select, cmd::SelectAll,
                                   cmd::WaveForms, cmd::Undo, cmd::Cut, cmd::Copy, cmd::Paste, cmd::Delete}));
  for (int id : ids) EXPECT_TRUE(id == cmd::CancelDrag || known.count(id)) << id;
}

TEST(MainMenu, FormulaFollowsWaveFormsInOptions) {
  std::vector<std::string> texts;
  for (const auto& e : main_menu()[4].children) texts.push_back(e.kind == MenuEntry::Kind::Separator ? "-" : e.text);
  EXPECT_EQ(texts,
            (std::vector<std::string>{"&Free Hand", "&Line", "S&elect", "-", "Select &All", "-", "&Wave Forms...",
                                      "F&ormula...", "-", "&Tool Bar", "&Status Bar", "&View Window"}));
  EXPECT_EQ(main_menu()[4].children[7].id, cmd::Formula);
}

TEST(Clock, HourWithoutLeadingZero) {
  EXPECT_EQ(clock_text(9, 5, 7), "9:05:07");
  EXPECT_EQ(clock_text(23, 59, 0), "23:59:00");
  EXPECT_EQ(clock_text(0, 0, 0), "0:00:00");
}

}  // namespace
}  // namespace zrt
