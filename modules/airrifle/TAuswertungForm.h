#pragma once

#include "AuswertungsDaten.h"
#include "Bitmap32.h"
#include "FilesAufruf.h"
#include "Streifenpunkte.h"

#include <optional>
#include <string_view>

namespace riq::lg {

inline constexpr const char* OCRFehler = "OCR-Fehler: kann Lage nicht automatisch korrigieren\rStreifen-Lage prüfen";

// The strip evaluation of one call (the design's evaluation window, without a window): the
// strip picture, the clusters of the card search, the strip's orientation, and the run that
// cuts every card out, has files.so evaluate it and reports it.
class TAuswertungForm {
public:
    // The strip picture the run starts from.
    void setStreifen(Bitmap32 streifen) { m_streifen = std::move(streifen); }
    const Bitmap32& streifen() const { return m_streifen; }

    // The whole strip evaluation: straightening, card search with the centre search through
    // files.so and the OCR orientation (at most four attempts), then every card in reading
    // order cut out, evaluated by files.so and handed to callback (which may be null) with its
    // reply + ",\"W:" + strip angle + "\"". Writes "lgscheibe_-1.bmp", "work.bmp",
    // "lgscheibe_<i>.bmp", with OCRDebug "OCR.bmp", and "CurrAimInfo.dat" into the program
    // folder. Throws std::runtime_error with the German message of the failure; cards reported
    // before it stay reported.
    void Vereinzeln(pAuswertungsDaten daten, TDllScheibenCallBack callback);

    // After a run: the strip angle reported with the cards, the orientation code (0 upright,
    // 1 … 3 turned, 255 not recognised), the attempts made, the cards in reading order and the
    // tilt written (nothing when none was written).
    double W() const { return m_w; }
    int Lagekennung() const { return m_Lagekennung; }
    int Versuche() const { return m_versuche; }
    const TListOfListOfPoints& Cluster() const { return m_cluster; }
    std::optional<double> Kippwinkel() const { return m_kippwinkel; }

private:
    // Card search on the strip as it lies now; fails when no card is found.
    void ScheibenSuchen();
    // "cmd:only center" on the first card and the OCR on its cut: the orientation code.
    int LageErkennen(pAuswertungsDaten daten);
    void Drehen(int code);
    void KartenAuswerten(pAuswertungsDaten daten, TDllScheibenCallBack callback);

    Bitmap32 m_streifen;
    TListOfListOfPoints m_cluster;
    TFilesPuffer m_puffer;
    double m_w = 0;
    int m_Lagekennung = 255;
    int m_versuche = 0;
    std::optional<double> m_kippwinkel;
};

// Writes the picture as BMP into the program folder; a failure is logged, not raised: the
// files are copies for the operator, the evaluation does not read them back. True when written.
bool Speichern(const Bitmap32& bild, std::string_view name);

} // namespace riq::lg
