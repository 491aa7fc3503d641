#pragma once

#include <ostream>
#include <span>
#include <string_view>

namespace riq::testgen {

// The command riqgen: renders one air-pistol card and writes the picture (.bmp, .jpg or
// .ppm) and its ground truth (the same name with ".json") beside it. args are the arguments
// after the program name. Returns 0 when both files were written, 1 when writing failed (the
// reason on err), 2 for bad arguments (the German usage text on err). "--help" (also "-h")
// prints the usage text on out and returns 0.
int runRiqgen(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

// The German usage text.
std::string_view riqgenUsage();

} // namespace riq::testgen
