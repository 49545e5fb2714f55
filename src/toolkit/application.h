// What every form shares: the message box, the end of the program, the user's number format
// and the forms by name.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "controls.h"

namespace kestrune::toolkit {

class Form;

inline constexpr std::string_view kApplicationTitle = "Veltrana";

// Shows one message modally (title "Veltrana", one OK button) and returns once it is closed.
class MessagePresenter {
 public:
  virtual ~MessagePresenter() = default;
  virtual void Present(std::string_view text) = 0;
};

class Application final : public EventRunner {
 public:
  // end: called once, when the program ends, with the exit status.
  Application(MessagePresenter& presenter, std::function<void(int)> end, char decimalSeparator);
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  void ShowMessage(std::string_view text) { presenter_.Present(text); }

  // Runs an event (a click, an edit, a Load, a window closed); whatever it throws becomes a
  // message that says what failed, and the program goes on.
  void Run(const std::function<void()>& event) override;

  // Ends the program at once; the caller returns without doing anything more.
  void End(int status = 0);
  bool Ended() const { return ended_; }
  int ExitStatus() const { return status_; }

  char DecimalSeparator() const { return decimalSeparator_; }

  Form* FindForm(std::string_view name) const;
  bool AnyFormVisible() const;

 private:
  friend class Form;
  void Register(Form& form) { forms_.push_back(&form); }
  void Unregister(Form& form);
  // A window was closed by the pilot: with none left on screen the program ends.
  void FormClosed();

  MessagePresenter& presenter_;
  std::function<void(int)> end_;
  char decimalSeparator_;
  bool ended_ = false;
  int status_ = 0;
  std::vector<Form*> forms_;
};

}  // namespace kestrune::toolkit
