/*
 * Draws the shell's pictures with QPainter instead of loading image files: button faces, the named
 * pictures of the designs, the application icon and the folder icons. Each function makes a
 * pixmap, paints it from back to front and returns it, so the order of the drawing calls decides
 * what covers what. The helpers that take a painter draw onto the caller's canvas, which lets
 * pictures share skies, clouds, wings and the emblem's disc. Like all use of QPixmap, this needs
 * the Qt application object to exist first.
 */
#include "pictures.h"

#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>
#include <vector>

#include "cp1252.h"

namespace kestrune::qt {
namespace {

const QColor kNavy(0, 0, 128);
const QColor kGreen(0, 128, 0);
const QColor kRed(255, 0, 0);

// Sized in pixels, not points, so the text keeps its proportion to the fixed canvases whatever the
// screen's resolution.
QFont PictureFont(int pixels, bool italic = false) {
  QFont font("Tahoma");
  font.setPixelSize(pixels);
  font.setBold(true);
  font.setItalic(italic);
  return font;
}

// A new pixmap's content is undefined, so it is filled before anything is drawn. Pictures that
// start with a full sky do without this.
QPixmap Blank(int width, int height, const QColor& fill) {
  QPixmap pixmap(width, height);
  pixmap.fill(fill);
  return pixmap;
}

void PaintSky(QPainter& p, const QRectF& area, const QColor& top, const QColor& horizon) {
  QLinearGradient sky(area.topLeft(), area.bottomLeft());
  sky.setColorAt(0, top);
  sky.setColorAt(1, horizon);
  p.fillRect(area, sky);
}

// Soft white puffs, each size and strength painted once and then stamped where it goes: a
// gradient fill costs many times a copy, and a cloud bank repeats a few puffs.
class Puffs {
 public:
  void Paint(QPainter& p, QPointF centre, double radius, int alpha) {
    const QImage& puff = Puff(radius, alpha);
    p.drawImage(centre - QPointF(puff.width() / 2.0, puff.height() / 2.0), puff);
  }

 private:
  struct Made {
    double radius;
    int alpha;
    QImage image;
  };

  // The reference points into made_ and lasts only until the next new puff, which may move the
  // vector's storage; Paint uses it at once. Comparing doubles exactly works because equal clouds
  // compute their radii in the same way.
  const QImage& Puff(double radius, int alpha) {
    for (const Made& made : made_)
      if (made.radius == radius && made.alpha == alpha) return made.image;
    // The glow fades out at radius, over an ellipse 1.4 times as wide as it is high.
    QImage image(qCeil(radius * 2.8) + 2, qCeil(radius * 2) + 2, QImage::Format_ARGB32_Premultiplied);
    // The image leaves a pixel or so of margin for the smoothed edge: radius 25.5 gives 74 by 53.
    // It must start transparent, or each stamp would show its rectangle.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QPointF centre(image.width() / 2.0, image.height() / 2.0);
    QRadialGradient glow(centre, radius);
    glow.setColorAt(0, QColor(255, 255, 255, alpha));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    p.setBrush(glow);
    p.drawEllipse(centre, radius * 1.4, radius);
    // The painter must let go of the image before it is moved into the cache.
    p.end();
    made_.push_back({radius, alpha, std::move(image)});
    return made_.back().image;
  }

