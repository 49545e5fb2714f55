// What the pilot reads and where the keys take him: whole values in the tight boxes, bold that
// is bold, the tab order and plain message boxes.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "windows_fixture.h"

namespace kestrune::qt {
namespace {

// QLineEdit keeps this room of its own beside its text, inside its text margins, and needs one
// pixel more than the text's advance for its cursor before it scrolls.
constexpr int kQtLineEditRoom = 2;
constexpr int kQtCursorRoom = 1;

QRect TextArea(const QLineEdit& edit) {
  const QRect inside = edit.contentsRect().marginsRemoved(edit.textMargins());
  return inside.adjusted(kQtLineEditRoom, 0, -kQtLineEditRoom, 0);
}

bool Differs(QRgb pixel, QColor background) {
  return std::abs(qRed(pixel) - background.red()) + std::abs(qGreen(pixel) - background.green()) +
             std::abs(qBlue(pixel) - background.blue()) > 48;
}

// The columns of an image that hold anything but the background.
std::vector<int> InkColumns(const QImage& image, QColor background) {
  std::vector<int> columns;
  for (int x = 0; x < image.width(); ++x) {
    for (int y = 0; y < image.height(); ++y) {
      if (Differs(image.pixel(x, y), background)) {
        columns.push_back(x);
        break;
      }
    }
  }
  return columns;
}

QImage Drawn(const QString& text, const QFont& font, QColor ink, QColor background) {
  QImage image(QFontMetrics(font).horizontalAdvance(text) + 40, QFontMetrics(font).height() + 8,
               QImage::Format_RGB32);
  image.fill(background);
  QPainter painter(&image);
  painter.setFont(font);
  painter.setPen(ink);
  painter.drawText(20, QFontMetrics(font).ascent() + 4, text);
  return image;
}

// The values that each kind of box holds, the widest of each kind among them.
struct BoxValues {
  std::vector<std::string> boxes;
  std::vector<std::string> values;
};

const std::vector<BoxValues> kBoxValues{
    {{"Text8", "Text9", "Text14"}, {"37.5", "-0.5", "100", "88"}},
    {{"V1", "Vr", "V2"}, {"184", "131"}},
    {{"FuelOnBoard"}, {"3234.8", "50974", "45200", "0"}},
    {{"Text4"}, {"35000", "9000"}},
    {{"Text12", "Text11"}, {"5431", "-12", "364"}},
    {{"Text2", "Text10"}, {"EDDF", "KLAX", "WMKK", "LOWW"}},
};

TEST_F(WindowsAt96Dpi, EveryBoxShowsEachOfItsValuesWhole) {
  for (std::string_view form : shell::kAircraftForms) {
    for (const BoxValues& kind : kBoxValues) {
      for (const std::string& box : kind.boxes) {
        auto* edit = dynamic_cast<QLineEdit*>(Window(form).Control(box));
        if (!edit) continue;  // B747 has no Text8 or Text9
        const QRect area = TextArea(*edit);
        EXPECT_LE(area.left(), 1) << form << " " << box;
        EXPECT_GE(area.right(), edit->width() - 2) << form << " " << box;
        for (const std::string& value : kind.values) {
          Model(form).Text(box).SetText(value);
          messages.Take();
          const QString text = edit->text();
          ASSERT_EQ(text.toStdString(), value);
          EXPECT_LE(edit->fontMetrics().horizontalAdvance(text) + kQtCursorRoom, area.width())
              << form << " " << box << " " << value;
          // Drawn in the box, the text leaves as many columns of ink as drawn alone.
          edit->clearFocus();
          const QColor background = edit->palette().color(QPalette::Base);
          const QColor ink = edit->palette().color(QPalette::Text);
          const auto shown = InkColumns(edit->grab().toImage(), background);
          const auto whole = InkColumns(Drawn(text, edit->font(), ink, background), background);
          EXPECT_GE(shown.size(), whole.size()) << form << " " << box << " " << value;
        }
      }
    }
  }
}

TEST_F(WindowsAt96Dpi, TheAircraftBoxShowsEveryFleetTitleWhole) {
  QLineEdit* edit = Widget<QComboBox>("B747", "Combo1")->lineEdit();
  for (std::string_view title : {"Airbus A320-200 Veltrana", "Boeing 747-400 Veltrana", "Boeing 767-300 Veltrana",
                                 "Boeing 777-300 Veltrana", "MD-80 Veltrana", "MD-11 Veltrana"}) {
    Model("B747").Text("Combo1").SetText(title);
    const int advance = edit->fontMetrics().horizontalAdvance(edit->text());
    EXPECT_LE(advance + kQtCursorRoom, TextArea(*edit).width()) << title;
  }
}

TEST_F(WindowsAt96Dpi, EveryLabelShowsItsCaptionWhole) {
  for (const auto& window : desktop->Windows()) {
    for (const toolkit::ControlDesign& control : window->Model().Design().controls) {
      if (control.kind != toolkit::ControlKind::Label) continue;
      const auto* label = static_cast<const QLabel*>(window->Control(control.name));
      EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width())
          << window->Model().Name() << " " << control.name;
    }
  }
}

int DarkPixels(const QString& text, const QFont& font) {
  const QImage image = Drawn(text, font, Qt::black, Qt::white);
  int dark = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) dark += 255 - qGray(image.pixel(x, y));
  return dark;
}

