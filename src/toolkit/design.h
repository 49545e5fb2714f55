// Form designs as data: the headless forms and the Qt windows are both built from them.
// Places and sizes are twips, relative to the inside of the control's container.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune::toolkit {

enum class ControlKind {
  TextBox,
  ComboBox,       // locked combo that shows its text; no list entries
  CheckBox,
  PictureButton,  // shows a picture of its caption
  CaptionButton,  // plain button with a text caption
  Label,
  Picture,        // picture box; may contain other controls
  Line,           // from (left, top) to (left + width, top + height)
  Rectangle,
  FolderList,
};

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

enum class SystemColour { WindowBackground, Highlight, HighlightText, TitleBarText, ButtonFace };

struct Colour {
  std::optional<Rgb> rgb;                 // a fixed colour, or
  std::optional<SystemColour> system;     // one of the system's colours
  static Colour Of(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return {Rgb{r, g, b}, {}}; }
  static Colour System(SystemColour c) { return {{}, c}; }
  friend bool operator==(const Colour&, const Colour&) = default;
};

struct Font {
  std::string family;
  double points = 8.25;
  bool bold = false;
  friend bool operator==(const Font&, const Font&) = default;
};

enum class Align { Left, Right };

struct ControlDesign {
  std::string name;
  ControlKind kind = ControlKind::Label;
  std::string container;  // empty: the form itself
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  std::string caption;    // labels and buttons; for picture boxes the picture's name
  std::optional<Colour> foreground;
  std::optional<Colour> background;  // absent: transparent (labels) or the toolkit's default
  std::optional<Font> font;          // absent: the form's font
  Align align = Align::Left;
  bool locked = false;
  bool border = false;
};

struct FormDesign {
  std::string name;
  std::string caption;
  int width = 0;   // outer size, twips
  int height = 0;
  bool centred = false;
  bool icon = false;
  std::optional<Colour> background;  // absent: the system's default
  std::optional<Font> font;          // absent: the system's default
  std::vector<ControlDesign> controls;
  // The controls that Tab visits, in order; the first has the focus when the form is shown.
  std::vector<std::string> tabOrder;

  const ControlDesign* Find(std::string_view control) const;
};

}  // namespace kestrune::toolkit
