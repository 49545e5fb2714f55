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
  void ShowFolder(std::string_view folder);

 protected:
  // A folder list shows its levels by indentation alone, with no branch marks.
  void drawBranches(QPainter*, const QRect&, const QModelIndex&) const override {}

 private:
  std::function<void(const std::string&)> open_;
};

}  // namespace kestrune::qt