  std::vector<Made> made_;
};

// Five overlapping puffs in a row, a fifth of the width apart, the middle one largest and the
// second and fourth raised by a quarter of the height. Width 120 and height 26 at (80, 50) put
// them at x 32, 56, 80, 104 and 128, the raised ones at y 43.5, with radii 19.5 in the middle and
// 14.3 elsewhere.
void PaintCloud(QPainter& p, Puffs& puffs, QPointF centre, double width, double height, int alpha) {
  for (int puff = 0; puff < 5; ++puff) {
    const double x = centre.x() + (puff - 2) * width / 5;
    const double y = centre.y() - ((puff % 2) ? height / 4 : 0);
    puffs.Paint(p, QPointF(x, y), height * (puff == 2 ? 0.75 : 0.55), alpha);
  }
}

// A swept wing pair seen from above, centred on the origin and pointing up.
QPainterPath Wings(double span, double chord) {
  // y grows downwards, so -chord is the tip. Span 26 and chord 9 run from (0, -9) to (13, 5.4), in
  // to (8.5, 7.2) and up to the notch at (0, 0.9), then mirror that on the left.
  QPainterPath path;
  path.moveTo(0, -chord);
  path.lineTo(span / 2, chord * 0.6);
  path.lineTo(span / 2 - chord * 0.5, chord * 0.8);
  path.lineTo(0, chord * 0.1);
  path.lineTo(-span / 2 + chord * 0.5, chord * 0.8);
  path.lineTo(-span / 2, chord * 0.6);
  path.closeSubpath();
  return path;
}

// Every measure is a share of radius, so one drawing serves the emblem and the small icons. The
// outer pen straddles the edge and reaches 1.05 times the radius. The painter's pen and brush come
// back changed; only the shift and turn are undone.
void PaintEmblemDisc(QPainter& p, QPointF centre, double radius) {
  p.setPen(QPen(kGreen, radius / 10));
  p.setBrush(kNavy);
  p.drawEllipse(centre, radius, radius);
  p.setPen(QPen(Qt::white, radius / 30));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(centre, radius * 0.8, radius * 0.8);
  p.save();
  // Shifting before turning makes the wings turn about the disc's centre; the other way round, the
  // centre itself would swing about the canvas corner.
  p.translate(centre);
  p.rotate(-20);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawPath(Wings(radius * 1.3, radius * 0.45));
  p.setBrush(kGreen);
  p.drawEllipse(QPointF(0, -radius * 0.1), radius * 0.08, radius * 0.45);
  p.restore();
}

QPixmap Emblem() {
  QPixmap pixmap = Blank(149, 114, Qt::white);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // With its pen the disc ends at y 88, clear of the text that starts at 92.
  PaintEmblemDisc(p, QPointF(74.5, 46), 40);
  p.setPen(kNavy);
  p.setFont(PictureFont(13));
  p.drawText(QRectF(0, 92, 149, 20), Qt::AlignCenter, "VELTRANA");
  return pixmap;
}

QPixmap Logo() {
  QPixmap pixmap = Blank(309, 81, Qt::white);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // Two curves between the same end points, the second returning a little lower, enclose a sliver
  // that is pointed at both ends. It is painted first so that the lettering lies over it.
  QPainterPath swoosh;
  swoosh.moveTo(12, 66);
  swoosh.cubicTo(90, 40, 200, 78, 298, 44);
  swoosh.cubicTo(200, 86, 90, 56, 12, 66);
  p.setPen(Qt::NoPen);
  p.setBrush(kGreen);
  p.drawPath(swoosh);
  p.setPen(kNavy);
  p.setFont(PictureFont(42, true));
  p.drawText(QRectF(0, 0, 309, 56), Qt::AlignCenter, "Veltrana");
  p.save();
  p.translate(284, 22);
  p.rotate(45);
  p.setPen(Qt::NoPen);
  p.setBrush(kGreen);
  p.drawPath(Wings(26, 9));
  p.restore();
  return pixmap;
}

// An airliner seen from the side, climbing to the right.
void PaintAirliner(QPainter& p) {
  // Coordinates are relative to a point inside the body, nose towards positive x. The negative
  // turn lifts the nose, which lands at about (399, 96) on the canvas.
  p.save();
  p.translate(230, 118);
  p.rotate(-8);
  p.setPen(QPen(QColor(90, 100, 120), 1));

  // The far wing and the fin come before the body, which covers their roots.
  QPainterPath farWing;
  farWing.moveTo(10, -6);
  farWing.lineTo(-40, -44);
  farWing.lineTo(-52, -44);
  farWing.lineTo(-24, -4);
  p.setBrush(QColor(170, 178, 190));
  p.drawPath(farWing);

  QPainterPath fin;
  fin.moveTo(-118, -10);
  fin.lineTo(-150, -62);
  fin.lineTo(-132, -62);
  fin.lineTo(-92, -10);
  p.setBrush(kNavy);
  p.drawPath(fin);

  QPainterPath body;
  body.moveTo(-160, -6);
  body.cubicTo(-150, -16, -120, -16, -100, -16);
  body.lineTo(120, -16);
  body.cubicTo(150, -16, 168, -6, 170, 2);
  body.cubicTo(166, 12, 150, 16, 120, 16);
  body.lineTo(-100, 16);
  body.cubicTo(-130, 14, -150, 6, -160, -6);
  QLinearGradient shine(0, -16, 0, 16);
  shine.setColorAt(0, Qt::white);
  shine.setColorAt(0.6, QColor(232, 236, 242));
  shine.setColorAt(1, QColor(180, 188, 200));
  p.setBrush(shine);
  p.drawPath(body);

  p.setPen(Qt::NoPen);
  p.setBrush(kGreen);
  p.drawRect(QRectF(-96, 4, 210, 3));
  p.setBrush(kNavy);
  // 25 windows, four pixels wide with gaps of four, from x -84 to 108.
  for (int x = -84; x < 116; x += 8) p.drawRoundedRect(QRectF(x, -9, 4, 5), 1.5, 1.5);
  p.drawRect(QRectF(146, -8, 12, 5));

  p.setPen(QPen(QColor(90, 100, 120), 1));
  // The path is left open on purpose of its outline: the brush fills it as if closed, but the pen
  // draws no line where the wing meets the body.
  QPainterPath nearWing;
  nearWing.moveTo(30, 6);
  nearWing.lineTo(-38, 62);
  nearWing.lineTo(-54, 62);
  nearWing.lineTo(-16, 8);
  p.setBrush(QColor(200, 206, 216));
  p.drawPath(nearWing);
  QPainterPath stabiliser;
  stabiliser.moveTo(-128, 2);
  stabiliser.lineTo(-158, 20);
  stabiliser.lineTo(-146, 20);
  stabiliser.lineTo(-110, 4);
  p.drawPath(stabiliser);

  p.setBrush(QColor(150, 158, 172));
  p.drawRoundedRect(QRectF(-6, 18, 38, 13), 6, 6);
  p.setBrush(QColor(60, 64, 72));
  p.drawEllipse(QRectF(28, 18, 5, 13));
  p.restore();
}

QPixmap Photograph() {
  QPixmap pixmap(448, 230);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  PaintSky(p, QRectF(0, 0, 448, 230), QColor(30, 80, 160), QColor(190, 215, 240));
  // The glow's last stop is fully transparent, so filling the whole canvas changes nothing beyond
  // 90 pixels from the sun.
  QRadialGradient sun(QPointF(380, 40), 90);
  sun.setColorAt(0, QColor(255, 250, 220, 220));
  sun.setColorAt(1, QColor(255, 250, 220, 0));
  p.fillRect(pixmap.rect(), sun);
  // One cache for the whole scene: eleven clouds take 55 stamps from six painted puffs.
  Puffs puffs;
  PaintCloud(p, puffs, QPointF(80, 50), 120, 26, 150);
  PaintCloud(p, puffs, QPointF(330, 90), 150, 22, 110);
  PaintAirliner(p);
  // Painted after the airliner, so the bank lies in front. Centres run from x 0 to 448, the full
  // width, at heights 214, 208 and 202 in turn.
  for (int i = 0; i < 9; ++i) PaintCloud(p, puffs, QPointF(i * 56.0, 214 - (i % 3) * 6), 110, 34, 235);
  return pixmap;
}

}  // namespace

QPixmap ButtonPicture(std::string_view caption) {
  QPixmap pixmap(kButtonPictureWidth, kButtonPictureHeight);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  PaintSky(p, QRectF(pixmap.rect()), QColor(120, 180, 235), QColor(225, 242, 255));
  Puffs puffs;
  PaintCloud(p, puffs, QPointF(28, 19), 40, 7, 160);
  PaintCloud(p, puffs, QPointF(104, 6), 36, 6, 140);
  p.setPen(kRed);
  p.setFont(PictureFont(12));
  p.drawText(pixmap.rect(), Qt::AlignCenter, BytesToText(caption));
  return pixmap;
}

// Names match exactly, case included; any other gives a null pixmap.
QPixmap NamedPicture(std::string_view name) {
  if (name == "emblem") return Emblem();
  if (name == "logo") return Logo();
  if (name == "photograph") return Photograph();
  return {};
}

QIcon ApplicationIcon() {
  QIcon icon;
  // Each size is drawn afresh rather than scaled, which keeps the edges sharp. At 0.44 of the size
  // the disc and its pen stay inside: for 16 pixels they reach about 7.4 of the 8 available.
  for (int size : {16, 32, 48}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    PaintEmblemDisc(p, QPointF(size / 2.0, size / 2.0), size * 0.44);
    p.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

QIcon FolderIcon(FolderState state) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(150, 110, 20), 1));
  QPainterPath back;  // with its tab at the top left
  // The half-pixel coordinates centre the one-pixel pen on whole pixels, so straight edges stay
  // crisp under antialiasing.
  back.moveTo(1.5, 3.5);
  back.lineTo(6.5, 3.5);
  back.lineTo(7.5, 4.5);
  back.lineTo(14.5, 4.5);
  back.lineTo(14.5, 13.5);
  back.lineTo(1.5, 13.5);
  back.closeSubpath();
  p.setBrush(QColor(230, 185, 70));
  p.drawPath(back);
  // The front lies flat on a closed folder and tilts away from the back on an open one.
  const bool open = state == FolderState::Open;
  QPainterPath front;
  // Both states share the bottom left corner. Open, the top edge drops a pixel and shifts right,
  // to 4.5 through 15.5, while the bottom right corner draws in to 13.
  front.moveTo(open ? 4.5 : 1.5, open ? 7.5 : 6.5);
  front.lineTo(open ? 15.5 : 14.5, open ? 7.5 : 6.5);
  front.lineTo(open ? 13.0 : 14.5, 13.5);
  front.lineTo(1.5, 13.5);
  front.closeSubpath();
  p.setBrush(QColor(250, 215, 110));
  p.drawPath(front);
  p.end();
  return QIcon(pixmap);
}

}  // namespace kestrune::qt
