/*
 * Passes every argument after the program name to runRiqgen and exits with its status.
 */
#include "RiqgenCommand.h"

#include <iostream>
#include <string_view>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    return riq::testgen::runRiqgen(args, std::cout, std::cerr);
}
