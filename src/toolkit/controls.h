// The controls whose state the program reads and writes. Each holds its own state; a view
// (the Qt layer) mirrors it through one observer and forwards the pilot's actions back in.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace kestrune::toolkit {

// Runs one of the pilot's actions to its end. The application's turns any error in the action
// into a message, so that no failure ends the program.
class EventRunner {
 public:
  virtual void Run(const std::function<void()>& action) = 0;

 protected:
  ~EventRunner() = default;
};

class Control {
 public:
  // events: runs the pilot's actions on this control; without it they run bare.
  Control(std::string name, EventRunner* events) : name_(std::move(name)), events_(events) {}
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;
  virtual ~Control() = default;

  const std::string& Name() const { return name_; }
  // The view's hook: called after every change of the control's state.
  void SetObserver(std::function<void()> observer) { observer_ = std::move(observer); }

 protected:
  void Notify() const {
    if (observer_) observer_();
  }
  void RunPilotAction(const std::function<void()>& action) const {
    if (events_) {
      events_->Run(action);
    } else {
      action();
    }
  }

 private:
  std::string name_;
  EventRunner* events_;
  std::function<void()> observer_;
};

// A text box or a locked combo box. Every write runs the box's Change handler to its end
// before it returns, also when the text is unchanged.
class TextBox : public Control {
 public:
  TextBox(std::string name, bool locked, EventRunner* events = nullptr)
      : Control(std::move(name), events), locked_(locked) {}

  const std::string& Text() const { return text_; }
  bool Locked() const { return locked_; }

  // A write by the program.
  void SetText(std::string_view text);
  // An edit by the pilot (typing or a paste): refused (false) on a locked box. A box holds one
  // line, so only the text before the first carriage return or line feed is kept.
  bool Edit(std::string_view text);

  void SetChangeHandler(std::function<void()> handler) { change_ = std::move(handler); }

 private:
  std::string text_;
  bool locked_;
  std::function<void()> change_;
};

enum class CheckState { Unticked, Ticked, Greyed };

class CheckBox : public Control {
 public:
  explicit CheckBox(std::string name, EventRunner* events = nullptr) : Control(std::move(name), events) {}

  CheckState State() const { return state_; }
  bool IsOn() const { return state_ != CheckState::Unticked; }
  void SetState(CheckState state);
  // The pilot's click toggles ticked and unticked.
  void Click();

 private:
  CheckState state_ = CheckState::Ticked;
};

class Button : public Control {
 public:
  explicit Button(std::string name, EventRunner* events = nullptr) : Control(std::move(name), events) {}
  void SetClickHandler(std::function<void()> handler) { click_ = std::move(handler); }
  void Click();

 private:
  std::function<void()> click_;
};

// A folder list: its folder is a full Windows-style path, no trailing "\" but a drive's root.
class FolderList : public Control {
 public:
  explicit FolderList(std::string name) : Control(std::move(name), nullptr) {}
  const std::string& Folder() const { return folder_; }
  void SetFolder(std::string_view folder);

 private:
  std::string folder_;
};

}  // namespace kestrune::toolkit
