/*
 * Sends a report to the preview, a printer or a PDF file through BerichtAusgeben, which receives
 * the report as a callback painting a paged device and returning its page count. The other
 * functions build TDruckForm reports from a TDruckUmgebung, for the statistics window and for the
 * evaluation, and hand them to BerichtAusgeben. Every error thrown inside ends up in
 * dienste.Fehler instead of escaping to the caller.
 */
#include "BerichtDrucken.h"

#include "BerichtPdf.h"
#include "Berichtstexte.h"
#include "ENoMixScheibe.h"
#include "ProgramFolder.h"
#include "QtText.h"
#include "TAuswertungsAblauf.h"
#include "TDataModule1.h"
#include "TDruckForm.h"
#include "TDurchgang.h"
#include "TLigawettkampf.h"
#include "TQtFensterDienste.h"
#include "TScheibenListe.h"
#include "TSchuetze.h"
#include "TWettKampfausdruckForm.h"
#include "TZielStreifen.h"

#include <QDate>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <stdexcept>

namespace riq {

namespace {

// Fills the list with the cards it borrows; a card of another type stays in it (the combined
// card then holds what it got), as the statistics window keeps such cards too.
void Leihen(TScheibenListe& liste, TScheibe& scheibe)
{
    try {
        // A card rejected with ENoMixScheibe is ignored, and the list goes on with the other
        // cards.
        liste.AddGeliehen(scheibe);
    } catch (const ENoMixScheibe&) {
    }
}

} // namespace

void BerichtAusgeben(TQtFensterDienste& dienste, const QString& titel, QPageLayout::Orientation ausrichtung,
    const std::function<int(QPagedPaintDevice&)>& drucken, bool vorschau)
{
    try {
        QPrinter drucker(QPrinter::HighResolution);
        drucker.setDocName(titel);
        // Full-page mode lets the reports' millimetre coordinates start at the paper edge rather
        // than at the printable area.
        drucker.setFullPage(true);
        BerichtSeiteEinrichten(drucker, ausrichtung);
        if (vorschau) {
            QPrintPreviewDialog dialog(&drucker, dienste.Eltern());
            dialog.setWindowTitle(titel);
            // Room for a page the operator can read without zooming first.
            if (const QWidget* eltern = dienste.Eltern())
                dialog.resize(eltern->size() * 0.9);
            else
                dialog.resize(1000, 760);
            // Qt calls in here for every repaint; nothing may escape into its event loop.
            QString fehler;
            // The callback may run several times; only the message of the last failure is kept. It
            // is shown once, after the dialog has closed.
            QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* geraet) {
                try {
                    drucken(*geraet);
                } catch (const std::exception& e) {
                    fehler = Q(e.what());
                }
            });
            dienste.DialogAusfuehren(dialog);
            if (!fehler.isEmpty())
                dienste.Fehler(fehler);
            return;
        }
        // Without any installed printer the report goes to a PDF chosen by the operator. The
        // suggested file sits in the program folder under the report title.
        if (QPrinterInfo::availablePrinters().isEmpty()) {
            const QString vorschlag = Q((programFolder() / (titel.toStdString() + ".pdf")).string());
            QString datei = dienste.DateiSpeichern(
                "Kein Drucker eingerichtet - Ausdruck als PDF speichern", vorschlag, "PDF-Dateien (*.pdf)");
            if (datei.isEmpty())
                return;
            // The suffix is added when the operator typed a name without it, so "bericht" becomes
            // "bericht.pdf".
            if (!datei.endsWith(".pdf", Qt::CaseInsensitive))
                datei += ".pdf";
            BerichtAlsPdf(datei.toStdString(), ausrichtung, titel, drucken);
            dienste.Hinweis("Der Ausdruck steht als PDF in " + datei);
            return;
        }
        // With a printer present and no preview, the report goes straight to the default printer,
        // with no print dialog.
        drucken(drucker);
    } catch (const std::exception& e) {
        dienste.Fehler(Q(e.what()));
    }
}

void KartenberichtDrucken(TQtFensterDienste& dienste, TDruckForm& bericht, bool vorschau)
{
    BerichtAusgeben(
        dienste, QStringLiteral("Ausdruck"), QPageLayout::Portrait,
        [&](QPagedPaintDevice& geraet) { return bericht.Drucken(geraet); }, vorschau);
}

void WettkampfBerichtDrucken(
    TQtFensterDienste& dienste, TLigawettkampf& wettkampf, int ringAuswertung, int schussProScheibe, bool vorschau)
{
    TWettKampfausdruckForm bericht(wettkampf);
    bericht.Ringauswertung = ringAuswertung;
    bericht.SchussProScheibe = schussProScheibe;
    const QDate heute = QDate::currentDate();
    bericht.Versionszeile = WettkampfVersionszeile(executablePath(), heute);
    bericht.Druckdatum = heute.toString(QStringLiteral("dd.MM.yyyy"));
    BerichtAusgeben(
        dienste, QStringLiteral("Ligawettkampf"), QPageLayout::Landscape,
        [&](QPagedPaintDevice& geraet) { return bericht.Drucken(geraet); }, vorschau);
}

