/*
 * Builds a small temporary tree and checks the flat list that ListFolders makes of it. The chain
 * from the drive root to the open folder comes first, then the open folder's visible subfolders
 * one level deeper. A path that does not start with a drive gives an empty list.
 */
#include "shell/qt/folder_list.h"

#include <gtest/gtest.h>

#include "gui_testing.h"

namespace kestrune::qt {
namespace {

using testing::WindowsStyle;

std::vector<std::string> Names(const std::vector<ListedFolder>& listed) {
  std::vector<std::string> names;
  for (const ListedFolder& f : listed) names.push_back(f.name);
  return names;
}

TEST(FolderList, ListsTheDriveDownToTheOpenFolderThenItsVisibleSubfolders) {
  testing::TempFolder temp;
  for (auto folder : {"beta", "Alpha", ".hidden", "Alpha/deeper"})
    std::filesystem::create_directories(temp / folder);
  temp.Write("gamma.txt", "not a folder");

  const std::string open = WindowsStyle(temp.Path());
  const auto listed = ListFolders(open);

  std::vector<std::string> expected{"C:\\"};
  for (const auto& part : temp.Path().relative_path()) expected.push_back(part.string());
  // For a temporary folder /tmp/x the chain is "C:\", "tmp", "x": chain is 3, and both subfolders,
  // at indexes 3 and 4, have depth 3.
  const std::size_t chain = expected.size();
  expected.insert(expected.end(), {"Alpha", "beta"});
  ASSERT_EQ(Names(listed), expected);

  for (std::size_t i = 0; i < listed.size(); ++i) {
    const bool inChain = i < chain;
    EXPECT_EQ(listed[i].open, inChain) << listed[i].name;
    EXPECT_EQ(listed[i].depth, inChain ? static_cast<int>(i) : static_cast<int>(chain)) << listed[i].name;
  }
  EXPECT_EQ(listed[0].path, "C:\\");
  EXPECT_EQ(listed[chain - 1].path, open);
  EXPECT_EQ(listed[chain].path, open + "\\Alpha");
}

TEST(FolderList, TheRootListsTheFoldersUnderIt) {
  const auto listed = ListFolders("C:\\");
  ASSERT_FALSE(listed.empty());
  EXPECT_EQ(listed[0].path, "C:\\");
  ASSERT_GT(listed.size(), 1u);
  // The root path already ends in a backslash, so the name follows without another one.
  EXPECT_EQ(listed[1].path, "C:\\" + listed[1].name);
  EXPECT_EQ(listed[1].depth, 1);
}

TEST(FolderList, APathWithoutADriveListsNothing) {
  EXPECT_TRUE(ListFolders("").empty());
  EXPECT_TRUE(ListFolders("relative\\folder").empty());
}

}  // namespace
}  // namespace kestrune::qt
