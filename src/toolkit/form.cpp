/*
 * Takes a form from its design to live controls and back. The first Show creates the controls,
 * runs the binder, tells the observer and only then runs Load; while the form stays loaded, later
 * calls just make it visible again. Hide keeps the contents, but Close drops them, so the next
 * Show builds everything anew.
 */
#include "form.h"

#include <stdexcept>

#include "application.h"

namespace kestrune::toolkit {

struct Form::Content {
  // std::less<> lets a string_view be looked up without building a string.
  std::map<std::string, std::unique_ptr<Control>, std::less<>> controls;
};

Form::Form(Application& app, FormDesign design) : app_(app), design_(std::move(design)) {
  app_.Register(*this);
}

Form::~Form() { app_.Unregister(*this); }

void Form::Create() {
  content_ = std::make_unique<Content>();
  for (const ControlDesign& c : design_.controls) {
    std::unique_ptr<Control> control;
    switch (c.kind) {
      case ControlKind::TextBox:
      case ControlKind::ComboBox:
        control = std::make_unique<TextBox>(c.name, c.locked, &app_);
        break;
      case ControlKind::CheckBox:
        control = std::make_unique<CheckBox>(c.name, &app_);
        break;
      case ControlKind::PictureButton:
      case ControlKind::CaptionButton:
        control = std::make_unique<Button>(c.name, &app_);
        break;
      case ControlKind::FolderList:
        control = std::make_unique<FolderList>(c.name);
        break;
      default:
        break;  // labels, pictures, lines and frames hold no state
    }
    // With two controls of the same name, emplace keeps the first.
    if (control) content_->controls.emplace(c.name, std::move(control));
  }
  if (binder_) binder_(*this);
  if (observer_) observer_->Created();
}

void Form::Show() {
  if (app_.Ended()) return;
  if (!IsLoaded()) {
    Create();
    hiddenWhileLoading_ = false;
    if (load_) load_();
    // A Load that hid its own form, or ended the program, keeps it off the screen.
    if (hiddenWhileLoading_ || app_.Ended() || !IsLoaded()) return;
  }
  // A Load that showed its own form has already set visible_, so Shown is not sent twice.
  if (visible_) return;
  visible_ = true;
  if (observer_) observer_->Shown();
}

void Form::Hide() {
  // Set before the visibility test: a Hide from Load usually finds visible_ still false, and only
  // this flag then tells Show to stop.
  hiddenWhileLoading_ = true;
  if (!visible_) return;
  visible_ = false;
  if (observer_) observer_->Hidden();
}

void Form::Close() {
  if (!IsLoaded()) return;
  app_.Run([this] {
    // Hide comes first so that FormClosed no longer counts this form as visible.
    Hide();
    Unload();
    app_.FormClosed();
  });
}

void Form::Unload() {
  if (observer_) observer_->Unloaded();
  content_.reset();
}

bool Form::Has(std::string_view name) const {
  return content_ && content_->controls.find(name) != content_->controls.end();
}

template <class T>
T& Form::Find(std::string_view name) {
  if (!content_) throw std::logic_error("form " + design_.name + " is not loaded");
  auto it = content_->controls.find(name);
  // A control of another kind gives null here, and so the same error as an unknown name.
  T* control = it == content_->controls.end() ? nullptr : dynamic_cast<T*>(it->second.get());
  if (!control) throw std::logic_error("form " + design_.name + " has no " + std::string(name));
  return *control;
}

TextBox& Form::Text(std::string_view name) { return Find<TextBox>(name); }
CheckBox& Form::Check(std::string_view name) { return Find<CheckBox>(name); }
Button& Form::Command(std::string_view name) { return Find<Button>(name); }
FolderList& Form::Folders(std::string_view name) { return Find<FolderList>(name); }

}  // namespace kestrune::toolkit
