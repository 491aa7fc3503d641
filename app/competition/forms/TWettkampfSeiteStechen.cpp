// The shoot-off of the competition page: its rows filled and the manual entries of its rings.

#include "TWettkampfSeite.h"

#include "TLigawettkampf.h"
#include "TQtFensterDienste.h"
#include "TTrefferKorrekturForm.h"
#include "TWettkampfGitter.h"
#include "WettkampfSeiteIntern.h"

#include <QLocale>
#include <QTableWidget>

namespace riq {

using namespace wettkampfseite;

// ---- the shoot-off ----

void TWettkampfSeite::StechenFuellen()
{
    const auto& paare = m_Wettkampf.StechenPaare();
    const bool zeigen = m_Wettkampf.Zustand() == TLigawettkampf::Laeuft;
    // The shoot-off begins after the regular cards: the shots per shooter over shots per card.
    const int beginn = m_Wettkampf.SchuesseProSchuetze() / std::max(1, m_SchussProScheibe);
    const QLocale locale;
    for (int t : { 1, 2 }) {
        QTableWidget* gitter = StechenGitter(t);
        for (int k = 0; k < TLigawettkampf::StechenZeilen; ++k) {
            for (int c = 0; c < 7; ++c)
                gitter->item(k, c)->setText({});
            const int position = paare[static_cast<std::size_t>(k)];
            const TSchuetze* schuetze = position > 0 ? m_Wettkampf.Mannschaft(t).Items(position - 1) : nullptr;
            if (!zeigen || !schuetze)
                continue;
            gitter->item(k, GitterSpalte(t, TGitterInhalt::Position, m_Schuss))->setText(QString::number(position));
            gitter->item(k, GitterSpalte(t, TGitterInhalt::Name, m_Schuss))
                ->setText(Q(schuetze->Name() + " " + schuetze->Vorname()));
            const auto& ergebnisse = schuetze->Ergebnisse();
            for (int j = 0; j < 4; ++j) {
                const int spalte = SerienSpalte(t, j, m_Schuss);
                if (spalte < 0)
                    continue;
                const int i = beginn + j;
                gitter->item(k, spalte)->setText(i < ergebnisse.Count() ? locale.toString(ergebnisse[i].Wert, 'f', 1) : "0");
            }
            gitter->item(k, GitterSpalte(t, TGitterInhalt::Summe, m_Schuss))
                ->setText(locale.toString(StechenSumme(*schuetze, beginn), 'f', 1));
        }
        gitter->viewport()->update();
    }
}

void TWettkampfSeite::StechenEingabe(int zeile, int t)
{
    Ausfuehren([&] {
        if (zeile < 0 || zeile >= TLigawettkampf::StechenZeilen)
            return;
        const int position = m_Wettkampf.StechenPaare()[static_cast<std::size_t>(zeile)];
        if (position <= 0 || m_Wettkampf.Zustand() != TLigawettkampf::Laeuft)
            return;
        if (m_Wettkampf.PaarEntschieden(position, m_RingModus))
            throw EWettkampf("Dieser Schütze hat das Stechen bereits beendet !");
        const auto text = m_Dienste.Eingabe("Manuelle Treffereingabe", "Ringe", "0");
        if (!text)
            return;
        const auto wert = RingwertAusText(*text);
        if (!wert)
            throw EWettkampf("'" + text->toStdString() + "' ist kein gültiger Gleitkommawert");
        m_Wettkampf.StechenEintragen(t, position, *wert);
        Geaendert();
    });
}

void TWettkampfSeite::StechenDoppelklick(int zeile, int t)
{
    if (m_Wettkampf.Zustand() != TLigawettkampf::Laeuft)
        return;
    StechenEingabe(zeile, t);
}

} // namespace riq
