// How the designs' units, colours and fonts become Qt's.
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QSize>

#include "toolkit/design.h"

namespace kestrune::qt {

// The primary screen's logical DPI; 96 without a screen.
double LogicalDpi();

// Twips to pixels at a logical DPI: 1440 twips to the inch.
class Twips {
 public:
  explicit Twips(double dpi) : dpi_(dpi) {}
  double Dpi() const { return dpi_; }
  int ToPixels(int twips) const;
  QRect Place(const toolkit::ControlDesign& control) const;

 private:
  double dpi_;
};

// The designs give a window's outer size on a classic frame: a 4 pixel border all round and an
// 18 pixel caption at 96 DPI. The window's inside is what remains; the window manager adds its
// own frame around that.
inline constexpr int kClassicBorderTwips = 60;
inline constexpr int kClassicCaptionTwips = 270;
QSize ClientSize(const toolkit::FormDesign& form, const Twips& twips);

// A window wide enough for its title bar to show the title whole beside the frame's icon and
// buttons, at the screen's logical DPI.
int MessageBoxMinimumWidth(const QString& title);

QColor ColourOf(const toolkit::Colour& colour);

// The design's font; a family that is not installed falls back to the nearest face.
QFont FontOf(const toolkit::Font& font);

// Loads Tahoma from the Wine fonts where installed (fontconfig does not look there) and names
// the nearest faces for the designs' other families. Call once, after the QApplication exists.
void LoadBundledFonts();

}  // namespace kestrune::qt
