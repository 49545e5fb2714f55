/*
 * Keeps the program going through failing events and ends it once. Run turns an exception into a
 * message; closing the last visible form leads through FormClosed to End, which hides the
 * registered forms and then calls the end callback. The list holds plain pointers, which each form
 * adds on construction and removes on destruction.
 */
#include "application.h"

#include <algorithm>
#include <exception>
#include <new>
#include <string>

#include "form.h"

namespace kestrune::toolkit {

Application::Application(MessagePresenter& presenter, std::function<void(int)> end,
                         char decimalSeparator)
    : presenter_(presenter), end_(std::move(end)), decimalSeparator_(decimalSeparator) {}

namespace {

std::string WhatFailed(const std::exception_ptr& error) {
  // Rethrowing lets the handlers sort the error by type; bad_alloc comes first because it is
  // itself a std::exception.
  try {
    std::rethrow_exception(error);
  } catch (const std::bad_alloc&) {
    return "there is not enough memory";
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "an unknown error";
  }
}

}  // namespace

void Application::Run(const std::function<void()>& event) {
  try {
    event();
  } catch (...) {
    const std::exception_ptr error = std::current_exception();
    try {
      ShowMessage("The operation failed: " + WhatFailed(error) + ".");
    } catch (...) {
      // Not even the message could be shown (no memory left for it): the program goes on.
    }
  }
}

void Application::End(int status) {
  if (ended_) return;
  // Set before the forms are hidden, so a nested call returns at once and the first status stands.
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
