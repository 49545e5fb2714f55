// The widgets the designs need beyond Qt's own.
#pragma once

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QWidget>
#include <functional>

namespace kestrune::qt {

// A line or a rectangle outline, drawn over its container and blind to the mouse.
class ShapeWidget : public QWidget {
 public:
  // A line runs from `from` to `to`, a rectangle fills `from` to `to` (both in the parent).
  enum class Kind { Line, Rectangle };
  ShapeWidget(Kind kind, QPoint from, QPoint to, QColor colour, QWidget* parent);

  Kind ShapeKind() const { return kind_; }
  QColor Colour() const { return colour_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Kind kind_;
  QPoint from_;
  QPoint to_;
  QColor colour_;
};

// A picture box: an optional sunken border around an inside that shows its picture from the
// top-left corner, unscaled and clipped, and holds the box's child controls.
class PictureBox : public QFrame {
 public:
  PictureBox(const QPixmap& picture, bool border, QWidget* parent);
  QWidget* Inside() const { return inside_; }
  const QPixmap& Picture() const { return picture_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QPixmap picture_;
  QLabel* inside_;
};

// A check box whose click goes to the model, which then sets the shown state.
class ModelCheckBox : public QCheckBox {
 public:
  ModelCheckBox(std::function<void()> click, QWidget* parent);

 protected:
  void nextCheckState() override;

 private:
  std::function<void()> click_;
};

}  // namespace kestrune::qt
