#pragma once

#include <string_view>

namespace riq {

// Whoever shows what an evaluation module tells while it runs (the main window's progress
// window "Treffersuche ..."). Modules tell it through their optional status callback; one that
// has none tells nothing, and the evaluation is the same. Every step has an empty default.
// Called on the evaluating thread in the middle of a module call: nothing here may start
// another evaluation.
class IAuswertungsStatus {
public:
    virtual ~IAuswertungsStatus() = default;

    // A module is about to be called for a picture.
    virtual void AuswertungBeginnt() { }
    // A step of the run: its text, and the progress bar at position of anzahl (position -1:
    // the bar stays where it is).
    virtual void Schritt(std::string_view /*text*/, int /*position*/, int /*anzahl*/) { }
    // A notice the operator must read (a strip laid in too tilted, why a step failed).
    virtual void Meldung(std::string_view /*text*/) { }
    // The module call is over, also after a failure.
    virtual void AuswertungEndet() { }
};

} // namespace riq
