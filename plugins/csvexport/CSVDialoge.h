#pragma once

#include "TCSVExport.h"

namespace riq {

// The plug-in's questions: its dialogs when the host has a window (a QApplication), standard
// error otherwise, where every question is answered "no" so a headless call returns 0.
class TCSVDialoge : public ICSVDialoge {
public:
    bool Setup(TCSVEinstellungen& einstellungen) override;
    std::optional<std::string> Problem(const std::string& text, const std::string& datei) override;
    bool Frage(const std::string& text) override;
    void Meldung(const std::string& text) override;
};

} // namespace riq
