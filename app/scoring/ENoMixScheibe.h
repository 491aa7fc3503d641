#pragma once

#include <stdexcept>
#include <string>

namespace riq {

// A target of another type joined a list of targets. The list keeps the target all the same.
class ENoMixScheibe : public std::runtime_error {
public:
    ENoMixScheibe()
        : std::runtime_error("Nur Scheiben eines Typs möglich ! ")
    {
    }
};

} // namespace riq
