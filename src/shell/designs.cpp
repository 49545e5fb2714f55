/*
 * Builds the form designs as plain data: lists of controls with names, places in twips, colours
 * and captions, plus a tab order. Small builders each fill in one kind of control, and the three
 * public functions assemble them into whole forms. An aircraft form starts as the full A320 design
 * and is then edited by name, so the controls and the tab order must be in place before the
 * differences are applied. The control names are a contract with the code that binds handlers to
 * them and reads or writes their boxes; a renamed control has to be renamed there too.
 */
#include "designs.h"

#include <stdexcept>
#include <string>

namespace kestrune::shell {
namespace {

using toolkit::Align;
using toolkit::Colour;
using toolkit::ControlDesign;
using toolkit::ControlKind;
using toolkit::Font;
using toolkit::FormDesign;
using toolkit::SystemColour;

const Colour kGreen = Colour::Of(0, 128, 0);
const Colour kNavy = Colour::Of(0, 0, 128);
const Colour kWhite = Colour::Of(255, 255, 255);
const Colour kRed = Colour::Of(255, 0, 0);
const Colour kTeal = Colour::Of(0, 128, 128);
// A system colour, looked up in the palette when the form is drawn, unlike the fixed RGB values
// above.
const Colour kWindow = Colour::System(SystemColour::WindowBackground);

// The base of the other builders. Fields it does not set keep the defaults of ControlDesign, and
// callers override what they need on the returned copy. Measures are twips, 15 to the pixel at 96
// DPI.
ControlDesign Control(std::string name, ControlKind kind, int left, int top, int width, int height) {
  ControlDesign c;
  c.name = std::move(name);
  c.kind = kind;
  c.left = left;
  c.top = top;
  c.width = width;
  c.height = height;
  return c;
}

// The size is the same for all picture buttons: 2010 by 405 twips, which is 134 by 27 pixels at 96
// DPI. An empty container means the button stands on the form itself.
ControlDesign PictureButton(std::string name, std::string container, int left, int top,
                            std::string caption) {
  ControlDesign c = Control(std::move(name), ControlKind::PictureButton, left, top, 2010, 405);
  c.container = std::move(container);
  c.caption = std::move(caption);
  return c;
}

// The caption field carries the picture's name, such as "emblem", because a picture shows no
// caption of its own.
ControlDesign Picture(std::string name, std::string container, int left, int top, int width,
                      int height, std::string picture) {
  ControlDesign c = Control(std::move(name), ControlKind::Picture, left, top, width, height);
  c.container = std::move(container);
  c.caption = std::move(picture);
  return c;
}

// Aircraft form controls.

ControlDesign Box(std::string name, int left, int top, int width, int height, Align align, bool locked) {
  // Green box with text in the window background colour. A locked box can still be filled by the
  // program: FuelOnBoard is locked, yet the tank rules write it.
  ControlDesign c = Control(std::move(name), ControlKind::TextBox, left, top, width, height);
  c.background = kGreen;
  c.foreground = kWindow;
  c.align = align;
  c.locked = locked;
  return c;
}

ControlDesign Check(std::string name, int left, int top) {
  ControlDesign c = Control(std::move(name), ControlKind::CheckBox, left, top, 225, 225);
  c.background = kGreen;
  return c;
}

ControlDesign Label(std::string name, int left, int top, int width, int height, std::string caption) {
  ControlDesign c = Control(std::move(name), ControlKind::Label, left, top, width, height);
  c.caption = std::move(caption);
  c.foreground = kNavy;
  return c;
}

// Takes two end points but stores a start and an extent, so width and height keep the sign of the
// direction. Line2 runs from 10575 to 9990 and gets a width of -585; whatever draws a line must
// accept negative extents.
ControlDesign Line(std::string name, int x1, int y1, int x2, int y2) {
  ControlDesign c = Control(std::move(name), ControlKind::Line, x1, y1, x2 - x1, y2 - y1);
  c.foreground = kGreen;
  return c;
}

ControlDesign Frame(std::string name, int left, int top, int width, int height) {
  ControlDesign c = Control(std::move(name), ControlKind::Rectangle, left, top, width, height);
  c.foreground = kGreen;
  return c;
}

// A label in reversed colours, placed across the top edge of a panel's frame like the caption of a
// group box. Label17 spans 3390 to 3675 and the top of Shape2 lies at 3525, so moving one means
// moving the other.
ControlDesign PanelTitle(std::string name, int left, int top, int width, std::string caption) {
  ControlDesign c = Label(std::move(name), left, top, width, 285, std::move(caption));
  c.background = kGreen;
  c.foreground = kWindow;
  return c;
}

// The A320 form, the reference; in design order.
std::vector<ControlDesign> ReferenceAircraftControls() {
  constexpr Align R = Align::Right;
  constexpr Align L = Align::Left;
  ControlDesign copyright = Label("Label15", 5580, 7950, 6075, 270, "Copyright (C) Kestrune");
  copyright.foreground = kWhite;
  copyright.font = Font{"Tahoma", 8.25, true};
  // Locked like the read-only boxes, and for that reason also absent from the tab order.
  ControlDesign combo = Control("Combo1", ControlKind::ComboBox, 4965, 3795, 4770, 360);
  combo.background = kGreen;
  combo.foreground = kWindow;
  combo.locked = true;
  ControlDesign altitude = Label("Label22", 9645, 2565, 945, 300, "Altitude");
  altitude.foreground = Colour::System(SystemColour::Highlight);
  // The places here are those of the A320; the other forms change only what ApplyDifferences
  // names. Text8, Text14 and Text9 are the left, centre and right tank boxes, and a change in them
  // is carried through FuelOnBoard to V1, Vr and V2.
  return {
      Picture("Picture3", "", 15, 855, 2235, 1710, "emblem"),
      PictureButton("Command7", "", 75, 4755, "Load Flight Plan"),
      PictureButton("Command2", "", 75, 5160, "Compile Adventure"),
      PictureButton("Command5", "", 60, 5565, "Exit"),
      Box("Text14", 5055, 4950, 420, 255, R, false),
      Box("Text12", 10575, 2325, 720, 255, R, false),
      Box("Text11", 10575, 2790, 720, 255, R, false),
      Box("Text10", 8760, 2790, 720, 255, R, false),
      Box("Text2", 8760, 2325, 720, 255, R, false),
      Check("Check4", 9525, 7320),
      Check("Check3", 9525, 6240),
      Check("Check2", 9525, 6615),
      Check("Check1", 9510, 6975),
      combo,
      Box("FuelOnBoard", 9045, 5415, 720, 240, R, true),
      Box("Text9", 5055, 5310, 420, 255, R, false),
      Box("Text8", 5055, 4560, 420, 255, R, false),
      Box("V2", 5055, 7080, 420, 255, R, false),
      Box("Vr", 5055, 6600, 420, 255, R, false),
      Box("V1", 5055, 6090, 420, 255, R, false),
      Box("Text7", 4965, 2820, 3675, 255, L, true),
      Box("Text6", 4965, 2325, 3675, 255, L, true),
      Box("Text5", 4950, 1815, 2745, 255, L, true),
      Box("Text4", 9030, 5790, 720, 255, R, false),
      Box("Text3", 4935, 1350, 825, 255, L, true),
      Box("Text1", 4935, 810, 5910, 255, L, true),
      Label("Label24", 2625, 4965, 2370, 270, "     Center Fuel Tank (%)"),
      Line("Line3", 9975, 2445, 9975, 2565),
      Line("Line4", 9990, 2910, 9990, 2790),
      Line("Line2", 10575, 2910, 9990, 2910),
      Line("Line1", 10560, 2445, 9975, 2445),
      altitude,
      Label("Label21", 7665, 7305, 2025, 270, "             Engine Off"),
      Label("Label20", 7665, 6210, 2025, 270, "           Speed Calls"),
      Label("Label19", 7665, 6585, 2025, 270, "             Check List"),
      Label("Label18", 7650, 6930, 2025, 270, "      Rate the Flight"),
      PanelTitle("Label17", 3930, 3390, 2370, "    Custom Parameters"),
      Frame("Shape2", 2460, 3525, 9015, 4185),
      PanelTitle("Label16", 3930, 300, 2130, "    Flight Information"),
      Frame("Shape1", 2475, 465, 9015, 2880),
      copyright,
      Label("Label14", 6150, 5415, 2865, 270, "Total Fuel On Board (Gallons)"),
      Label("Label13", 2400, 5295, 2655, 270, "           Right Fuel Tank (%)"),
      Label("Label12", 2625, 4590, 2430, 270, "         Left Fuel Tank (%)"),
      Label("Label11", 4185, 7125, 615, 270, "    V2"),
      Label("Label10", 4200, 6645, 615, 270, "    Vr"),
      Label("Label9", 4065, 6165, 615, 270, "      V1"),
      Label("Label8", 2700, 3855, 1845, 270, "                 Aircraft"),
      Label("Label7", 2700, 2820, 1845, 270, "      Arrival Airport"),
      Label("Label6", 2700, 2325, 1905, 270, "Departure Airport"),
      Label("Label5", 2700, 1815, 1845, 270, "Departure Position"),
      Label("Label4", 7020, 5790, 2025, 270, "      Cruising Altitude"),
      Label("Label3", 2790, 1350, 1845, 270, "         Route Type"),
      Label("Label2", 2610, 825, 2160, 270, " Current Flight Plan "),
      Label("Label1", 2535, 15, 4830, 270, "Kestrune"),
  };
}

// As a pilot reads the form: the lower panel's left column, then its right column, the buttons,
// and last the route's ids and elevations, which nothing else uses. Locked boxes take no tab.
std::vector<std::string> AircraftTabOrder() {
  // Each name must match a control of the reference design. Remove takes a dropped control out of
  // this list as well, so the B747 order begins with Text14, followed directly by V1.
  return {"Text8",    "Text14",   "Text9",    "V1",    "Vr",     "V2",
          "Text4",    "Check3",   "Check2",   "Check1", "Check4", "Command7",
          "Command2", "Command5", "Text2",    "Text12", "Text10", "Text11"};
}

// A top left corner in twips; the size of a control is not part of it.
struct Place {
  int left;
  int top;
};

// Where the emblem, the buttons, Label16 and Shape1 stand on each form.
struct FormPlaces {
  std::string_view form;
  Place picture3, command7, command2, command5, label16, shape1;
};

// One row per aircraft form, found by an exact match of its name, so "md11" stays in lower case.
// The A320 row repeats the places of the reference design and therefore moves nothing.
constexpr std::array<FormPlaces, 6> kPlaces{{
    {"A320", {15, 855}, {75, 4755}, {75, 5160}, {60, 5565}, {3930, 300}, {2475, 465}},
    {"B747", {75, 915}, {120, 4770}, {120, 5160}, {105, 5565}, {3930, 315}, {2460, 450}},
    {"MD80", {60, 870}, {135, 4770}, {135, 5160}, {120, 5565}, {3930, 315}, {2460, 450}},
    {"md11", {60, 825}, {105, 4770}, {105, 5160}, {90, 5565}, {3930, 315}, {2475, 450}},
    {"B777", {105, 840}, {105, 4770}, {105, 5160}, {90, 5565}, {3930, 315}, {2475, 450}},
    {"B767", {90, 870}, {105, 4770}, {105, 5160}, {90, 5565}, {3930, 315}, {2475, 450}},
}};

// The reference points into the controls vector and is good only until a control is added or
// removed. An unknown name throws, so a misspelt one shows up as soon as the design is built.
ControlDesign& Get(FormDesign& design, std::string_view name) {
  for (ControlDesign& c : design.controls)
    if (c.name == name) return c;
  throw std::logic_error("no control " + std::string(name));
}

void MoveTo(FormDesign& design, std::string_view name, Place place) {
  ControlDesign& c = Get(design, name);
  c.left = place.left;
  c.top = place.top;
}

// Removing a name that is absent does nothing. The tab order is cleared too, since otherwise it
// would name a control that the form no longer has; for labels, which take no tab, that second
// step finds nothing.
void Remove(FormDesign& design, std::string_view name) {
  std::erase_if(design.controls, [&](const ControlDesign& c) { return c.name == name; });
  std::erase(design.tabOrder, name);
}

// Edits the reference design in place. A form name without a row in kPlaces and without a branch
// below leaves the design as it was.
void ApplyDifferences(FormDesign& design, std::string_view form) {
  for (const FormPlaces& p : kPlaces) {
    if (p.form != form) continue;
    MoveTo(design, "Picture3", p.picture3);
    MoveTo(design, "Command7", p.command7);
    MoveTo(design, "Command2", p.command2);
    MoveTo(design, "Command5", p.command5);
    MoveTo(design, "Label16", p.label16);
    MoveTo(design, "Shape1", p.shape1);
  }
  if (form == "B747") {
    // The B747 has a single fill box, Text14, so the left and right boxes go with their labels.
    // This comes before the Get calls below because erasing shifts the remaining controls and
    // would leave their references on the wrong ones.
    for (auto name : {"Text8", "Text9", "Label12", "Label13"}) Remove(design, name);
    ControlDesign& caption = Get(design, "Label24");
    caption.caption = "   Total Fuel (%)";
    caption.left = 3345;
    caption.width = 1590;
    ControlDesign& fuel = Get(design, "FuelOnBoard");
    // The box grows to the left and keeps its right edge: 9045 + 720 and 8775 + 990 both give
    // 9765. Label14 moves left to make room and now ends at 5910 + 2865 = 8775, exactly where the
    // box begins.
    fuel.left = 8775;
    fuel.width = 990;
    Get(design, "Label14").left = 5910;
    Get(design, "Shape2").foreground = kRed;
  } else if (form == "B777") {
    for (auto name : {"Shape1", "Shape2", "Line1", "Line2"}) Get(design, name).foreground = kTeal;
  } else if (form == "MD80") {
    Get(design, "Label17").foreground = kWhite;
  }
}

// Width and height are the outer size, classic border and caption included. For an aircraft form
// of 11880 by 8490 twips, 11760 by 8100 remain inside, or 784 by 540 pixels at 96 DPI.
FormDesign Window(std::string name, std::string caption, int width, int height) {
  FormDesign design;
  design.name = std::move(name);
  design.caption = std::move(caption);
  design.width = width;
  design.height = height;
  return design;
}

}  // namespace

FormDesign SetupFormDesign() {
  FormDesign design = Window("Form1", "Kestrune Setup", 6900, 4620);
  design.centred = true;
  ControlDesign setPath = Control("Command1", ControlKind::CaptionButton, 5280, 3825, 885, 405);
  setPath.caption = "Set Path";
  ControlDesign title = Control("Label23", ControlKind::Label, 1770, 210, 3315, 390);
  title.caption = "Set Your Saved Flight Path";
  title.font = Font{"Haettenschweiler", 14.25, true};
  title.foreground = Colour::Of(0, 0, 255);
  title.background = Colour::Of(192, 192, 192);
  // Dir1 is where the user picks the folder, and Command1 stores the choice; the program looks
  // both up by these names.
  design.controls = {setPath, Control("Dir1", ControlKind::FolderList, 1065, 705, 4455, 2790), title};
  design.tabOrder = {"Dir1", "Command1"};
  return design;
}

FormDesign MainInterfaceDesign() {
  FormDesign design = Window("Form2", "Veltrana - Main Interface", 11880, 8595);
  design.icon = true;
  design.background = kWindow;
  // Reaches past the inside of the window on every side: it spans -15 to 11835 across, where 11760
  // twips are visible, and so serves as the backdrop that holds most other controls.
  ControlDesign picture1 = Picture("Picture1", "", -15, -15, 11850, 8550, "");
  picture1.border = true;
  picture1.background = kWindow;
  ControlDesign welcome = Control("Label2", ControlKind::Label, 3810, 1515, 4665, 600);
  welcome.container = "Picture1";
  welcome.caption = "Welcome aboard...";
  welcome.font = Font{"MS Sans Serif", 24, true};
  welcome.foreground = kGreen;
  welcome.background = Colour::System(SystemColour::TitleBarText);
  ControlDesign copyright = Control("Label1", ControlKind::Label, 3945, 6195, 4950, 270);
  copyright.container = "Picture1";
  copyright.caption = "Copyright (C) Kestrune";
  copyright.foreground = kGreen;
  copyright.background = Colour::System(SystemColour::HighlightText);
  design.controls = {
      PictureButton("Command3", "", 90, 4875, "Load Flight Plan"),
      picture1,
      Picture("Picture4", "Picture1", 3450, 270, 4635, 1215, "logo"),
      Picture("Picture3", "Picture1", 75, 930, 2235, 1710, "emblem"),
      Picture("Picture2", "Picture1", 2925, 2205, 6720, 3450, "photograph"),
      PictureButton("Command5", "Picture1", 105, 5730, "Exit"),
      PictureButton("Command4", "Picture1", 90, 5310, "Compile Adventure"),
      welcome,
      copyright,
  };
  design.tabOrder = {"Command3", "Command4", "Command5"};
  return design;
}

// The form name becomes the window's name, which is also the key to the aircraft's profile, so it
// must be spelt as in the profile table.
FormDesign AircraftFormDesign(std::string_view form) {
  FormDesign design = Window(std::string(form), "Veltrana - Kestrune", 11880, 8490);
  design.centred = true;
  design.icon = true;
  design.background = kWhite;
  design.font = Font{"Tahoma", 9.75, true};
  design.controls = ReferenceAircraftControls();
  design.tabOrder = AircraftTabOrder();
  // Must come last, because it looks controls up by name and throws when they are not there yet.
  ApplyDifferences(design, form);
  return design;
}

}  // namespace kestrune::shell
