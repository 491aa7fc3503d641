#include "TDatenquelleEinbau.h"

#include "IHauptfenster.h"
#include "AppLog.h"
#include "ScheibenCodes.h"
#include "TAuswertungsSeite.h"
#include "TAuswertungsTab.h"
#include "TDatenquelleSeite.h"
#include "TRIQScanner.h"
#include "TScheibe.h"
#include "TScheibenSetupFrame.h"
#include "IObserver.h"
#include "TrefferNachmessen.h"
#include "TZielStreifen.h"

#include <QCheckBox>

namespace riq {

TDatenquelleEinbau::TDatenquelleEinbau(IHauptfenster& fenster, TModulListe& module)
    : m_Fenster(fenster)
    , m_Module(module)
{
    m_Seite = new TDatenquelleSeite(module, fenster.Dienste(), &fenster.Fenster());
    fenster.SeiteEinfuegen(*m_Seite, "Datenquelle", IHauptfenster::TPlatz::Datenquelle);
    m_Seite->SetAblauf(&fenster.Ablauf());
    m_Seite->ScheibenSetupFrame->SetLayoutIndex(fenster.Streifen().ScheibenProScanIndex());

    connect(m_Seite, &TDatenquelleSeite::introGewaehlt, this, [this] { m_Fenster.SeiteZeigen(IHauptfenster::TPlatz::Start); });
    connect(m_Seite, &TDatenquelleSeite::nachVorne, this, [this] { m_Fenster.SeiteZeigen(IHauptfenster::TPlatz::Datenquelle); });
    // A module's set-up may change the scanner's settings and the target's look.
    m_Seite->SetNachModulEinrichten([this] {
        m_Fenster.Scanner().Notify();
        m_Fenster.AktuelleScheibe()->Notify();
        m_Fenster.AuswertungsTab().Seite->MassstabEinpassen();
        m_Fenster.AuswertungsTab().Seite->Aktualisieren();
    });
    fenster.BeiAenderung(IHauptfenster::TAenderung::Streifen, [this] { m_Seite->StreifenZeigen(m_Fenster.Streifen()); });
    m_ScannerBeobachter = std::make_shared<TRueckrufBeobachter>(
        [this](ISubject&) { m_Seite->ScannerGeaendert(m_Fenster.Scanner().IstSymmetrisch()); });
}

// The workflow goes before the page that shows it.
TDatenquelleEinbau::~TDatenquelleEinbau()
{
    m_Seite->SetAblauf(nullptr);
}

void TDatenquelleEinbau::EinstellungenLaden(int quellenIndex)
{
    m_Seite->QuellenNeuAufbauen(quellenIndex);
    try {
        m_Seite->QuelleWaehlen(); // the sheet keeps the driver's input kind when it is rebuilt below
    } catch (const std::exception& e) {
        Logamsg(e.what());
    }

    // The sheet of the stored settings, through the module of the stored type.
    TZielStreifen& streifen = m_Fenster.Streifen();
    const TZielStreifen::TEingaben gespeichert {
        std::to_string(streifen.Einstellungen().SchussProScheibe),
        ScheibentypText(streifen.Einstellungen().Typ),
        streifen.ScheibenProScanIndex(),
        streifen.Einstellungen().RingAuswertung == 0 ? 1 : 0,
        true, // the scan area stored in Scheibe.ini stays
    };
    m_Fenster.Scanner().Attach(m_ScannerBeobachter);
    try {
        streifen.EinstellungenUebernehmen(gespeichert, m_Module);
    } catch (const std::exception& e) {
        Logamsg(std::string("gespeicherte Scheibeneinstellung nicht verwendbar: ") + e.what());
        TZielStreifen::TEingaben lp = gespeichert;
        lp.Scheibentyp = "Luftpistole";
        lp.ScheibenProScanIndex = 0;
        if (lp.SchussProScheibe == "0")
            lp.SchussProScheibe = "10";
        streifen.EinstellungenUebernehmen(lp, m_Module);
    }
    if (!streifen.Modul() || streifen.Modul()->Typ() == 0)
        throw std::runtime_error("moduletype nicht gesetzt");
    // "Treffer nachmessen" is kept beside the sheet's settings and shown in their frame.
    m_Seite->ScheibenSetupFrame->NachmessenCheckBox->setChecked(TrefferNachmessenLesen());
    // The window always measures the hits again: the hint and "nachmessen" show it.
    streifen.SetNachmessModus(NachmessModus(true));
    m_Seite->QuelleWaehlen();
    m_Fenster.Scanner().Notify();
}

} // namespace riq
