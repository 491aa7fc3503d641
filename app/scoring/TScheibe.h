#pragma once

#include "AuswertungsDaten.h"
#include "IObserver.h"
#include "Ringwerte.h"
#include "TCBBasis.h"
#include "TGUID.h"
#include "TSchussListe.h"
#include "TSubject.h"
#include "TVektor.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QImage;

namespace riq {

class TDbfTable;

// One evaluated target card: its type and ring geometry, its shots, its remark and archive keys,
// and the mapping to the picture it was last drawn on. Lengths are in 1/256 inch relative to
// the target centre. The card is a subject: observers are told when a caller calls Notify.
class TScheibe : public TCBBasis, public ISubject {
public:
    using Zeitpunkt = std::chrono::system_clock::time_point;

    // A card of type 0 (no geometry), 1 (LP), 2 (LG) or 5 (KK) with no shots, Versatz -300 and
    // resolution 256. Throws EUnbekannterScheibentyp for any other type.
    explicit TScheibe(int typ = 0);
    ~TScheibe() override;
    TScheibe(const TScheibe&) = delete;
    TScheibe& operator=(const TScheibe&) = delete;

    // ---- type and geometry ----

    int Typ() const { return m_Typ; }
    // Sets the geometry of types 1, 2, 5 (and forgets the picture); type 0 keeps the geometry.
    // A type other than the current one removes all shots. Throws EUnbekannterScheibentyp for
    // any other code and then changes nothing.
    void SetTyp(int typ);
    const TScheibenGeometrie& Geometrie() const { return m_Geometrie; }
    double SchussRad() const { return m_Geometrie.SchussRad; }
    // The archive may store its own value, which then overrides the computed one.
    void SetSchussRad(double schussRad) { m_Geometrie.SchussRad = schussRad; }
    int RingBreite() const { return m_Geometrie.RingBreite; }
    const std::array<int, 11>& Radien() const { return m_Geometrie.Radien; }
    const std::array<double, 11>& RadienMM() const { return m_Geometrie.RadienMM; }
    int Aufloesung() const { return m_Aufloesung; }

    // ---- shots ----

    // The card's shots. Shots added as std::unique_ptr belong to the card; the combined card
    // of a list holds borrowed ones (TSchussListe::AddGeliehen).
    TSchussListe& Schuesse() { return m_Schuesse; }
    const TSchussListe& Schuesse() const { return m_Schuesse; }
    // Appends a new shot owned by this card and returns it.
    TSchuss& NeuerSchuss(std::string_view kommentar, bool grenzwertig, double winkel, double ring);

    // ---- card data ----

    const std::string& Bemerkung() const { return m_Bemerkung; }
    void SetBemerkung(std::string_view text) { m_Bemerkung = text; }
    // The archive date; nothing for a card that has none yet.
    const std::optional<Zeitpunkt>& Datum() const { return m_Datum; }
    void SetDatum(std::optional<Zeitpunkt> datum) { m_Datum = datum; }
    // Key of the shooter the card belongs to (0: none).
    int SOID() const { return m_SOID; }
    void SetSOID(int soid) { m_SOID = soid; }
    bool AusArchiv() const { return m_AusArchiv; }
    void SetAusArchiv(bool flag) { m_AusArchiv = flag; }
    bool ZeigeDurchschnitt() const { return m_ZeigeDurchschnitt; }
    void SetZeigeDurchschnitt(bool flag) { m_ZeigeDurchschnitt = flag; }
    bool AutoZoom() const { return m_AutoZoom; }
    void SetAutoZoom(bool flag) { m_AutoZoom = flag; }
    const TGUID& SerienID() const { return m_SerienID; }
    void SetSerienID(const TGUID& id) { m_SerienID = id; }
    int Merker() const { return m_Merker; }
    void SetMerker(int merker) { m_Merker = merker; }
    int SchussProScheibe() const { return m_SchussProScheibe; }
    void SetSchussProScheibe(int n) { m_SchussProScheibe = n; }
    std::vector<std::string>& Notizen() { return m_Notizen; }
    const std::vector<std::string>& Notizen() const { return m_Notizen; }

    // ---- the last drawing (set by the drawing functions) ----

    // The picture the card was last drawn on; not owned, so it must outlive its use by
    // ZeichneTreffer and ZeichneMittelpunkt. Null when none.
    QImage* Bild() const { return m_Bild; }
    void SetBild(QImage* bild) { m_Bild = bild; }
    // The target centre within the drawing, in 1/256 inch.
    const TVektor& Zentrum() const { return m_Zentrum; }
    void SetZentrum(const TVektor& zentrum) { m_Zentrum = zentrum; }
    // Screen pixels per 1/256 inch.
    double Massstab() const { return m_Massstab; }
    void SetMassstab(double massstab) { m_Massstab = massstab; }
    // Pixels added to both drawing coordinates (-300 after creation, 0 after a normal
    // drawing, negative when zoomed).
    int Versatz() const { return m_Versatz; }
    void SetVersatz(int versatz) { m_Versatz = versatz; }

    // ---- ring arithmetic of this card's geometry ----

