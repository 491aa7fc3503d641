#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace riq {

// The errors the scoring model raises besides ENoMixScheibe. Each carries the German message
// the operator sees.

// A target-type code without a target geometry: "Unbekannter Scheibentyp".
class EUnbekannterScheibentyp : public std::runtime_error {
public:
    EUnbekannterScheibentyp()
        : std::runtime_error("Unbekannter Scheibentyp")
    {
    }
};

// A number in a result text that does not convert, with the platform's German wording.
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;

    static EConvertError KeinInteger(std::string_view text)
    {
        return EConvertError("'" + std::string(text) + "' ist kein gültiger Integerwert");
    }
    static EConvertError KeinGleitkommawert(std::string_view text)
    {
        return EConvertError("'" + std::string(text) + "' ist kein gültiger Gleitkommawert");
    }
};

// An evaluation module reported a failure ("Error:" in its result); the message is the whole
// result text.
class EAuswertungsFehler : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace riq
