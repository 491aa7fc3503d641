#include "TAuswertungForm.h"

#include "AppLog.h"
#include "Bildvorbereitung.h"
#include "BmpFormat.h"
#include "CommaText.h"
#include "Logger.h"
#include "ModulGlobals.h"
#include "NumberText.h"
#include "OCRPatternUnit.h"
#include "ProgramFolder.h"
#include "ResultText.h"
#include "Treffersuche.h"
#include "Zielsuche.h"

#include <cmath>
#include <stdexcept>

namespace riq::lp {

namespace {

std::string punktText(TPoint p)
{
    return std::to_string(p.x) + "/" + std::to_string(p.y);
}

void debugLog(std::string_view text)
{
    if (MainLogger)
        MainLogger->LogMsg(llDebug, text, nullptr);
}

} // namespace

TAuswertungForm::TAuswertungForm()
{
    theScaling.SetResolutin(300);
}

void TAuswertungForm::speichereWorkBmp()
{
    // The upright picture is kept for the operator. It is written straight from the picture's
    // rows, and as a working copy that every run writes afresh it reuses the old file's disk
    // blocks and waits for no disk: a millisecond or two, so it is not worth a thread (which
    // would need a copy of the picture, since the next steps change it).
    const SaveResult saved = writeBmpFile(m_bild, programFolder() / "work.bmp", 32, FileReplace::Scratch);
    if (!saved.ok())
        Logamsg("work.bmp nicht gespeichert: " + saved.error);
}

void TAuswertungForm::SetAD(const tAuswertungsDaten& settings)
{
    m_FAD = settings;
    loadTreffersucheParameter(settings);
}

void TAuswertungForm::setCmd(std::string_view text)
{
    m_cmd = std::string(text.substr(0, 20));
}

void TAuswertungForm::schritt(std::string name, const Bitmap32& bild)
{
    if (m_schritte)
        m_schritte->push_back({ std::move(name), bild });
}

void TAuswertungForm::perTypeValues()
{
    switch (m_FAD.Typ) {
    case stLP:
        m_Edit2 = theScaling.scale(300);
        m_maxr = theScaling.scale(850);
        Kaliber = 4.5;
        break;
    case stLG:
        m_Edit2 = theScaling.scale(152);
        m_maxr = theScaling.scale(250);
        Kaliber = 4.5;
        break;
    case stKK:
        theScaling.SetResolutin(300);
        m_Edit2 = theScaling.scale(568);
        m_maxr = theScaling.scale(850);
        Kaliber = 5.6;
        break;
    default:
        // Without values of its own such a type would lose every hit to the far-hit rule.
        throw std::runtime_error("Scheibentyp " + std::to_string(int(m_FAD.Typ)) + " wird nicht unterstützt");
    }
}

TPoint TAuswertungForm::center()
{
    const TCenterErgebnis e = ::riq::lp::center(m_bild);
    m_FloatCPX = e.FloatCPX;
    m_FloatCPY = e.FloatCPY;
    m_durchmesser = e.durchmesser;
    return e.p;
}

void TAuswertungForm::LP_OCR(TPoint centre)
{
    m_lauf.Info("OCR-Erkennung");
    TRichtung r = dTop;
    if (centre.x != -1) {
        TOCR ocr;
        r = ocr.TextRichtung(centre, m_FAD, 75, luftpistolenMuster(), m_bild).Richtung;
    }
    std::string text;
    switch (r) {
    case dRight:
        m_bild.Rotate270();
        text = "text : rotate 270";
        break;
    case dDown:
        m_bild.Rotate180();
        text = "text : rotate 180";
        break;
    case dLeft:
        m_bild.Rotate90();
        text = "text : rotate 90";
        break;
    case dTop:
        text = "keine rotation nötig";
        break;
    default:
        text = "keine texterkennung !";
        break;
    }
    debugLog(text);
    if (dlldebug())
        Logamsg(r == dTop ? "text : " + text : text);
    schritt("OCR: " + text);

    speichereWorkBmp();
    m_lauf.Info("");
}

void TAuswertungForm::findaim()
{
    if (m_FAD.Typ != stLP && m_FAD.Typ != stLG) {
        // No disc size is known for this type: the picture is evaluated as it came.
        debugLog("findaim: keine Scheibensuche für Typ " + std::to_string(int(m_FAD.Typ)));
        return;
    }
    const TFindaimErgebnis e = ::riq::lp::findaim(m_bild, m_FAD.Typ, m_lauf);
    if (e.geschnitten) {
        m_Versatz = e.Versatz;
        schritt("findaim: Schnitt um " + punktText(e.Versatz));
    } else {
        debugLog("findaim: " + std::to_string(e.cluster) + " scheiben gefunden!");
    }
}

void TAuswertungForm::zweifarbig()
{
    ::riq::lp::zweifarbig(m_bild, m_cp, m_Edit2, m_durchmesser, m_FAD.Typ, theScaling);
}

void TAuswertungForm::glaetten()
{
    ::riq::lp::glaetten(m_bild);
}

void TAuswertungForm::FirstStep()
{
    // The pellet diameter in 1/256 inch comes from the calibre in millimetres times ten,
    // truncated in extended precision: 5.6 × 10 lies just below 56 there, so small bore
    // gets 55, as it always has.
    const auto kaliber = int32_t(std::trunc(static_cast<long double>(Kaliber) * 10));
    const TSchuss t(theScaling.scale(kaliber), m_FAD);
    m_ListofAOIs.clear();

    m_lauf.Info("Zentrumssuche läuft");
    m_lauf.CheckForTimeout();
    m_cp = center();
    schritt("center " + punktText(m_cp));

    m_lauf.Info("Bildbearbeitung läuft");
    int listen = 0;
    if (m_schritte) {
        // The hit search marks what it finds in the picture, for the window to show, and
        // tapes it over in K.
        Bitmap32 K;
        vorbereiten(m_bild, m_cp, m_Edit2, m_durchmesser, m_FAD.Typ, theScaling, &K);
        schritt("zweifarbig, glaetten");
        m_lauf.Info("Treffersuche läuft");
        einzeltrefferSuchen(m_bild, K, t, m_Hits, m_lauf);
        m_lauf.Info("Überlappungstreffersuche läuft");
        listen = aoisSammeln(m_bild, K, m_ListofAOIs, m_FAD, m_lauf);
    } else {
        // Nobody looks at the marked picture: of it the search only ever asks which pixels
        // are still black, which a bit a pixel answers. The picture itself becomes the search
        // copy, so a run holds one card-sized picture instead of two.
        vorbereiten(m_bild, m_cp, m_Edit2, m_durchmesser, m_FAD.Typ, theScaling);
        TSchwarzSicht V(m_bild);
        m_lauf.Info("Treffersuche läuft");
        einzeltrefferSuchen(V, m_bild, t, m_Hits, m_lauf);
        m_lauf.Info("Überlappungstreffersuche läuft");
        listen = aoisSammeln(V, m_bild, m_ListofAOIs, m_FAD, m_lauf);
    }
    schritt("Einzeltreffer: " + std::to_string(m_Hits.count()));
    debugLog("AOI - Listen:" + std::to_string(listen));
    m_lauf.Info("Treffersuche beendet");
}

void TAuswertungForm::SecondStep(int missing)
{
    ::riq::lp::SecondStep(missing, m_ListofAOIs, m_Hits, m_lauf);
    for (int i = 0; i < m_ListofAOIs.count(); ++i)
        schritt("AOI " + std::to_string(i + 1) + ": " + std::to_string(m_ListofAOIs.items(i).trefferanzahl),
            m_ListofAOIs.items(i).fBM);
}

std::string TAuswertungForm::Auswertung(const tAuswertungsDaten& settings)
{
    SetAD(settings);
    m_Hits.clear();
    m_ListofAOIs.clear();
    m_ListBox1.clear();
    perTypeValues();

    m_lauf.start(m_ohneZeitlimit, m_zeitlimit);
    schritt("Bild");
    if (m_FAD.Typ == stLP) {
        m_cp = center();
        LP_OCR(m_cp);
        m_cp = center();
        findaim();
    } else if (m_FAD.Typ == stKK) {
        m_cp = center();
        findaim();
    }

    const bool nurZentrum = m_cmd == OnlyCenter;
    if (nurZentrum) {
        // The centre the command asks for is the one the hit search would start from; the
        // hit search itself is not needed.
        m_lauf.Info("Zentrumssuche läuft");
        m_lauf.CheckForTimeout();
        m_cp = center();
    } else {
        FirstStep();
    }
    m_lauf.CheckForTimeout();
    ferneTrefferVerwerfen(m_Hits, m_cp, m_maxr);

    const int dpi = theScaling.GetResolution();
    m_ListBox1.push_back("dpi:" + std::to_string(dpi));
    m_ListBox1.push_back("Center:" + punktText(m_cp));
    m_ListBox1.push_back("Versatz:" + punktText(m_Versatz));
    if (nurZentrum) {
        m_ListBox1.push_back("OK");
        return joinCommaText(m_ListBox1);
    }

    m_FloatTrefferList.clear();
    const int shots = m_FAD.SchussProScheibe;
    const int found = m_Hits.count();
    SecondStep(shots - found);
    m_lauf.CheckForTimeout();
    m_Hits.sort();
    ueberzaehligeTrefferKuerzen(m_Hits, shots, found, [&] { m_lauf.CheckForTimeout(); });

    for (int i = 0; i < m_Hits.count(); ++i) {
        const THit& h = m_Hits.items(i);
        m_ListBox1.push_back("Hit:" + std::to_string(i + 1) + "=" + punktText({ h.x, h.y }));
        m_FloatTrefferList.add({ h.x, h.y }, m_FloatCPX, m_FloatCPY);
    }
    m_ListBox1.insert(m_ListBox1.begin(), "V 2.0");
    m_ListBox1.push_back(ncItem(m_FloatCPX, m_FloatCPY));
    for (int i = 0; i < m_FloatTrefferList.GetItemCount(); ++i) {
        const TFloatTreffer& f = m_FloatTrefferList.GetItems(i);
        m_ListBox1.push_back(nhdItem({ abstand(f), winkel(f) }));
    }
    m_ListBox1.push_back("OK");
    return joinCommaText(m_ListBox1);
}

std::string TAuswertungForm::interaktivesErgebnis() const
{
    std::vector<std::string> items { "V 2.0", "dpi:" + std::to_string(theScaling.GetResolution()),
        ncItem(m_FloatCPX, m_FloatCPY) };
    for (int i = 0; i < m_FloatTrefferList.GetItemCount(); ++i) {
        const TFloatTreffer& f = m_FloatTrefferList.GetItems(i);
        items.push_back(nhdItem({ abstand(f), winkel(f) }));
    }
    items.push_back("OK");
    return joinCommaText(items);
}

} // namespace riq::lp
