#pragma once

#include "AOI.h"
#include "AuswertungsDaten.h"
#include "Bitmap32.h"
#include "THitList.h"
#include "TLaufkontrolle.h"
#include "TPoint.h"
#include "TScale.h"
#include "Werkbank.h"

#include <string>
#include <string_view>
#include <vector>

namespace riq::lp {

// The evaluation of one air-pistol (or single air-rifle) card: the state of one call of
// auswertung and the steps that work on it. Made afresh for every card; nothing but the
// module globals (ModulGlobals.h) outlives it.
class TAuswertungForm {
public:
    // The command that finds the centre and no hits.
    static constexpr std::string_view OnlyCenter = "cmd:only center";

    // Sets the resolution of theScaling to 300 dpi.
    TAuswertungForm();
    TAuswertungForm(const TAuswertungForm&) = delete;
    TAuswertungForm& operator=(const TAuswertungForm&) = delete;

    // Copies the settings and sets the hit-search parameter of their type.
    void SetAD(const tAuswertungsDaten& settings);
    const tAuswertungsDaten& AD() const { return m_FAD; }
    void Setdebug(bool on) { m_Fdebug = on; }
    bool debug() const { return m_Fdebug; }
    // Keeps the first 20 characters of the command text.
    void setCmd(std::string_view text);
    const std::string& cmd() const { return m_cmd; }

    // The working picture.
    void setBild(Bitmap32 bild) { m_bild = std::move(bild); }
    const Bitmap32& bild() const { return m_bild; }
    Bitmap32& bild() { return m_bild; }

    // The time limit of Auswertung (20 s unless a test changes it); none when ohne is set.
    void setOhneZeitlimit(bool ohne) { m_ohneZeitlimit = ohne; }
    void setZeitlimit(TLaufkontrolle::Clock::duration limit) { m_zeitlimit = limit; }
    TLaufkontrolle& lauf() { return m_lauf; }
    // When given, the working picture is copied into the list after each step, for the
    // developer window. Costs a copy of the picture per step, so only set it for a window.
    void setSchritte(std::vector<WerkbankSchritt>* schritte) { m_schritte = schritte; }

    // The evaluation run: centre, orientation, cut, single hits, far hits, overlapping hits,
    // sorting and trimming, and the result text ("V 2.0", dpi, centre, offset, hits, exact
    // centre, distances and directions, "OK"; with the command "cmd:only center" just dpi,
    // centre, offset and "OK"). Throws std::runtime_error with the German message of the
    // failing step, "timeout" when the limit has passed, and for a type other than 1, 2, 5.
    std::string Auswertung(const tAuswertungsDaten& settings);
    // The result an interactive run answers when the operator confirms: "V 2.0", dpi, the
    // exact centre, distance and direction of each hit, "OK".
    std::string interaktivesErgebnis() const;

    // The steps, each on the working picture and the state above.
    TPoint center(); // sets FloatCP and durchmesser; paints the scanner border grey
    void LP_OCR(TPoint centre); // turns the picture upright and saves it as "work.bmp"
    void findaim(); // cuts the picture around the aiming disc; sets Versatz
    void zweifarbig();
    void glaetten();
    // Centre on the prepared picture, preparation, single hits, AOIs. Without step copies the
    // working picture ends as the search copy (the single hits taped over), not marked.
    void FirstStep();
    void SecondStep(int missing);

    const THitList& Hits() const { return m_Hits; }
    TPoint cp() const { return m_cp; }
    float FloatCPX() const { return m_FloatCPX; }
    float FloatCPY() const { return m_FloatCPY; }
    TPoint Versatz() const { return m_Versatz; }
    int durchmesser() const { return m_durchmesser; }
    int aimRadius() const { return m_Edit2; }
    double maxr() const { return m_maxr; }
    const TAOIList& ListofAOIs() const { return m_ListofAOIs; }
    const TFloatTrefferList& FloatTrefferList() const { return m_FloatTrefferList; }
    const std::vector<std::string>& ListBox1() const { return m_ListBox1; }

private:
    void perTypeValues();
    void schritt(std::string name, const Bitmap32& bild);
    void schritt(std::string name) { schritt(std::move(name), m_bild); }
    void speichereWorkBmp();

    tAuswertungsDaten m_FAD {};
    THitList m_Hits;
    bool m_Fdebug = false;
    TPoint m_cp;
    float m_FloatCPX = 0;
    float m_FloatCPY = 0;
    TPoint m_Versatz;
    double m_maxr = 0;
    std::string m_cmd;
    int m_durchmesser = 0;
    int m_Edit2 = 0; // aim radius in pixels
    Bitmap32 m_bild;
    TAOIList m_ListofAOIs;
    TFloatTrefferList m_FloatTrefferList;
    std::vector<std::string> m_ListBox1;
    TLaufkontrolle m_lauf;
    bool m_ohneZeitlimit = false;
    TLaufkontrolle::Clock::duration m_zeitlimit = TLaufkontrolle::Zeitlimit;
    std::vector<WerkbankSchritt>* m_schritte = nullptr;
};

} // namespace riq::lp
