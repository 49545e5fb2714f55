#include "application.h"

#include <algorithm>

#include "form.h"

namespace kestrune::toolkit {

Application::Application(MessagePresenter& presenter, std::function<void(int)> end,
                         char decimalSeparator)
    : presenter_(presenter), end_(std::move(end)), decimalSeparator_(decimalSeparator) {}

void Application::End(int status) {
  if (ended_) return;
  ended_ = true;
  status_ = status;
  for (Form* form : forms_) form->Hide();
  if (end_) end_(status);
}

Form* Application::FindForm(std::string_view name) const {
  auto it = std::find_if(forms_.begin(), forms_.end(),
                         [&](const Form* f) { return f->Name() == name; });
  return it == forms_.end() ? nullptr : *it;
}

bool Application::AnyFormVisible() const {
  return std::any_of(forms_.begin(), forms_.end(), [](const Form* f) { return f->IsVisible(); });
}

void Application::Unregister(Form& form) { std::erase(forms_, &form); }

void Application::FormClosed() {
  if (!AnyFormVisible()) End(0);
}

}  // namespace kestrune::toolkit
