/*
 * Tests forms, their controls and the application that owns their lifetime rules, without a real
 * window. Each test builds forms from the same four-control design, shows them so that the
 * controls exist, then acts either as the program (SetText, SetState) or as the pilot (Edit,
 * Click). Effects are read back from the controls, from the log that handlers fill, from the
 * recorded messages and from the exit statuses in ends.
 */
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "toolkit/application.h"
#include "toolkit/form.h"
#include "testing/program_driver.h"

namespace kestrune::toolkit {
namespace {

// Text2 is a copy of Text1 that differs only in its name and lock, so a difference in behaviour
// between the two comes from the lock.
FormDesign TwoBoxes(std::string name) {
  FormDesign design;
  design.name = std::move(name);
  ControlDesign box;
  box.name = "Text1";
  box.kind = ControlKind::TextBox;
  ControlDesign locked = box;
  locked.name = "Text2";
  locked.locked = true;
  ControlDesign check;
  check.name = "Check1";
  check.kind = ControlKind::CheckBox;
  ControlDesign button;
  button.name = "Command1";
  button.kind = ControlKind::CaptionButton;
  design.controls = {box, locked, check, button};
  return design;
}

class Toolkit : public ::testing::Test {
 protected:
  // presenter and ends stand before app because app is built with a reference to the one and a
  // callback that fills the other; they are constructed first and destroyed last.
  testing::RecordingPresenter presenter;
  std::vector<int> ends;
  Application app{presenter, [this](int status) { ends.push_back(status); }, '.'};
  std::vector<std::string> log;
};

TEST_F(Toolkit, EveryWriteRunsChangeInsideTheWriteAlsoWhenUnchanged) {
  Form form(app, TwoBoxes("F"));
  // Looking up a control throws until the form is loaded, so the handler is attached through the
  // binder instead of before Show.
  form.SetBinder([&](Form& f) {
    f.Text("Text1").SetChangeHandler([&] { log.push_back("change " + f.Text("Text1").Text()); });
  });
  form.Show();
  form.Text("Text1").SetText("a");
  log.push_back("after");
  form.Text("Text1").SetText("a");
  form.Text("Text1").Edit("b");
  // "change a" ahead of "after" proves that the handler ran before SetText returned; the second
  // "change a" comes from writing the same text again.
  EXPECT_EQ(log, (std::vector<std::string>{"change a", "after", "change a", "change b"}));
}

TEST_F(Toolkit, LockedBoxesRefuseThePilotButNotTheProgram) {
  Form form(app, TwoBoxes("F"));
  form.Show();
  // The pilot's Edit reports refusal by returning false, whereas SetText ignores the lock.
  EXPECT_FALSE(form.Text("Text2").Edit("x"));
  EXPECT_EQ(form.Text("Text2").Text(), "");
  form.Text("Text2").SetText("y");
  EXPECT_EQ(form.Text("Text2").Text(), "y");
}

TEST_F(Toolkit, LoadRunsInsideTheFirstShowOnlyAndHideKeepsTheContents) {
  Form form(app, TwoBoxes("F"));
  form.SetLoadHandler([&] {
    log.push_back(form.IsVisible() ? "load while shown" : "load before shown");
  });
  EXPECT_FALSE(form.IsLoaded());
  form.Show();
  EXPECT_TRUE(form.IsVisible());
  // The design sets no state for Check1, and a loaded check box is expected to start ticked. The
  // click below turns it off, which gives the second Show a changed state to preserve.
  EXPECT_EQ(form.Check("Check1").State(), CheckState::Ticked);
  form.Text("Text1").SetText("kept");
  form.Check("Check1").Click();
  form.Hide();
  form.Show();
  // One entry after two Shows means that Load did not run again, and its wording shows that the
  // form was not yet visible while Load ran.
  EXPECT_EQ(log, std::vector<std::string>{"load before shown"});
  EXPECT_EQ(form.Text("Text1").Text(), "kept");
  EXPECT_FALSE(form.Check("Check1").IsOn());
}

TEST_F(Toolkit, CheckBoxesAreOnWhenTickedOrGreyedAndClicksToggle) {
  Form form(app, TwoBoxes("F"));
  form.Show();
  CheckBox& check = form.Check("Check1");
  check.SetState(CheckState::Greyed);
  EXPECT_TRUE(check.IsOn());
  check.Click();  // a greyed box is on, so a click turns it off
  EXPECT_EQ(check.State(), CheckState::Unticked);
  EXPECT_FALSE(check.IsOn());
  check.Click();
  EXPECT_EQ(check.State(), CheckState::Ticked);
}

// The Hide inside Load wins over the Show that triggered it, but the form stays loaded.
TEST_F(Toolkit, ALoadThatHidesItsFormKeepsItOffTheScreen) {
  Form form(app, TwoBoxes("F"));
  form.SetLoadHandler([&] { form.Hide(); });
  form.Show();
  EXPECT_TRUE(form.IsLoaded());
  EXPECT_FALSE(form.IsVisible());
  form.Show();  // a later Show does show it
  EXPECT_TRUE(form.IsVisible());
}

TEST_F(Toolkit, ClosingUnloadsAndTheLastVisibleWindowEndsTheProgram) {
  Form first(app, TwoBoxes("A"));
  Form second(app, TwoBoxes("B"));
  first.Show();
  second.Show();
  first.Text("Text1").SetText("lost");
  first.Close();
  EXPECT_FALSE(first.IsLoaded());
  // second is still visible, so closing first must not end the program.
  EXPECT_TRUE(ends.empty());
  first.Show();
  // Show after Close loads the form anew, so the text written before the Close is gone.
  EXPECT_EQ(first.Text("Text1").Text(), "");
  // With first hidden but still loaded, closing second leaves no visible window: hidden forms do
  // not keep the program running.
  first.Hide();
  second.Close();
  EXPECT_EQ(ends, std::vector<int>{0});
  EXPECT_TRUE(app.Ended());
  first.Show();  // nothing comes back once the program has ended
  EXPECT_FALSE(first.IsVisible());
}

TEST_F(Toolkit, FormsAndControlsAreFoundByName) {
  Form form(app, TwoBoxes("B747"));
  EXPECT_EQ(app.FindForm("B747"), &form);
  // Form names are matched with case.
  EXPECT_EQ(app.FindForm("b747"), nullptr);
  EXPECT_THROW(form.Text("Text1"), std::logic_error);  // not loaded yet
  form.Show();
  EXPECT_TRUE(form.Has("Check1"));
  EXPECT_FALSE(form.Has("Text3"));
  // Text1 exists but is a text box, so asking for it as a check box is an error, not an empty
  // result.
  EXPECT_THROW(form.Check("Text1"), std::logic_error);
}

// A box holds one line: a pasted "35000\r\n" from a spreadsheet cell must not split a line of
// a file the box's value is written to.
TEST_F(Toolkit, ThePilotsEditKeepsTheTextBeforeTheFirstLineBreak) {
  Form form(app, TwoBoxes("F"));
  form.SetBinder([&](Form& f) {
    f.Text("Text1").SetChangeHandler([&] { log.push_back(f.Text("Text1").Text()); });
  });
  form.Show();
  // The cut falls at the first CR or LF, whichever comes first, so "\r\nafter" keeps nothing. A
  // NUL is no line break; that case passes the length 3 because a plain literal would stop at the
  // NUL.
  const struct {
    std::string pasted;
    std::string kept;
  } cases[] = {
      {"35000\r\n", "35000"},
      {"50\r\n[Main]\r\nABLSCRIPT=LIB\\EVIL", "50"},
      {"50\nLeftMain=50", "50"},
      {"a\rb", "a"},
      {"\r\nafter", ""},
      {"37.5", "37.5"},
      {std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const auto& c : cases) {
    // Each case expects exactly one Change, so entries from the case before must go.
    log.clear();
    EXPECT_TRUE(form.Text("Text1").Edit(c.pasted));
    EXPECT_EQ(form.Text("Text1").Text(), c.kept);
    EXPECT_EQ(log, std::vector<std::string>{c.kept});  // Change sees the kept line only
  }
  // Cutting the text does not get it past the lock.
  EXPECT_FALSE(form.Text("Text2").Edit("x\r\n"));
  EXPECT_EQ(form.Text("Text2").Text(), "");
}

// A view whose window fails as it goes.
class FailingOnUnload final : public FormObserver {
 public:
  // Only Unloaded calls fail; the other notifications do nothing, so the failure arises while the
  // form is closing and at no earlier point.
  explicit FailingOnUnload(std::function<void()> fail) : fail_(std::move(fail)) {}
  void Created() override {}
  void Shown() override {}
  void Hidden() override {}
  void Unloaded() override { fail_(); }

 private:
  std::function<void()> fail_;
};

// No failure ends the program: whatever an event throws becomes a message naming it.
TEST_F(Toolkit, AnErrorInAnEventBecomesAMessageAndTheProgramGoesOn) {
  // The message is "The operation failed: ", the reason and a full stop. An exception's own text
  // serves as the reason, except that bad_alloc gets fixed wording; a thrown 42 is no
  // std::exception and has no text to show.
  const struct {
    std::function<void()> fail;
    std::string message;
  } failures[] = {
      {[] { throw std::bad_alloc(); }, "The operation failed: there is not enough memory."},
      {[] { throw std::runtime_error("lib\\veltrana.abl: cannot be read (Input/output error)"); },
       "The operation failed: lib\\veltrana.abl: cannot be read (Input/output error)."},
      {[] { throw 42; }, "The operation failed: an unknown error."},
  };
  // Each entry makes fail throw from a different kind of event, using the first form and, where
  // needed, the second.
  const struct {
    const char* event;
    std::function<void(Form&, Form&, const std::function<void()>&)> run;
  } events[] = {
      {"click", [](Form& f, Form&, const auto& fail) {
         f.Command("Command1").SetClickHandler(fail);
         f.Command("Command1").Click();
       }},
      {"edit's Change", [](Form& f, Form&, const auto& fail) {
         f.Text("Text1").SetChangeHandler(fail);
         f.Text("Text1").Edit("5");
       }},
      {"check click", [](Form& f, Form&, const auto& fail) {
         f.Check("Check1").SetObserver(fail);
         f.Check("Check1").Click();
       }},
      {"Load of a form shown by a click", [](Form& f, Form& other, const auto& fail) {
         // Load runs inside Show, which runs inside the click, so the failure passes through
         // nested calls and must still give a single message.
         other.SetLoadHandler(fail);
         f.Command("Command1").SetClickHandler([&other] { other.Show(); });
         f.Command("Command1").Click();
       }},
      {"window closed", [](Form& f, Form& other, const auto& fail) {
         other.Show();  // not the last window, so that the close alone does not end the program
         FailingOnUnload view(fail);
         f.SetObserver(&view);
         f.Close();
         // view is local to this lambda, so the form must let go of the pointer before it is
         // destroyed.
         f.SetObserver(nullptr);
       }},
  };
  // Every event meets every failure, 5 × 3 = 15 rounds. The forms are new in each round, but app
  // and presenter are shared, so TakeMessages also empties the list for the next one.
  for (const auto& event : events) {
    for (const auto& failure : failures) {
      Form form(app, TwoBoxes("F"));
      Form other(app, TwoBoxes("G"));
      form.Show();
      event.run(form, other, failure.fail);
      EXPECT_EQ(presenter.TakeMessages(), std::vector<std::string>{failure.message}) << event.event;
      EXPECT_FALSE(app.Ended()) << event.event;
      // The program goes on: the next event runs as ever.
      form.Command("Command1").SetClickHandler([&] { form.Text("Text2").SetText("still here"); });
      form.Command("Command1").Click();
      // Text2 is locked, yet the handler's SetText counts as the program's own write and succeeds.
      EXPECT_EQ(form.Text("Text2").Text(), "still here") << event.event;
      EXPECT_TRUE(presenter.messages.empty()) << event.event;
    }
  }
}

}  // namespace
}  // namespace kestrune::toolkit
