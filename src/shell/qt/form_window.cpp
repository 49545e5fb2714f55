#include "form_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

#include "cp1252.h"
#include "folder_list.h"
#include "pictures.h"
#include "toolkit/application.h"
#include "widgets.h"

namespace kestrune::qt {
namespace {

using toolkit::ControlDesign;
using toolkit::ControlKind;

void Paint(QWidget* widget, std::initializer_list<QPalette::ColorRole> roles, const QColor& colour) {
  QPalette palette = widget->palette();
  for (QPalette::ColorRole role : roles) palette.setColor(role, colour);
  widget->setPalette(palette);
}

void ApplyColours(QWidget* widget, const ControlDesign& control,
                  std::initializer_list<QPalette::ColorRole> backgroundRoles,
                  std::initializer_list<QPalette::ColorRole> foregroundRoles) {
  if (control.background) {
    Paint(widget, backgroundRoles, ColourOf(*control.background));
    widget->setAutoFillBackground(true);
  }
  if (control.foreground) Paint(widget, foregroundRoles, ColourOf(*control.foreground));
}

Qt::Alignment AlignmentOf(const ControlDesign& control) {
  return (control.align == toolkit::Align::Right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

Qt::CheckState CheckStateOf(toolkit::CheckState state) {
  switch (state) {
    case toolkit::CheckState::Unticked: return Qt::Unchecked;
    case toolkit::CheckState::Ticked: return Qt::Checked;
    case toolkit::CheckState::Greyed: return Qt::PartiallyChecked;
  }
  return Qt::Unchecked;
}

// QLineEdit keeps two pixels of its own beside its text, and the designs' boxes are too tight
// for that ("37.5" in a 28 pixel box); text margins of -1 leave one pixel each side.
constexpr int kTextMarginBeyondQt = -1;

// The nearest face of a family that is not installed can run wider than the designed one:
// such a caption is condensed just enough to show whole.
void CondenseToFit(QLabel* label) {
  QFont font = label->font();
  for (int stretch = 95; stretch >= 50 && QFontMetrics(font).horizontalAdvance(label->text()) > label->width();
       stretch -= 5)
    font.setStretch(stretch);
  label->setFont(font);
}

}  // namespace

FormWindow::FormWindow(toolkit::Form& form, Twips twips, const QIcon& icon) : form_(form), twips_(twips) {
  const toolkit::FormDesign& design = form.Design();
  setObjectName(QString::fromStdString(design.name));
  setWindowTitle(BytesToText(design.caption));
  setFixedSize(ClientSize(design, twips_));
  if (!icon.isNull()) setWindowIcon(icon);
  if (design.font) setFont(FontOf(*design.font));
  if (design.background) {
    Paint(this, {QPalette::Window}, ColourOf(*design.background));
    setAutoFillBackground(true);
  }
}

FormWindow::~FormWindow() {
  for (toolkit::Control* control : observed_) control->SetObserver(nullptr);
}

QWidget* FormWindow::Control(const std::string& name) const {
  auto it = widgets_.find(name);
  return it == widgets_.end() ? nullptr : it->second;
}

void FormWindow::Created() {
  content_ = new QWidget(this);
  content_->setGeometry(rect());
  containers_.clear();
  widgets_.clear();
  // Earlier controls in the design stand in front of later ones.
  for (const ControlDesign& control : form_.Design().controls) {
    auto container = containers_.find(control.container);
    QWidget* parent = container == containers_.end() ? content_ : container->second;
    QWidget* widget = Build(control, parent);
    widget->setObjectName(QString::fromStdString(control.name));
    widget->lower();
    widgets_[control.name] = widget;
  }
  SetTabOrder();
  content_->show();
  placePending_ = form_.Design().centred;
  focusPending_ = true;
}

QWidget* FormWindow::Build(const ControlDesign& control, QWidget* parent) {
  switch (control.kind) {
    case ControlKind::TextBox: return BuildTextBox(control, parent);
    case ControlKind::ComboBox: return BuildComboBox(control, parent);
    case ControlKind::CheckBox: return BuildCheckBox(control, parent);
    case ControlKind::PictureButton:
    case ControlKind::CaptionButton: return BuildButton(control, parent);
    case ControlKind::FolderList: return BuildFolderList(control, parent);
    case ControlKind::Label: return BuildLabel(control, parent);
    case ControlKind::Line:
    case ControlKind::Rectangle: return BuildShape(control, parent);
    case ControlKind::Picture: {
      auto* box = new PictureBox(NamedPicture(control.caption), control.border, parent);
      box->setGeometry(twips_.Place(control));
      ApplyColours(box->Inside(), control, {QPalette::Window}, {});
      containers_[control.name] = box->Inside();
      return box;
    }
  }
  return new QWidget(parent);
}

QWidget* FormWindow::BuildTextBox(const ControlDesign& control, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setGeometry(twips_.Place(control));
  edit->setFrame(false);
  edit->setTextMargins(kTextMarginBeyondQt, 0, kTextMarginBeyondQt, 0);
  edit->setAlignment(AlignmentOf(control));
  edit->setReadOnly(control.locked);
  if (control.font) edit->setFont(FontOf(*control.font));
  ApplyColours(edit, control, {QPalette::Base, QPalette::Window}, {QPalette::Text});
  toolkit::TextBox& box = form_.Text(control.name);
  // textEdited comes from the pilot only; the mirror's setText never feeds back.
  connect(edit, &QLineEdit::textEdited, edit, [&box](const QString& text) { box.Edit(TextToBytes(text)); });
  Observe(box, [edit, &box] {
    const QString text = BytesToText(box.Text());
    if (edit->text() != text) edit->setText(text);
  });
  return edit;
}

QWidget* FormWindow::BuildComboBox(const ControlDesign& control, QWidget* parent) {
  // Editable only so that it can show a text without list entries; the pilot cannot change it.
  auto* combo = new QComboBox(parent);
  combo->setEditable(true);
  combo->lineEdit()->setReadOnly(true);
  combo->setGeometry(twips_.Place(control));
  if (control.font) combo->setFont(FontOf(*control.font));
  ApplyColours(combo, control, {QPalette::Base, QPalette::Button, QPalette::Window},
               {QPalette::Text, QPalette::ButtonText});
  toolkit::TextBox& box = form_.Text(control.name);
  Observe(box, [combo, &box] { combo->setEditText(BytesToText(box.Text())); });
  return combo;
}

QWidget* FormWindow::BuildCheckBox(const ControlDesign& control, QWidget* parent) {
  toolkit::CheckBox& check = form_.Check(control.name);
  auto* widget = new ModelCheckBox([&check] { check.Click(); }, parent);
  widget->setGeometry(twips_.Place(control));
  widget->setText(BytesToText(control.caption));
  ApplyColours(widget, control, {QPalette::Window, QPalette::Button}, {QPalette::WindowText});
  Observe(check, [widget, &check] { widget->setCheckState(CheckStateOf(check.State())); });
  return widget;
}

QWidget* FormWindow::BuildButton(const ControlDesign& control, QWidget* parent) {
  auto* button = new QPushButton(parent);
  button->setGeometry(twips_.Place(control));
  if (control.kind == ControlKind::PictureButton) {
    button->setIcon(QIcon(ButtonPicture(control.caption)));
    button->setIconSize(QSize(kButtonPictureWidth, kButtonPictureHeight));
  } else {
    button->setText(BytesToText(control.caption));
  }
  if (control.font) button->setFont(FontOf(*control.font));
  toolkit::Button& model = form_.Command(control.name);
  connect(button, &QPushButton::clicked, button, [&model] { model.Click(); });
  return button;
}

QWidget* FormWindow::BuildFolderList(const ControlDesign& control, QWidget* parent) {
  toolkit::FolderList& folders = form_.Folders(control.name);
  toolkit::Application& app = form_.App();
  // The pilot's choice is an event like a click: whatever fails in it becomes a message.
  auto* list = new FolderListWidget(
      [&app, &folders](const std::string& path) { app.Run([&folders, &path] { folders.SetFolder(path); }); },
      parent);
  list->setGeometry(twips_.Place(control));
  if (control.font) list->setFont(FontOf(*control.font));
  Observe(folders, [list, &folders] { list->ShowFolder(folders.Folder()); });
  return list;
}

QWidget* FormWindow::BuildLabel(const ControlDesign& control, QWidget* parent) {
  auto* label = new QLabel(parent);
  // Plain text keeps the leading blanks that place the caption.
  label->setTextFormat(Qt::PlainText);
  label->setText(BytesToText(control.caption));
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setGeometry(twips_.Place(control));
  if (control.font) label->setFont(FontOf(*control.font));
  CondenseToFit(label);
  ApplyColours(label, control, {QPalette::Window}, {QPalette::WindowText});
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  return label;
}

QWidget* FormWindow::BuildShape(const ControlDesign& control, QWidget* parent) {
  const QPoint from(twips_.ToPixels(control.left), twips_.ToPixels(control.top));
  const QPoint to(twips_.ToPixels(control.left + control.width), twips_.ToPixels(control.top + control.height));
  const QColor colour = control.foreground ? ColourOf(*control.foreground) : QColor(Qt::black);
  const auto kind = control.kind == ControlKind::Line ? ShapeWidget::Kind::Line : ShapeWidget::Kind::Rectangle;
  return new ShapeWidget(kind, from, to, colour, parent);
}

void FormWindow::Observe(toolkit::Control& control, std::function<void()> mirror) {
  mirror();
  control.SetObserver(std::move(mirror));
  observed_.push_back(&control);
}

void FormWindow::SetTabOrder() {
  const std::vector<std::string>& order = form_.Design().tabOrder;
  // Tab visits the design's list and nothing else; the other controls take the focus by a click.
  for (const auto& [name, widget] : widgets_) {
    if (std::find(order.begin(), order.end(), name) == order.end() && (widget->focusPolicy() & Qt::TabFocus))
      widget->setFocusPolicy(Qt::ClickFocus);
  }
  for (std::size_t i = 1; i < order.size(); ++i)
    QWidget::setTabOrder(widgets_.at(order[i - 1]), widgets_.at(order[i]));
}

void FormWindow::Centre() {
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QSize outer(twips_.ToPixels(form_.Design().width), twips_.ToPixels(form_.Design().height));
  const QRect area = screen->availableGeometry();
  move(area.center() - QPoint(outer.width() / 2, outer.height() / 2));
}

void FormWindow::Shown() {
  if (placePending_) {
    Centre();
    placePending_ = false;
  }
  show();
  raise();
  activateWindow();
  // A form comes back with the focus where the pilot left it; a new one starts at its first stop.
  const std::vector<std::string>& order = form_.Design().tabOrder;
  if (focusPending_ && !order.empty()) widgets_.at(order.front())->setFocus(Qt::OtherFocusReason);
  focusPending_ = false;
}

void FormWindow::Hidden() { hide(); }

void FormWindow::Unloaded() {
  for (toolkit::Control* control : observed_) control->SetObserver(nullptr);
  observed_.clear();
  widgets_.clear();
  containers_.clear();
  // Only the window's own close reaches here, never a handler of one of these widgets, so
  // they can go at once (and take any queued work of theirs with them).
  delete content_;
  content_ = nullptr;
}

void FormWindow::closeEvent(QCloseEvent* event) {
  // The model decides: it unloads the form, hides the window and ends the program when no
  // window is left on screen.
  event->ignore();
  if (form_.IsLoaded()) {
    form_.Close();
  } else {
    hide();
  }
}

}  // namespace kestrune::qt
