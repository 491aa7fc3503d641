#include "TExportEinbau.h"

#include "IHauptfenster.h"
#include "ProgramFolder.h"
#include "TExportMenue.h"

namespace riq {

TExportMenue& ExportEinbauen(IHauptfenster& fenster, TArchivSeite& archiv, const std::function<void(bool)>& csvAktiv)
{
    auto* menue = new TExportMenue(programFolder(), fenster.Ablauf(), fenster.Daten(),
        [&fenster]() -> const TSchuetze* { return &fenster.AktuellerSchuetze(); }, fenster.Dienste(), &fenster.Fenster());
    QObject::connect(menue, &TExportMenue::meldung, menue, [&fenster](const QString& text) { fenster.Statusmeldung(text); });
    QObject::connect(&archiv, &TArchivSeite::csvExportGewuenscht, menue, [menue, &archiv] { menue->ArchivExport(archiv.Auswahl()); });
    QObject::connect(&archiv, &TArchivSeite::csvSetupGewuenscht, menue, &TExportMenue::ArchivSetup);
    if (menue->Entdecken(fenster.Menue("Export/Import")))
        csvAktiv(true);
    return *menue;
}

} // namespace riq
