#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/application.h"
#include "toolkit/form.h"
#include "testing/program_driver.h"

namespace kestrune::toolkit {
namespace {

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
  design.controls = {box, locked, check};
  return design;
}

class Toolkit : public ::testing::Test {
 protected:
  testing::RecordingPresenter presenter;
  std::vector<int> ends;
  Application app{presenter, [this](int status) { ends.push_back(status); }, '.'};
  std::vector<std::string> log;
};

TEST_F(Toolkit, EveryWriteRunsChangeInsideTheWriteAlsoWhenUnchanged) {
  Form form(app, TwoBoxes("F"));
  form.SetBinder([&](Form& f) {
    f.Text("Text1").SetChangeHandler([&] { log.push_back("change " + f.Text("Text1").Text()); });
  });
  form.Show();
  form.Text("Text1").SetText("a");
  log.push_back("after");
  form.Text("Text1").SetText("a");
  form.Text("Text1").Edit("b");
  EXPECT_EQ(log, (std::vector<std::string>{"change a", "after", "change a", "change b"}));
}

TEST_F(Toolkit, LockedBoxesRefuseThePilotButNotTheProgram) {
  Form form(app, TwoBoxes("F"));
  form.Show();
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
  EXPECT_EQ(form.Check("Check1").State(), CheckState::Ticked);
  form.Text("Text1").SetText("kept");
  form.Check("Check1").Click();
  form.Hide();
  form.Show();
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
  EXPECT_TRUE(ends.empty());
  first.Show();
  EXPECT_EQ(first.Text("Text1").Text(), "");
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
  EXPECT_EQ(app.FindForm("b747"), nullptr);
  EXPECT_THROW(form.Text("Text1"), std::logic_error);  // not loaded yet
  form.Show();
  EXPECT_TRUE(form.Has("Check1"));
  EXPECT_FALSE(form.Has("Text3"));
  EXPECT_THROW(form.Check("Text1"), std::logic_error);
}

}  // namespace
}  // namespace kestrune::toolkit
