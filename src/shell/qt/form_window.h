// The window of one form: built from the form's design each time the form is created, it
// mirrors every change of the model's controls and forwards the pilot's actions to them.
#pragma once

#include <QIcon>
#include <QWidget>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "appearance.h"
#include "toolkit/form.h"

namespace kestrune::qt {

class FormWindow : public QWidget, public toolkit::FormObserver {
 public:
  // The form's observer is the caller's to set; icon: the title bar's, if the design has one.
  FormWindow(toolkit::Form& form, Twips twips, const QIcon& icon);
  FormWindow(const FormWindow&) = delete;
  FormWindow& operator=(const FormWindow&) = delete;
  ~FormWindow() override;

  toolkit::Form& Model() const { return form_; }
  // A control's widget by its design name; null while the form is not loaded.
  QWidget* Control(const std::string& name) const;

  void Created() override;
  void Shown() override;
  void Hidden() override;
  void Unloaded() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QWidget* Build(const toolkit::ControlDesign& control, QWidget* parent);
  QWidget* BuildTextBox(const toolkit::ControlDesign& control, QWidget* parent);
  QWidget* BuildComboBox(const toolkit::ControlDesign& control, QWidget* parent);
  QWidget* BuildCheckBox(const toolkit::ControlDesign& control, QWidget* parent);
  QWidget* BuildButton(const toolkit::ControlDesign& control, QWidget* parent);
  QWidget* BuildFolderList(const toolkit::ControlDesign& control, QWidget* parent);
  QWidget* BuildLabel(const toolkit::ControlDesign& control, QWidget* parent);
  QWidget* BuildShape(const toolkit::ControlDesign& control, QWidget* parent);
  // Sets the observer and runs it once, so the widget starts as the control is.
  void Observe(toolkit::Control& control, std::function<void()> mirror);
  void SetTabOrder();
  void Centre();

  toolkit::Form& form_;
  Twips twips_;
  QWidget* content_ = nullptr;  // every control's widget; rebuilt on each creation
  std::map<std::string, QWidget*> widgets_;
  std::map<std::string, QWidget*> containers_;
  std::vector<toolkit::Control*> observed_;
  bool placePending_ = false;
  bool focusPending_ = false;
};

}  // namespace kestrune::qt