TEST_F(WindowsAt96Dpi, BoldCaptionsDrawHeavierThanTheRegularFace) {
  std::vector<QLabel*> labels{Widget<QLabel>("Form1", "Label23"), Widget<QLabel>("Form2", "Label2")};
  for (std::string_view form : shell::kAircraftForms) {
    for (const toolkit::ControlDesign& control : Model(form).Design().controls)
      if (control.kind == toolkit::ControlKind::Label) labels.push_back(Widget<QLabel>(form, control.name));
  }
  for (QLabel* label : labels) {
    const QFont bold = label->font();
    EXPECT_TRUE(bold.bold()) << label->objectName().toStdString();
    EXPECT_TRUE(QFontInfo(bold).bold()) << label->objectName().toStdString();
    QFont regular = bold;
    regular.setBold(false);
    const QString text = label->text().trimmed();
    EXPECT_GT(DarkPixels(text, bold), DarkPixels(text, regular) * 6 / 5) << label->objectName().toStdString();
  }
}

// The widest run of blank columns between the first and the last column of ink.
int WidestGap(const std::vector<int>& columns) {
  int widest = 0;
  for (std::size_t i = 1; i < columns.size(); ++i) widest = std::max(widest, columns[i] - columns[i - 1] - 1);
  return widest;
}

TEST_F(WindowsAt96Dpi, APercentSignStandsCloseToItsBrackets) {
  // A bold face spaced wider than its strokes leaves a blank after the sign: "(% )".
  const QFont font = Widget<QLabel>("A320", "Label24")->font();
  const int percent = WidestGap(InkColumns(Drawn("(%)", font, Qt::black, Qt::white), Qt::white));
  const int letters = WidestGap(InkColumns(Drawn("(Tank)", font, Qt::black, Qt::white), Qt::white));
  EXPECT_LE(percent, std::max(letters, 1));
}

std::vector<std::string> TabStops(std::string_view form) {
  if (form == "B747") {
    return {"Text14", "V1", "Vr", "V2", "Text4", "Check3", "Check2", "Check1", "Check4",
            "Command7", "Command2", "Command5", "Text2", "Text12", "Text10", "Text11"};
  }
  return {"Text8", "Text14", "Text9", "V1", "Vr", "V2", "Text4", "Check3", "Check2", "Check1", "Check4",
          "Command7", "Command2", "Command5", "Text2", "Text12", "Text10", "Text11"};
}

TEST_F(WindowsAt96Dpi, TabFollowsTheAircraftFormAsAPilotReadsIt) {
  for (std::string_view form : shell::kAircraftForms) {
    const std::vector<std::string> stops = TabStops(form);
    FormWindow& window = Window(form);
    // A new form starts at its first tank box.
    EXPECT_EQ(window.focusWidget(), window.Control(stops.front())) << form;
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window)) << form;
    std::vector<std::string> visited;
    for (std::size_t i = 0; i <= stops.size(); ++i) {
      QWidget* focus = QApplication::focusWidget();
      ASSERT_NE(focus, nullptr) << form;
      visited.push_back(focus->objectName().toStdString());
      QTest::keyClick(focus, Qt::Key_Tab);
    }
    std::vector<std::string> round = stops;
    round.push_back(stops.front());
    EXPECT_EQ(visited, round) << form;
  }
}

TEST_F(Windows, AFormShownAgainKeepsTheFocusWhereThePilotLeftIt) {
  StartAndLoad();
  Widget("A320", "V2")->setFocus();
  Model("A320").Hide();
  Model("A320").Show();
  EXPECT_EQ(Window("A320").focusWidget(), Widget("A320", "V2"));
}

// The style of desktops whose dialog buttons carry icons, as Qt's generic Unix theme has them.
class ButtonsWithIcons : public QProxyStyle {
 public:
  ButtonsWithIcons() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returned) const override {
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 1;
    return QProxyStyle::styleHint(hint, option, widget, returned);
  }
};

TEST_F(Windows, AShortMessageHasOnePlainOkButtonAndRoomForItsTitle) {
  work.WriteLines("veltrana.ini", {"none"});
  Start();
  const QString style = QApplication::style()->name();
  QApplication::setStyle(new ButtonsWithIcons);
  Click("Form1", "Command1");
  QApplication::setStyle(style);
  const auto seen = messages.Take();
  ASSERT_EQ(seen.size(), 1u);
  ExpectPlainMessage(seen[0], "Incorrect Path");
  // A title bar holds the title, bold, beside the frame's icon and three buttons of a caption's
  // height each and the frame's borders.
  QFont titleFont = QApplication::font();
  titleFont.setBold(true);
  const int caption = Twips(LogicalDpi()).ToPixels(kClassicCaptionTwips);
  const int border = Twips(LogicalDpi()).ToPixels(kClassicBorderTwips);
  EXPECT_GE(seen[0].width, QFontMetrics(titleFont).horizontalAdvance("Veltrana") + 4 * caption + 2 * border);
}

}  // namespace
}  // namespace kestrune::qt
