#include "TAuswertungForm.h"

#include "BmpFormat.h"
#include "ImageHandle.h"
#include "Kippwinkel.h"
#include "LGGlobals.h"
#include "NumberText.h"
#include "OCRPatternUnit.h"
#include "ProgramFolder.h"
#include "ScheibenInfoFile.h"
#include "Scheibensuche.h"
#include "StatusRueckruf.h"
#include "Streifenwinkel.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace riq::lg {

namespace {

constexpr double OCRMindestQualitaet = 70.0;
constexpr int Unbekannt = 255;

std::string quoteW(double w)
{
    return ",\"W:" + FloatToStr(w) + "\"";
}

} // namespace

bool Speichern(const Bitmap32& bild, std::string_view name)
{
    const SaveResult saved = writeBmpFile(bild, programFolder() / std::string(name));
    if (!saved.ok())
        Meldung(std::string(name) + " nicht gespeichert: " + saved.error);
    return saved.ok();
}

namespace {

// Writes bild as erster and gives that file the second name zweiter, instead of writing a second
// copy of its bytes (the whole strip). An old file of the second name goes first: replacing it
// by a rename would make ext4 write the new file out to disk at once. Where no link can be made
// (the first file was not written, the file system has no links), bild is written as usual.
void ZweimalSpeichern(const Bitmap32& bild, std::string_view erster, std::string_view zweiter)
{
    const std::filesystem::path ordner = programFolder();
    std::error_code fehler;
    if (Speichern(bild, erster)) {
        std::filesystem::remove(ordner / std::string(zweiter), fehler);
        std::filesystem::create_hard_link(ordner / std::string(erster), ordner / std::string(zweiter), fehler);
        if (!fehler)
            return;
    }
    Speichern(bild, zweiter);
}

} // namespace

void TAuswertungForm::Vereinzeln(pAuswertungsDaten daten, TDllScheibenCallBack callback)
{
    m_kippwinkel.reset();
    m_Lagekennung = Unbekannt;
    Geradestellen(m_streifen);
    modulStatus().schritt("OCR-Suche");

    for (m_versuche = 0;; ++m_versuche) {
        if (m_versuche == 4)
            throw std::runtime_error(OCRFehler);
        TScheibenInfoFile::Delete();
        m_cluster.clear();
        m_w = Streifenwinkel(m_streifen);
        ScheibenSuchen();
        const int code = LageErkennen(daten);
        Drehen(code);
        if (code < 1 || code > 3)
            break;
        m_Lagekennung = 0;
    }
    ++m_versuche;

    ZweimalSpeichern(m_streifen, "lgscheibe_-1.bmp", "work.bmp");
    m_cluster.Sort();
    KartenAuswerten(daten, callback);

    std::vector<TPoint> mitten;
    for (int i = 0; i < m_cluster.count(); ++i)
        mitten.push_back(m_cluster.items(i).Scheibenmitte());
    m_kippwinkel = KippwinkelSchreiben(mitten);
}

void TAuswertungForm::ScheibenSuchen()
{
    // Too small for a single grid point is too small for a card.
    const std::optional<int> T = Schwelle(m_streifen);
    if (!T)
        throw std::runtime_error(KeineLGScheibe);
    std::vector<std::string> protokoll;
    Scheibensuche(TDunkelMaske(m_streifen, *T), m_cluster, dlldebug() ? &protokoll : nullptr);
    for (const std::string& zeile : protokoll)
        Meldung(zeile);
    if (m_cluster.count() == 0)
        throw std::runtime_error(KeineLGScheibe);
}

int TAuswertungForm::LageErkennen(pAuswertungsDaten daten)
{
    // The first card met in the row-by-row search.
    const Bitmap32 schnitt = Ausschneiden(m_streifen, Schnittquadrat(m_cluster.items(0).Average()));
    m_puffer.setText("cmd:only center");
    try {
        filesAuswerten(ladeFiles(), schnitt, m_puffer, daten);
    } catch (const std::exception& e) {
        // files.so missing or without its entry: the operator must learn why, not only that no
        // centre was found.
        m_puffer.setText("");
        Hinweis(e.what());
    }
    const std::string antwort = m_puffer.text();
    if (antwort.find(",OK") == std::string::npos) {
        if (const std::size_t fehler = antwort.find("Error:"); fehler != std::string::npos)
            Hinweis("Zentrumssuche: " + antwort.substr(fehler + 6));
        throw std::runtime_error(KeinZentrum);
    }
    const TPoint zentrum = zentrumAusSuche(antwort);
    if (zentrum.x == -1)
        return m_Lagekennung;

    if (OCRDebug)
        Speichern(schnitt, "OCR.bmp");
    // The module reads nothing of the host's settings; the OCR takes the digit's distance from
    // their target type.
    const tAuswertungsDaten einstellungen = daten ? *daten : tAuswertungsDaten {};
    TOCR ocr;
    ocr.setOCRDebug(OCRDebug);
    const TOCRHit treffer = ocr.TextRichtung(zentrum, einstellungen, OCRMindestQualitaet, luftgewehrMuster(), schnitt);
    if (OCRDebug)
        for (const TOCRHit& h : ocr.OCRHits())
            Meldung("OCR Qualitaet:" + FloatToStr(h.Qualitaet) + " Richtung:" + std::to_string(int(h.Richtung)));
    m_Lagekennung = treffer.Richtung == dNone ? Unbekannt : int(treffer.Richtung);
    return m_Lagekennung;
}

void TAuswertungForm::Drehen(int code)
{
    // The digit matched turned clockwise by code quarter turns: the strip turns back.
    switch (code) {
    case 1:
        m_streifen.Rotate270();
        break;
    case 2:
        m_streifen.Rotate180();
        break;
    case 3:
        m_streifen.Rotate90();
        break;
    default:
        break;
    }
}

void TAuswertungForm::KartenAuswerten(pAuswertungsDaten daten, TDllScheibenCallBack callback)
{
    const TDllAuswertung auswertung = ladeFiles();
    const int anzahl = m_cluster.count();
    for (int i = 0; i < anzahl; ++i) {
        const std::string schritt = "bearbeite Scheibe " + std::to_string(i + 1);
        modulStatus().schritt(schritt, i + 1, anzahl);
        TListOfPoints& karte = m_cluster.items(i);
        karte.Ausschnitt = Schnittquadrat(karte.Average());
        Bitmap32 bild = Ausschneiden(m_streifen, karte.Ausschnitt);
        Speichern(bild, "lgscheibe_" + std::to_string(i) + ".bmp");

        modulStatus().schritt(schritt + " Bildbearbeitung");
        filesAuswerten(auswertung, bild, m_puffer, daten);
        modulStatus().schritt(schritt + " OK");
        const std::string text = m_puffer.text();
        const std::string antwort = text + quoteW(m_w);
        karte.Zentrum = zentrumAusAntwort(text);
        if (callback) {
            RiqImage image = makeRiqImage(bild);
            callback(&image, antwort.c_str());
        }
    }
}

} // namespace riq::lg
