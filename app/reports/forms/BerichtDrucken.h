#pragma once

#include "TStatistikForm.h"

#include <QPageLayout>
#include <QString>

#include <functional>
#include <memory>

class QPagedPaintDevice;

namespace riq {

class TDataModule1;
class TDruckForm;
class TDurchgang;
class TLigawettkampf;
class TQtFensterDienste;
class TScheibe;
class TSchuetze;
class TZielStreifen;

// The way out of every report: with vorschau the preview (captioned titel, printing from it
// as Qt's print dialog offers, also into a PDF file); without it straight to the default
// printer, or, when the system has no printer, into a PDF file the operator names (nothing
// when he cancels). drucken paints the report on the device it is given. Failures are shown
// through dienste; nothing is thrown.
void BerichtAusgeben(TQtFensterDienste& dienste, const QString& titel, QPageLayout::Orientation ausrichtung,
    const std::function<int(QPagedPaintDevice&)>& drucken, bool vorschau);

// The card report "Ausdruck" on its way out (see BerichtAusgeben).
void KartenberichtDrucken(TQtFensterDienste& dienste, TDruckForm& bericht, bool vorschau);

// The league match sheet "Ligawettkampf" of the match on its way out (see BerichtAusgeben):
// what the competition page's "Aus&druck" calls, with its check box "Vorschau". The ring mode
// (0 tenths, 1 whole rings) and the shots per card are the target settings' ones, as the page
// shows the match.
void WettkampfBerichtDrucken(
    TQtFensterDienste& dienste, TLigawettkampf& wettkampf, int ringAuswertung, int schussProScheibe, bool vorschau);

// What the main window lends a card report: its dialogs, its current shooter (a report of one
// shooter's cards makes him the current one), the register that names the cards' shooters,
// the pass and the ring mode of the target settings.
struct TDruckUmgebung {
    TQtFensterDienste* Dienste = nullptr;
    TSchuetze* AktuellerSchuetze = nullptr;
    TDataModule1* Daten = nullptr;
    TDurchgang* Durchgang = nullptr;
    std::function<int()> Ringauswertung;
};

// A card report with what every report takes from the main window: version line of today,
// current shooter, register, ring mode; list layout, 10 cards per series.
std::unique_ptr<TDruckForm> Kartenbericht(const TDruckUmgebung& umgebung);

// The statistics window's "Aus&druck": the window's cards as a list, with the mean point when
// asked, previewed or printed.
TStatistikForm::TDruck StatistikDruck(TDruckUmgebung umgebung);

// The report the evaluation page's print button makes, by program mode: in pass mode the
// cards of every series in order (cards per series of the pass, its series' combined cards in
// the series rows, the current shooter); otherwise a sheet of one card gives that card (the
// shown one) with its ring table and the current shooter, a sheet of several all its cards as
// a list. The report borrows the cards.
std::unique_ptr<TDruckForm> AuswertungsBericht(
    const TDruckUmgebung& umgebung, int programmodus, TZielStreifen& streifen, TScheibe* aktuelle);
// The print button itself: that report in the preview.
void AuswertungDrucken(const TDruckUmgebung& umgebung, int programmodus, TZielStreifen& streifen, TScheibe* aktuelle);

} // namespace riq
