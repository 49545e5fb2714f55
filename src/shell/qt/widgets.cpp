/*
 * Paints shape outlines, hosts pictures and passes check box clicks on. A shape turns two points
 * of its parent into its own geometry once, then paints in local coordinates. A picture box refits
 * its label to the space inside the frame at each resize.
 */
#include "widgets.h"

#include <QPainter>
#include <algorithm>

namespace kestrune::qt {

ShapeWidget::ShapeWidget(Kind kind, QPoint from, QPoint to, QColor colour, QWidget* parent)
    : QWidget(parent), kind_(kind), colour_(colour) {
  // A line covers both its ends; a rectangle ends just before its far corner.
  const int farEnd = kind == Kind::Line ? 0 : 1;
  // QRect includes both corners, so a rectangle from (10, 10) to (50, 30) ends at (49, 29) and
  // measures 40 x 20.
  const QRect bounds(QPoint(std::min(from.x(), to.x()), std::min(from.y(), to.y())),
                     QPoint(std::max(from.x(), to.x()) - farEnd, std::max(from.y(), to.y()) - farEnd));
  setGeometry(bounds);
  from_ = from - bounds.topLeft();
  to_ = to - bounds.topLeft();
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
}

void ShapeWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(QPen(colour_, 1));
  if (kind_ == Kind::Line) {
    painter.drawLine(from_, to_);
  } else {
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline reaches one pixel past the given size; without the -1 its right and
    // bottom edges would be clipped.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
}

PictureBox::PictureBox(const QPixmap& picture, bool border, QWidget* parent)
    : QFrame(parent), picture_(picture), inside_(new QLabel(this)) {
  if (border) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
  }
  setFocusPolicy(Qt::NoFocus);
  inside_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  inside_->setPixmap(picture_);
  inside_->setScaledContents(false);
}

void PictureBox::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  inside_->setGeometry(contentsRect());
}

ModelCheckBox::ModelCheckBox(std::function<void()> click, QWidget* parent)
    : QCheckBox(parent), click_(std::move(click)) {}

void ModelCheckBox::nextCheckState() {
  // The base method is not called, so the click alone leaves the tick unchanged.
  if (click_) click_();
}

}  // namespace kestrune::qt
