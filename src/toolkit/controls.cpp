#include "controls.h"

namespace kestrune::toolkit {

void TextBox::SetText(std::string_view text) {
  // The same text again needs no copy (the load writes fuel on board after every line);
  // Change runs all the same.
  if (text != text_) text_.assign(text);
  Notify();
  if (change_) change_();
}

bool TextBox::Edit(std::string_view text) {
  if (locked_) return false;
  const std::string_view firstLine = text.substr(0, text.find_first_of("\r\n"));
  RunPilotAction([this, firstLine] { SetText(firstLine); });
  return true;
}

void CheckBox::SetState(CheckState state) {
  state_ = state;
  Notify();
}

void CheckBox::Click() {
  RunPilotAction([this] { SetState(state_ == CheckState::Unticked ? CheckState::Ticked : CheckState::Unticked); });
}

void Button::Click() {
  if (click_) RunPilotAction(click_);
}

void FolderList::SetFolder(std::string_view folder) {
  folder_.assign(folder);
  Notify();
}

}  // namespace kestrune::toolkit
