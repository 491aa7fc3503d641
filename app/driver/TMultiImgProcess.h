#pragma once

#include "TImgProcess.h"

#include <string>
#include <vector>

namespace riq {

// The entries of a multi-card module: besides "auswertung", "auswertfctMitCB", which reports
// every card it finds through a callback. The answers are collected in Antworten.
class TMultiImgProcess : public TImgProcess {
public:
    // Binds "auswertung" and "auswertfctMitCB"; never throws.
    void Binden(const std::filesystem::path& datei) override;

    TDllAuswertfctMitCB AuswertungMitCB() const { return m_AuswertungMitCB; }

    // Clears Antworten, then calls auswertfctMitCB with the picture, an empty buffer of 1025
    // bytes (capacity 1024), a copy of the settings and the card callback, which appends every
    // card's text to Antworten. Returns the number of collected answers. Throws
    // EAuswertungsFehler with the whole buffer text when it holds "Error:", and without calling
    // anything when the library is not loaded or lacks "auswertfctMitCB".
    //
    // The C callback carries no user pointer, so it finds this object through one process-wide
    // reference set for the duration of the call: only one multi-card evaluation may run at a
    // time (everything runs on the user-interface thread anyway); a nested call throws
    // std::logic_error.
    int AuswertenMitRueckruf(Bitmap32& bild, const tAuswertungsDaten& einstellungen);

    // The collected answers, in the order the module reported them.
    const std::vector<std::string>& Antworten() const { return m_Antworten; }
    // Advances the read index and returns that answer; throws std::out_of_range past the end.
    const std::string& NaechsteAntwort();

    // Appends one card's answer (what the callback does).
    void AntwortAufnehmen(std::string antwort) { m_Antworten.push_back(std::move(antwort)); }

    // Whether the callback also keeps the picture of each card the module evaluated (off by
    // default: reading it back costs a copy of the card). Kartenbilder has then one picture per
    // answer, in the same order; an empty one where the module's picture could not be read.
    void SetKartenbilderBehalten(bool behalten) { m_KartenbilderBehalten = behalten; }
    bool KartenbilderBehalten() const { return m_KartenbilderBehalten; }
    const std::vector<Bitmap32>& Kartenbilder() const { return m_Kartenbilder; }
    void KartenbildAufnehmen(Bitmap32 bild) { m_Kartenbilder.push_back(std::move(bild)); }

private:
    TDllAuswertfctMitCB m_AuswertungMitCB = nullptr;
    std::vector<std::string> m_Antworten;
    std::vector<Bitmap32> m_Kartenbilder;
    bool m_KartenbilderBehalten = false;
    int m_Leseindex = -1;
};

} // namespace riq
