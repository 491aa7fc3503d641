#pragma once

#include <filesystem>
#include <string_view>

namespace riq {

class TScheibe;

// What the evaluation workflow tells whoever shows it. Every step has an empty default, so a
// caller without a window (riqcli, tests) implements nothing, and the main window only what
// its pages show.
class IAuswertungsAnzeige {
public:
    virtual ~IAuswertungsAnzeige() = default;

    // The workflow shows another target (the new-target object, a sheet card, the combined
    // card); AktuelleScheibe() is that target already.
    virtual void ScheibeGezeigt(TScheibe&) { }
    // Target button tag was chosen (0 the combined card, n the sheet's card n); bild is the
    // picture that belongs to it, empty when there is none.
    virtual void ZielGewaehlt(int /*tag*/, const std::filesystem::path& /*bild*/) { }
    // The sheet was reset: the target buttons follow it.
    virtual void StreifenZurueckgesetzt() { }
    // The shown target was reset or evaluated: selection, scale and hit table start afresh.
    virtual void AnzeigeNeuAufbauen() { }
    // The evaluation starts: the evaluation page comes to the front.
    virtual void AuswertungBeginnt() { }
    // Competition mode: the competition page comes to the front (during a running match it
    // asks for the next shooter).
    virtual void WettkampfseiteZeigen() { }
    // The picture to show in the processed-image window.
    virtual void BildZeigen(const std::filesystem::path& /*datei*/) { }
    // A sheet of n cards was evaluated.
    virtual void ScheibenAnzahl(int /*n*/) { }
    // Whether "&archivieren" is possible now.
    virtual void ArchivierenMoeglich(bool /*moeglich*/) { }
    // A line of the batch log (in Fernmodus the messages go there instead of into dialogs).
    virtual void BatchLog(std::string_view /*zeile*/) { }
    // Too few hits were found and the operator chose to set the missing ones: the shot mode
    // starts and keeps asking until the card holds its number of hits.
    virtual void SchussmodusBeginnen() { }
    // Before archiving and before a new card: a running shot mode ends.
    virtual void SchussmodusVerlassen() { }
    // The workflow waits for a slow step: pending window messages may run now.
    virtual void Zwischendurch() { }
    // Whether a league match runs: its cards are booked to the shooter at the line instead of
    // being archived on request, and "neue Scheibe" hands over to the competition page, where
    // choosing the shooter starts the evaluation.
    virtual bool WettkampfLaeuft() { return false; }
};

} // namespace riq
