// What the compile's program tests share: the fixture of one loaded flight, what its compile
// writes, and looks at the working folder and at a form.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "toolkit/form.h"
#include "testing/program_driver.h"

namespace kestrune::builder {

using Lines = std::vector<std::string>;
// Every file below a folder by its path relative to it, with its bytes.
using FileTree = std::map<std::string, std::string>;

FileTree Snapshot(const std::filesystem::path& folder);
// Files a writer left beside its target.
std::vector<std::string> TemporaryFiles(const std::filesystem::path& folder);
// Every box's text and every check box's state, by name.
std::map<std::string, std::string> Boxes(toolkit::Form& form);

// A driver whose saved flight names PLAN for the title, fills 50, 60 and 70 (left, right,
// centre), started and loaded.
void LoadPlan(testing::ProgramDriver& driver, std::string_view title);

// What compiling that flight on a three-tank form writes, as the boxes stand after the load.
Lines CompiledFlight(std::string_view title);
Lines Script(const std::string& v1, const std::string& vr, const std::string& v2,
             const Lines& options = {"CallSpeed = 1;", "CallList = 1;", "RateFlight = 1;"});

}  // namespace kestrune::builder
