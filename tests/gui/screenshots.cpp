// Takes a picture of each of the eight windows, filled from the sample flights:
//   gui_screenshots <demo-data folder> <output folder>
#include <QApplication>
#include <QTimer>
#include <filesystem>
#include <iostream>

#include "gui_testing.h"
#include "shell/qt/appearance.h"
#include "shell/qt/desktop.h"

namespace fs = std::filesystem;

namespace {

struct Sample {
  const char* form;
  const char* savedFlight;
};

// The form to show and the flight file that fills it. The first entry uses the flight already
// named veltrana.FLT.
constexpr Sample kSamples[] = {
    {"A320", "veltrana.FLT"},
    {"B747", "Boeing 747 Los Angeles to Tokyo.FLT"},
    {"MD80", "MD-80 Madrid to Lisbon.FLT"},
    {"md11", "MD-11 Zurich to New York.FLT"},
    {"B777", "Boeing 777 London to New York.FLT"},
    {"B767", "Boeing 767 Paris to Montreal.FLT"},
};

void Save(kestrune::qt::FormWindow& window, const fs::path& output) {
  window.show();
  // Lets the pending show and layout events run before the window is grabbed.
  QCoreApplication::processEvents();
  const fs::path file = output / (window.Model().Name() + ".png");
  // A picture that cannot be written is reported, and the run goes on to the next window.
  if (!window.grab().save(QString::fromStdString(file.string()))) std::cerr << "cannot write " << file << "\n";
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  if (argc != 3) {
    std::cerr << "usage: gui_screenshots <demo-data folder> <output folder>\n";
    return 2;
  }
  kestrune::qt::LoadBundledFonts();
  const fs::path demo = argv[1];
  const fs::path output = argv[2];
  fs::create_directories(output);

  // The program works on a copy, so the demo folder stays as it was.
  kestrune::testing::TempFolder work;
  fs::copy(demo / "lib", work / "lib", fs::copy_options::recursive);
  const fs::path flights = work / "Flight Simulator Files";
  fs::copy(demo / "Flight Simulator Files", flights, fs::copy_options::recursive);
  work.Write("veltrana.ini", flights.string() + "\\\r\n");
  // Must exist before the desktop starts: a modal box would otherwise wait for a click that nobody
  // makes.
  kestrune::testing::MessageBoxCloser messages;

  kestrune::qt::Desktop desktop('.', work.Path());
  desktop.Start();
  Save(desktop.Window("Form2"), output);
  kestrune::toolkit::Form& setup = desktop.Program().FormNamed("Form1");
  setup.Folders("Dir1").SetFolder(kestrune::testing::WindowsStyle(work.Path()));
  setup.Show();
  Save(desktop.Window("Form1"), output);

  // The loop overwrites veltrana.FLT, so its first content is kept under another name. That also
  // keeps copy_file from being given the same file as source and target.
  const fs::path original = flights / "veltrana.FLT.sample";
  fs::copy_file(flights / "veltrana.FLT", original);
  for (const Sample& sample : kSamples) {
    const fs::path source = sample.savedFlight == std::string_view("veltrana.FLT") ? original : flights / sample.savedFlight;
    // The flight has to be in place before Show(), so that the form is filled from this sample and
    // not from the previous one.
    fs::copy_file(source, flights / "veltrana.FLT", fs::copy_options::overwrite_existing);
    desktop.Program().FormNamed(sample.form).Show();
    Save(desktop.Window(sample.form), output);
  }
  for (const auto& seen : messages.Take()) std::cout << seen.title << ": " << seen.text << "\n";
  return 0;
}
