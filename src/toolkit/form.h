// A form of the toolkit: created from its design on first Show, with its Load run inside
// that Show; Hide keeps it loaded; closing it by its title bar unloads it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "controls.h"
#include "design.h"

namespace kestrune::toolkit {

class Application;

// What a view of the form hears about.
class FormObserver {
 public:
  virtual ~FormObserver() = default;
  virtual void Created() = 0;   // the controls exist; observe them now
  virtual void Shown() = 0;
  virtual void Hidden() = 0;
  virtual void Unloaded() = 0;  // the controls are about to go
};

class Form {
 public:
  Form(Application& app, FormDesign design);
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;
  ~Form();

  const std::string& Name() const { return design_.name; }
  const FormDesign& Design() const { return design_; }
  Application& App() const { return app_; }

  bool IsLoaded() const { return content_ != nullptr; }
  bool IsVisible() const { return visible_; }

  void Show();
  void Hide();
  // The pilot closed the window: the form is unloaded and loses its contents.
  void Close();

  // Controls by name; the form must be loaded and the control must exist.
  TextBox& Text(std::string_view name);
  CheckBox& Check(std::string_view name);
  Button& Command(std::string_view name);
  FolderList& Folders(std::string_view name);
  bool Has(std::string_view name) const;

  // Run after each creation, before Load: wires the controls' handlers.
  void SetBinder(std::function<void(Form&)> binder) { binder_ = std::move(binder); }
  void SetLoadHandler(std::function<void()> load) { load_ = std::move(load); }
  void SetObserver(FormObserver* observer) { observer_ = observer; }

 private:
  struct Content;
  void Create();
  void Unload();
  template <class T>
  T& Find(std::string_view name);

  Application& app_;
  FormDesign design_;
  std::unique_ptr<Content> content_;
  bool visible_ = false;
  bool hiddenWhileLoading_ = false;
  std::function<void(Form&)> binder_;
  std::function<void()> load_;
  FormObserver* observer_ = nullptr;
};

}  // namespace kestrune::toolkit