    // See the free function of the same name; 0 on a card without geometry.
    double RingwertAusVektor(const TVektor& v, bool fein) const;
    static double WinkelAusVektor(const TVektor& v);
    TVektor VektorAusSchuss(double winkel, double ring) const;
    // (10.99 - ring) * RingBreite / 10 * 100; shown with "%3.1f".
    double Teiler(const TSchuss& schuss) const;
    // length(v) * 10, for the mouse moving over the card.
    static double TeilerAusVektor(const TVektor& v);
    // The smallest Teiler of the shots; 100000 without shots.
    double BesterTeiler() const;
    // The lowest confidence among the re-measured shots the operator has not confirmed;
    // nothing when there is none.
    std::optional<double> KleinsteGuete() const;

    // Mode 0: the sum of the ring values truncated to tenths; mode 1: of the whole rings;
    // any other mode 0.
    double Summe(int ringAuswertung) const;
    // The same sum over the shots whose whole ring is n.
    double SummeRing(int n, int ringAuswertung) const;
    // How many shots have the whole ring n.
    int AnzahlRing(int n) const;
    // The sum of the ring values above 0 divided by the number of all shots, rounded to one
    // decimal; 0 without shots.
    double Durchschnitt() const;
    // Per shot a blank and its ring text in the mode (" 9.7 10.3", " 9 10").
    std::string TrefferText(int ringAuswertung) const;
    // The mean point of the shots with a ring value above 0, rounded to whole units; nothing
    // without such shots.
    std::optional<TVektor> Mittelpunkt() const;
    // "x.xx mm rechts|links, y.yy mm hoch|tief" of the mean point, the locale's decimal
    // separator; empty without shots above 0.
    std::string Trefferlage() const;
    // Replaces the lines by the card's summary: "Schüsse:", "Treffer:", "Trefferlage:",
    // "Summe:  ", "Durchschnitt:", "Bemerkung:" each followed by its value.
    void Zusammenfassung(std::vector<std::string>& zeilen, int ringAuswertung) const;
    // The shot whose position lies nearest to v, closer than both 1000 and maxAbstand; on equal
    // distances the earlier shot. Null when none qualifies.
    TSchuss* NaechsterSchuss(const TVektor& v, double maxAbstand) const;
    // The target vector (whole units) of a pixel of the last drawing.
    TVektor BildpunktZuVektor(TPoint punkt) const;

    // ---- life cycle ----

    // Removes all shots and turns the card back into an unsaved one: no OID, remark, shooter,
    // Merker or series.
    void Zuruecksetzen();
    // Takes over the other card's observers, archive flag, type, scale, resolution, shooter,
    // series and shots per card; with mitSchuessen also copies of its shots.
    void UebernehmeVon(const TScheibe& andere, bool mitSchuessen);

    // ---- archive (table "Scheiben") ----

    // Reads SOID, TYP (through SetTyp), the hits, Bemerkung, SchussRad and Datum of the current
    // record and marks the card AusArchiv. Throws EUnbekannterScheibentyp for a stored type
    // without geometry and std::runtime_error for a damaged hit text.
    void ReadFields(const TDbfTable& source) override;
    // Writes the card into the current record; a card without a date gets the current moment.
    // Throws std::runtime_error when the hit text does not fit the two hit fields (about twenty
    // hits with short comments): the card is never stored with a cut hit list, and Save leaves
    // the record as it was.
    void WriteFields(TDbfTable& target) override;
    // The field and tag declarations of the table "Scheiben".
    static void AddFields(TDbfTable& table);
    static void AddTags(TDbfTable& table);

    // The program folder + "scanned.image/image.bmp".
    static std::filesystem::path BildDatei();
    // "scanned.image/" + OID + ".jpg" in the program folder.
    std::filesystem::path ArchivBildDatei() const;
    // For an archived card: deletes its JPEG picture, then stores BildDatei as that JPEG when it
    // exists. Nothing for a card without OID. Returns an error text (empty on success); it never
    // throws.
    std::string BildArchivieren() const;

    // ---- subject ----

    void Attach(const std::shared_ptr<IObserver>& observer) override;
    void Detach(const IObserver* observer) override;
    int ObserverCount() const override;
    std::shared_ptr<IObserver> GetObserver(int i) const override;
    void Notify(ISubject& subject) override;
    // Tells the observers that this card changed.
    void Notify();

private:
    void SetzeGeometrie(int typ);

    int m_Typ = 0;
    TScheibenGeometrie m_Geometrie;
    int m_Aufloesung = riq::Aufloesung;
    TSchussListe m_Schuesse;
    std::string m_Bemerkung;
    std::optional<Zeitpunkt> m_Datum;
    int m_SOID = 0;
    bool m_AusArchiv = false;
    bool m_ZeigeDurchschnitt = false;
    bool m_AutoZoom = false;
    TGUID m_SerienID;
    int m_Merker = 0;
    int m_SchussProScheibe = 0;
    std::vector<std::string> m_Notizen;
    TSubject m_Beobachter;

    QImage* m_Bild = nullptr;
    TVektor m_Zentrum;
    double m_Massstab = 0;
    int m_Versatz = -300;
};

} // namespace riq
