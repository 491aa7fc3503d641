// The protocol of the competition page: the standing and the state written once per change,
// and the memo that shows the protocol.

#include "TWettkampfSeite.h"

#include "TLigawettkampf.h"
#include "WettkampfSeiteIntern.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStringList>

namespace riq {

using namespace wettkampfseite;

// ---- the protocol ----

void TWettkampfSeite::ProtokollZeilen()
{
    // The standing and the state once per change, not once per notification: a booked card
    // notifies more than once and the protocol is read by people.
    const char* stand = m_Wettkampf.Mannschaft1.Punkte > m_Wettkampf.Mannschaft2.Punkte ? "Mannschaft 1 führt"
        : m_Wettkampf.Mannschaft2.Punkte > m_Wettkampf.Mannschaft1.Punkte             ? "Mannschaft 2 führt"
                                                                                      : "unentschieden";
    const char* zustand = nullptr;
    switch (m_Wettkampf.Zustand()) {
    case TLigawettkampf::Aufstellung:
        zustand = "Mannschaftsaufstellung ... ";
        break;
    case TLigawettkampf::Beginnt:
        zustand = "Wettkampf beginnt ... ";
        break;
    case TLigawettkampf::Laeuft:
        zustand = "Wettkampf läuft ... ";
        break;
    case TLigawettkampf::Beendet:
        zustand = "Wettkampf beendet.";
        break;
    default:
        break;
    }
    const auto& protokoll = m_Wettkampf.Protokoll;
    const bool schonDa = zustand && protokoll.size() >= 2 && protokoll[protokoll.size() - 2] == stand
        && protokoll.back() == zustand;
    if (zustand && !schonDa) {
        m_Wettkampf.AddProtokoll(stand);
        m_Wettkampf.AddProtokoll(zustand);
    }
    QStringList text;
    for (const std::string& zeile : m_Wettkampf.Protokoll)
        text << Q(zeile);
    if (ProtokollMemo->toPlainText() != text.join('\n')) {
        ProtokollMemo->setPlainText(text.join('\n'));
        ProtokollMemo->verticalScrollBar()->setValue(ProtokollMemo->verticalScrollBar()->maximum());
    }
}

} // namespace riq
