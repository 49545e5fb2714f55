// The folder list: one drive from its root down to the open folder, then that folder's
// subfolders. Folders are Windows-style paths as the program keeps them ("C:\" is the root "/"
// where there are no drives); double-clicking a folder opens it.
#pragma once

#include <QTreeWidget>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune::qt {

// The folders the list shows for an open folder, top to bottom.
struct ListedFolder {
  std::string path;  // Windows-style, as the list's folder would be
  std::string name;  // as shown: the root's path, else the folder's own name
  int depth = 0;
  bool open = false;  // the root, the open folder and the folders between
};
std::vector<ListedFolder> ListFolders(std::string_view folder);

class FolderListWidget : public QTreeWidget {
 public:
  // open: called with the Windows-style path of the folder the pilot double-clicked.
  FolderListWidget(std::function<void(const std::string&)> open, QWidget* parent);
  // A list that is not on screen reads the folder only when it is shown: the setup form that
  // hides itself at start never lists one.
  void ShowFolder(std::string_view folder);

 protected:
  void showEvent(QShowEvent* event) override;
  // A folder list shows its levels by indentation alone, with no branch marks.
  void drawBranches(QPainter*, const QRect&, const QModelIndex&) const override {}

 private:
  void Fill();

  std::function<void(const std::string&)> open_;
  std::string folder_;
  bool filled_ = true;  // the items show folder_
  QIcon openIcon_;
  QIcon closedIcon_;
};

}  // namespace kestrune::qt
