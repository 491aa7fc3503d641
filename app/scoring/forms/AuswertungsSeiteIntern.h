#pragma once

// The evaluation page's state and the helpers its files share (the page is split along its
// parts); not part of any interface.

#include "AuswertungsDaten.h"
#include "TAuswertungsSeite.h"
#include "THinweisFenster.h"
#include "TObserverForm.h"
#include "TPrgMode.h"
#include "TScheibe.h"
#include "TSchuss.h"

#include <QPointer>

#include <memory>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QScrollArea;
class QTimer;
class QVBoxLayout;

namespace riq {

namespace auswertungsseite {

inline bool GehoertZu(const TScheibe& scheibe, const TSchuss* schuss)
{
    const TSchussListe& liste = scheibe.Schuesse();
    for (int i = 0; i < liste.Count(); ++i)
        if (&liste.Items(i) == schuss)
            return true;
    return false;
}

// A hit whose re-measurement found no clean edge and that the operator has not confirmed
// yet: he should look at it as at a borderline hit. Only the page shows it so; the shot's own
// flags stay as the module set them.
inline bool Unsicher(const TSchuss& schuss)
{
    return schuss.Unsicher();
}

} // namespace auswertungsseite

struct TAuswertungsSeite::Impl {
    int ringauswertung = raZentelRinge;
    TScheibe* scheibe = nullptr;
    int letzterTyp = -1;
    double massstab = 0.0;
    TSchuss* auswahl = nullptr;
    bool korrekturUngespeichert = false;

    QLabel* ueberschrift = nullptr;
    QFrame* ueberschriftPanel = nullptr;
    QFrame* neueScheibePanel = nullptr;
    QFrame* werkzeugPanel = nullptr;
    QLabel* unsicherLabel = nullptr;
    QScrollArea* scrollBox = nullptr;
    TScheibenBild* bild = nullptr;
    TTrefferTabelle* tabelle = nullptr;
    TZielKnoepfe* knoepfe = nullptr;
    QFrame* teilerPanel = nullptr;
    QLabel* ringLabel = nullptr;
    QLabel* teilerLabel = nullptr;
    QLabel* typLabel = nullptr;
    QLabel* schussLabel = nullptr;
    QLabel* ringModusLabel = nullptr;
    QFrame* trefferInfoPanel = nullptr;
    QPlainTextEdit* memo = nullptr;
    THinweisFenster* hinweis = nullptr;
    QTimer* hinweisTimer = nullptr;
    // The hint window is a top-level tool window; it is owned here, not by the widget tree.
    std::unique_ptr<THinweisFenster> hinweisBesitz;
    QPointer<TObserverForm> observer;
    std::unique_ptr<TStdMode> stdModus;
    TPrgMode* modus = nullptr;
    QVBoxLayout* rechts = nullptr;

    // The selected shot, if it is still one of the shown target's: hit correction may delete a
    // shot before it tells the page, and a freed shot must never be drawn or read.
    TSchuss* GueltigeAuswahl()
    {
        if (auswahl && (!scheibe || !auswertungsseite::GehoertZu(*scheibe, auswahl)))
            auswahl = nullptr;
        return auswahl;
    }
};

} // namespace riq
