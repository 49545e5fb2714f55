// The program's own pictures, painted at run time.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <string_view>

namespace kestrune::qt {

inline constexpr int kButtonPictureWidth = 129;
inline constexpr int kButtonPictureHeight = 23;

// A button's caption in red on a sky background, 129 x 23 pixels.
QPixmap ButtonPicture(std::string_view caption);
// A picture box's picture by its design name ("emblem", "logo", "photograph"); an unknown name
// gives a null pixmap.
QPixmap NamedPicture(std::string_view name);
QIcon ApplicationIcon();

enum class FolderState { Closed, Open };
// The folder list's picture of a folder, 16 x 16 pixels.
QIcon FolderIcon(FolderState state);

}  // namespace kestrune::qt
