#include "appearance.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QFontMetrics>
#include <QPalette>
#include <QScreen>
#include <cmath>

namespace kestrune::qt {
namespace {

QPalette::ColorRole RoleOf(toolkit::SystemColour colour) {
  switch (colour) {
    case toolkit::SystemColour::WindowBackground: return QPalette::Base;
    case toolkit::SystemColour::Highlight: return QPalette::Highlight;
    case toolkit::SystemColour::HighlightText: return QPalette::HighlightedText;
    // Qt has no title-bar role; the caption text stands on the highlight colour, as selected
    // text does.
    case toolkit::SystemColour::TitleBarText: return QPalette::HighlightedText;
    case toolkit::SystemColour::ButtonFace: return QPalette::Button;
  }
  return QPalette::Base;
}

}  // namespace

double LogicalDpi() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->logicalDotsPerInch() : 96.0;
}

int Twips::ToPixels(int twips) const {
  return static_cast<int>(std::lround(twips * dpi_ / 1440.0));
}

QRect Twips::Place(const toolkit::ControlDesign& control) const {
  return {ToPixels(control.left), ToPixels(control.top), ToPixels(control.width),
          ToPixels(control.height)};
}

QSize ClientSize(const toolkit::FormDesign& form, const Twips& twips) {
  return {twips.ToPixels(form.width - 2 * kClassicBorderTwips),
          twips.ToPixels(form.height - 2 * kClassicBorderTwips - kClassicCaptionTwips)};
}

int MessageBoxMinimumWidth(const QString& title) {
  // Title bars draw their text bold; the icon, three buttons and a square of room either side
  // each take about a caption's height.
  QFont titleFont = QGuiApplication::font();
  titleFont.setBold(true);
  const int caption = Twips(LogicalDpi()).ToPixels(kClassicCaptionTwips);
  return QFontMetrics(titleFont).horizontalAdvance(title) + 6 * caption;
}

QColor ColourOf(const toolkit::Colour& colour) {
  if (colour.rgb) return QColor(colour.rgb->red, colour.rgb->green, colour.rgb->blue);
  if (colour.system) return QGuiApplication::palette().color(RoleOf(*colour.system));
  return {};
}

QFont FontOf(const toolkit::Font& font) {
  QFont qfont(QString::fromStdString(font.family));
  qfont.setStyleHint(QFont::SansSerif);
  qfont.setPointSizeF(font.points);
  qfont.setBold(font.bold);
  return qfont;
}

void LoadBundledFonts() {
  // Wine's tahomabd.ttf is no help for bold: its outlines are those of tahoma.ttf, only spaced
  // wider (so "(%)" reads "(% )"), and Qt draws a face that calls itself bold as it is. Given the
  // regular face alone, Qt thickens its strokes for a bold request.
  const QDir wineFonts("/usr/share/wine/fonts");
  if (!QFontDatabase::hasFamily("Tahoma") && wineFonts.exists("tahoma.ttf"))
    QFontDatabase::addApplicationFont(wineFonts.filePath("tahoma.ttf"));
  // The nearest faces, in order, for families that are seldom installed; each has a bold face.
  // Wine's MS Sans Serif is left out: it only draws the small bitmap sizes well.
  QFont::insertSubstitutions("Haettenschweiler", {"Impact", "Nimbus Sans Narrow", "Liberation Sans Narrow",
                                                  "DejaVu Sans Condensed"});
  QFont::insertSubstitutions("MS Sans Serif", {"Microsoft Sans Serif", "Liberation Sans", "Nimbus Sans",
                                               "DejaVu Sans"});
  QFont::insertSubstitutions("Tahoma", {"Verdana", "DejaVu Sans"});
}

}  // namespace kestrune::qt