std::unique_ptr<TDruckForm> Kartenbericht(const TDruckUmgebung& umgebung)
{
    auto bericht = std::make_unique<TDruckForm>();
    bericht->Versionszeile = Versionszeile(executablePath(), QDate::currentDate());
    bericht->AktuellerSchuetze = umgebung.AktuellerSchuetze;
    // Without a ring-mode callback the report uses tenths (0).
    bericht->Ringauswertung = umgebung.Ringauswertung ? umgebung.Ringauswertung() : 0;
    if (TDataModule1* daten = umgebung.Daten) {
        // Both callbacks capture the data module pointer and need it alive for as long as the
        // report exists.
        bericht->SchuetzenName = [daten](std::int32_t soid) { return SchuetzenName(*daten, soid); };
        bericht->SchuetzeLaden = [daten](std::int32_t soid, TSchuetze& schuetze) {
            // A handle of its own: the register's cursor stays where the dialogs left it.
            TDbfTable tabelle(daten->CBEngine1);
            daten->OpenAlias(tabelle, "schuetze");
            TSchuetze gelesen;
            gelesen.setOID(soid);
            // A key with no record in the register returns false, and the given shooter is left
            // untouched.
            if (!gelesen.Load(tabelle, true))
                return false;
            schuetze.Assign(&gelesen); // tells the window
            return true;
        };
    }
    return bericht;
}

TStatistikForm::TDruck StatistikDruck(TDruckUmgebung umgebung)
{
    // The environment is copied into the callback, which builds a fresh report per print. The
    // statistics list is only borrowed and is not owned by the report.
    return [umgebung](TScheibenListe& liste, bool mittelpunkt, bool vorschau) {
        if (!umgebung.Dienste)
            return;
        const auto bericht = Kartenbericht(umgebung);
        bericht->Liste = &liste;
        bericht->Mittelpunkt = mittelpunkt;
        KartenberichtDrucken(*umgebung.Dienste, *bericht, vorschau);
    };
}

std::unique_ptr<TDruckForm> AuswertungsBericht(
    const TDruckUmgebung& umgebung, int programmodus, TZielStreifen& streifen, TScheibe* aktuelle)
{
    auto bericht = Kartenbericht(umgebung);
    auto liste = std::make_unique<TScheibenListe>();
    // In Durchgang mode each series is walked until Ziel returns no card. The series rows show
    // each series' own combined card.
    if (programmodus == TAuswertungsAblauf::Durchgang && umgebung.Durchgang) {
        TDurchgang& durchgang = *umgebung.Durchgang;
        for (int s = 0; s < durchgang.AnzahlSerien(); ++s)
            for (int j = 0; TScheibe* karte = durchgang.Ziel(s, j); ++j)
                Leihen(*liste, *karte);
        bericht->ScheibenProSerie = durchgang.ScheibenProSerie();
        bericht->Schuetze = umgebung.AktuellerSchuetze;
        // The callback holds the Durchgang by reference, so the Durchgang must outlive the report.
        bericht->Serienscheibe = [&durchgang](int s) -> const TScheibe* {
            const TSerie* serie = durchgang.Serien(s - 1);
            return serie ? &serie->Gesamt() : nullptr;
        };
    } else if (streifen.Count() == 1) {
        bericht->Layout = TDruckForm::TLayout::Einzelscheibe;
        // A strip of exactly one card prints as the ring table, preferring the card passed as
        // aktuelle over the strip's first card.
        if (TScheibe* karte = aktuelle ? aktuelle : streifen.Items(0))
            Leihen(*liste, *karte);
        bericht->Schuetze = umgebung.AktuellerSchuetze;
    } else {
        for (int i = 0; i < streifen.Count(); ++i)
            Leihen(*liste, *streifen.Items(i));
    }
    // The list printouts show the combined card whole.
    if (bericht->Layout == TDruckForm::TLayout::Liste)
        liste->Gesamt().SetAutoZoom(false);
    // The report owns the built list from here on, so the cards' borrowing list lives as long as
    // the report.
    bericht->SetEigeneListe(std::move(liste));
    return bericht;
}

void AuswertungDrucken(const TDruckUmgebung& umgebung, int programmodus, TZielStreifen& streifen, TScheibe* aktuelle)
{
    if (!umgebung.Dienste)
        return;
    const auto bericht = AuswertungsBericht(umgebung, programmodus, streifen, aktuelle);
    // The evaluation printout always opens the preview first.
    KartenberichtDrucken(*umgebung.Dienste, *bericht, true);
}

} // namespace riq
