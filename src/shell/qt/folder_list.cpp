/*
 * Turns a Windows-style path into the rows of a tree and reports the row the pilot activates.
 * ListFolders does the path work without a widget: it splits the path, then reads the disk for the
 * last folder's subfolders. Fill nests that flat list into items; it runs from ShowFolder if the
 * list is visible, else from the next showEvent, with filled_ telling whether a read is still
 * owed.
 */
#include "folder_list.h"

#include <QFile>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "flightfiles/paths.h"
#include "pictures.h"

namespace kestrune::qt {
namespace {

constexpr int kPathRole = Qt::UserRole;

bool HasDriveRoot(std::string_view folder) {
  return folder.size() >= 3 && folder[1] == ':' && folder[2] == '\\';
}

// A doubled or trailing "\" adds no part: "Jets\\B7\" gives "Jets" and "B7".
std::vector<std::string> Components(std::string_view rest) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start < rest.size()) {
    std::size_t end = rest.find('\\', start);
    if (end == std::string_view::npos) end = rest.size();
    if (end > start) parts.emplace_back(rest.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

std::string Child(const std::string& folder, const std::string& name) {
  return folder.back() == '\\' ? folder + name : folder + "\\" + name;
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Case is folded for ASCII letters alone, whatever the locale. Names that differ only in case
// count as equal, so std::sort leaves their order open.
bool ListedBefore(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return Lower(x) < Lower(y); });
}

// Subfolders a Windows-style path can name: hidden ones and names holding "\" are left out.
std::vector<std::string> Subfolders(std::string_view folder) {
  std::vector<std::string> names;
  const std::filesystem::path real = flightfiles::ResolvePath(folder, "/");
  std::error_code ec;
  // A folder that cannot be opened gives no names; a failed step ends the list with those read so
  // far.
  for (std::filesystem::directory_iterator it(real, std::filesystem::directory_options::skip_permission_denied, ec), end;
       !ec && it != end; it.increment(ec)) {
    // Kept apart from ec, which would end the loop: an entry whose type cannot be read is just
    // skipped.
    std::error_code typeError;
    if (!it->is_directory(typeError)) continue;
    std::string name = it->path().filename().string();
    if (name.empty() || name.front() == '.' || name.find('\\') != std::string::npos) continue;
    names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end(), ListedBefore);
  return names;
}

}  // namespace

std::vector<ListedFolder> ListFolders(std::string_view folder) {
  std::vector<ListedFolder> listed;
  if (!HasDriveRoot(folder)) return listed;
  std::string path(folder.substr(0, 3));
  listed.push_back({path, path, 0, true});
  for (const std::string& part : Components(folder.substr(3))) {
    path = Child(path, part);
    listed.push_back({path, part, static_cast<int>(listed.size()), true});
  }
  const int depth = static_cast<int>(listed.size());
  // Braces evaluate left to right, so Child reads name before it is moved from.
  for (std::string& name : Subfolders(path)) listed.push_back({Child(path, name), std::move(name), depth, false});
  return listed;
}

FolderListWidget::FolderListWidget(std::function<void(const std::string&)> open, QWidget* parent)
    : QTreeWidget(parent),
      open_(std::move(open)),
      // Our own pictures: the style's standard ones send Qt through every icon theme folder.
      openIcon_(FolderIcon(FolderState::Open)),
      closedIcon_(FolderIcon(FolderState::Closed)) {
  setHeaderHidden(true);
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setIndentation(12);
  setColumnCount(1);
  setExpandsOnDoubleClick(false);
  // Rebuilding the list inside the signal of one of its items would delete that item under
  // Qt's feet: the folder opens once the event has been handled.
  connect(this, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
    // The path is copied out now because Fill may delete the item before the timer fires. With
    // this as its context, the call is dropped if the widget goes first.
    const std::string path = item->data(0, kPathRole).toByteArray().toStdString();
    QTimer::singleShot(0, this, [this, path] { open_(path); });
  });
}

void FolderListWidget::ShowFolder(std::string_view folder) {
  folder_.assign(folder);
  filled_ = false;
  if (isVisible()) Fill();
}

void FolderListWidget::showEvent(QShowEvent* event) {
  QTreeWidget::showEvent(event);
  if (!filled_) Fill();
}

void FolderListWidget::Fill() {
  filled_ = true;
  clear();
  std::vector<QTreeWidgetItem*> parents;
  QTreeWidgetItem* current = nullptr;
  for (const ListedFolder& f : ListFolders(folder_)) {
    // Keeps just the row's ancestors. For "C:\Jets" with subfolders A and B, A has depth 2 and
    // hangs under Jets; B cuts the chain back to two and does the same. Depth rises by at most one
    // per row, so resize never pads with null.
    parents.resize(static_cast<std::size_t>(f.depth));
    auto* item = parents.empty() ? new QTreeWidgetItem(this) : new QTreeWidgetItem(parents.back());
    item->setText(0, QFile::decodeName(QByteArray::fromStdString(f.name)));
    item->setIcon(0, f.open ? openIcon_ : closedIcon_);
    item->setData(0, kPathRole, QByteArray::fromStdString(f.path));
    if (f.open) current = item;
    parents.push_back(item);
  }
  expandAll();
  if (current) setCurrentItem(current);
}

}  // namespace kestrune::qt
