#include "TBerichtEinbau.h"

#include "IHauptfenster.h"
#include "TAuswertungsTab.h"
#include "TSerienSeite.h"
#include "TZielStreifen.h"

namespace riq {

TDruckUmgebung DruckUmgebung(IHauptfenster& fenster)
{
    TDruckUmgebung umgebung;
    umgebung.Dienste = &fenster.Dienste();
    umgebung.AktuellerSchuetze = &fenster.AktuellerSchuetze();
    umgebung.Daten = &fenster.Daten();
    umgebung.Durchgang = &fenster.AktuellerDurchgang();
    umgebung.Ringauswertung = [&fenster] { return static_cast<int>(fenster.Streifen().Einstellungen().RingAuswertung); };
    return umgebung;
}

TBerichtEinbau::TBerichtEinbau(IHauptfenster& fenster, TSerienSeite& serien)
{
    connect(&fenster.AuswertungsTab(), &TAuswertungsTab::druckenGewaehlt, this, [&fenster] {
        AuswertungDrucken(DruckUmgebung(fenster), fenster.Programmodus(), fenster.Streifen(), fenster.AktuelleScheibe());
    });
    serien.SetStatistikDruck(StatistikDruck(DruckUmgebung(fenster)));
}

} // namespace riq
