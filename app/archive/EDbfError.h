#pragma once

#include <stdexcept>
#include <string>

namespace riq {

// Every failure of the table engine and of the objects stored in it: a damaged or locked file,
// a type mismatch, a missing lock, a violated unique tag. The message is the text the operator
// sees.
class EDbfError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace riq
