#pragma once

#include "TPoint.h"

#include <optional>
#include <string>
#include <string_view>

namespace riq {

// A hit measured again on the picture: the hole's round edge fitted at sub-pixel precision,
// starting from where the evaluation module put it. Angle and distance are in the same frame
// as the shot's own (TSchuss::Winkel, TSchuss::AbstandMm), so taking them over is a plain
// correction of the shot.
struct TNachmessung {
    // Decimal ring value of the re-measured centre, scored as the module's distance is.
    double Ring = 0;
    // Degrees, clockwise from straight up.
    double Winkel = 0;
    // Hole centre to target centre.
    double AbstandMm = 0;
    // How far the re-measured centre lies from the module's.
    double VerschiebungMm = 0;
    // How sure the fit is, from 0 (no edge found) to 1 (a sharp, round edge all around).
    double Guete = 0;
    // The operator looked at the hit and confirmed it ("Bestätigen"): a low Guete no longer
    // asks for a look. Kept here, so every copy of the shot carries it.
    bool Geprueft = false;

    // Below the confidence threshold and not confirmed by the operator.
    bool Unsicher() const;
};

// Below this confidence a hit wants the operator's look, as a borderline hit does.
inline constexpr double NachmessGueteSchwelle = 0.4;

inline bool TNachmessung::Unsicher() const
{
    return Guete < NachmessGueteSchwelle && !Geprueft;
}

// One shot on one target card, kept in polar form: its decimal ring value and its direction.
// Its position on a drawn target is always rebuilt from these two numbers; the only position a
// shot carries is where it was last drawn (BildPos). A shot an evaluation module found also
// keeps the distance the module measured.
class TSchuss {
public:
    // A shot with the given comment, borderline flag, angle (degrees, clockwise, 0 = up) and
    // ring value; every other flag cleared.
    TSchuss(std::string_view kommentar, bool grenzwertig, double winkel, double ring);

    double Ring() const { return m_Ring; }
    void SetRing(double ring) { m_Ring = ring; }
    double Winkel() const { return m_Winkel; }
    void SetWinkel(double winkel) { m_Winkel = winkel; }
    const std::string& Kommentar() const { return m_Kommentar; }
    void SetKommentar(std::string_view kommentar) { m_Kommentar = kommentar; }

    // The distance of the hole centre from the target centre in millimetres as the evaluation
    // measured it (ErgebnisEinlesen). A shot that was never measured (set or entered by hand,
    // read from the archive, which stores ring value and angle only) has none: AbstandMm is 0
    // and AbstandGemessen false. It is not derived from the ring value: that would need the
    // card's geometry and would give back the ring's rounding and hole correction rather than a
    // measurement. Copies of the shot carry it; whoever moves a measured shot by hand clears it
    // (SetAbstandMm(std::nullopt)).
    double AbstandMm() const { return m_AbstandMm.value_or(0); }
    bool AbstandGemessen() const { return m_AbstandMm.has_value(); }
    void SetAbstandMm(std::optional<double> abstandMm) { m_AbstandMm = abstandMm; }

    // The re-measurement of a hit an evaluation module found; nothing for a shot set by hand,
    // read from the archive or moved (whoever moves a measured shot clears it). Kept beside
    // the shot's own values, which it changes only when someone takes it over.
    const std::optional<TNachmessung>& Nachmessung() const { return m_Nachmessung; }
    void SetNachmessung(std::optional<TNachmessung> nachmessung) { m_Nachmessung = nachmessung; }
    // Whether the hit wants the operator's look for its re-measurement ("bitte prüfen"): it
    // was re-measured with a confidence below NachmessGueteSchwelle and the operator has not
    // confirmed it since (TNachmessung::Geprueft).
    bool Unsicher() const { return m_Nachmessung && m_Nachmessung->Unsicher(); }

    // Still waiting for the operator's confirmation; only copied, never set by an evaluation.
    bool Unbestaetigt() const { return m_Unbestaetigt; }
    void SetUnbestaetigt(bool flag) { m_Unbestaetigt = flag; }
    // Chosen by the operator for moving.
    bool ZumVerschieben() const { return m_ZumVerschieben; }
    void SetZumVerschieben(bool flag) { m_ZumVerschieben = flag; }
    // Belongs to the ring row selected in the hit table.
    bool Hervorgehoben() const { return m_Hervorgehoben; }
    void SetHervorgehoben(bool flag) { m_Hervorgehoben = flag; }
    bool Grenzwertig() const { return m_Grenzwertig; }
    void SetGrenzwertig(bool flag) { m_Grenzwertig = flag; }
    // Moved, set or otherwise corrected by hand.
    bool Korrigiert() const { return m_Korrigiert; }
    void SetKorrigiert(bool flag) { m_Korrigiert = flag; }
    // Added by hand.
    bool ManuellGesetzt() const { return m_ManuellGesetzt; }
    void SetManuellGesetzt(bool flag) { m_ManuellGesetzt = flag; }

    // Pixel where the shot was last drawn in the shown target image.
    TPoint BildPos() const { return m_BildPos; }
    void SetBildPos(TPoint punkt) { m_BildPos = punkt; }

    // The direction sector for the direction rose: 0 (the centre) for a ring value above 9.5,
    // else 1..8 clockwise, 1 centred on 45 degrees and 8 on straight up. An angle exactly on a
    // sector border belongs to the next sector clockwise. Always within 0..8.
    int Sektor() const;

    // The ring value as the hit table and the texts show it, never rounded up: mode 0 (tenths)
    // "%.1f" of the value truncated to tenths, mode 1 (whole rings) "%.0f" of the value
    // truncated to a whole ring, any other mode an empty text. The decimal separator is the
    // locale's.
    std::string RingText(int ringAuswertung) const;

private:
    double m_Ring = 0;
    double m_Winkel = 0;
    std::string m_Kommentar;
    std::optional<double> m_AbstandMm;
    std::optional<TNachmessung> m_Nachmessung;
    bool m_Unbestaetigt = false;
    bool m_ZumVerschieben = false;
    bool m_Hervorgehoben = false;
    bool m_Grenzwertig = false;
    bool m_Korrigiert = false;
    bool m_ManuellGesetzt = false;
    TPoint m_BildPos;
};

// A ring value truncated to tenths, as sums and texts in tenths mode count it.
double ZehntelRing(double ring);
// A ring value truncated to a whole ring.
double GanzerRing(double ring);
// The text of a ring value in a ring-evaluation mode (see TSchuss::RingText).
std::string RingText(double ring, int ringAuswertung);

} // namespace riq
