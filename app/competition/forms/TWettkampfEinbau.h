#pragma once

#include <QObject>

#include <memory>

namespace riq {

class IHauptfenster;
class TArchivEinbau;
class TLigawettkampf;
class TSchuetzenEinbau;
class TWettkampfBuchung;
class TWettkampfSeite;

// The league match in the main window: the match of the program folder, its page "Wett&kampf"
// (shown in competition mode), the booking of every evaluated card into it, and the question at
// start-up about an unfinished match of an earlier run.
class TWettkampfEinbau : public QObject {
    Q_OBJECT
public:
    // schuetzen: the dialog the line-up picks shooters with; archiv opens a booked card.
    TWettkampfEinbau(IHauptfenster& fenster, TSchuetzenEinbau& schuetzen, TArchivEinbau& archiv);
    ~TWettkampfEinbau() override;

    TLigawettkampf& Wettkampf() { return *m_Wettkampf; }
    TWettkampfBuchung& Buchung() { return *m_Buchung; }
    TWettkampfSeite& Seite() { return *m_Seite; }

    bool Laeuft() const;
    // Before the program mode leaves competition: a running match ends only on the operator's
    // word, and with its own questions. True when the mode may change.
    bool Verlassen();
    // "30 Schuss"/"40 Schuss" chosen: a running match keeps the length it started with.
    void SchussProDurchgangGewaehlt(int schuss);
    // At the first activation: an unfinished match of an earlier run is ignored, deleted or
    // loaded as the operator chooses; a match taken up again brings its length.
    void Einrichten();

private:
    // A card of the loaded match that a stop left archived but not booked (the match's note of
    // a booking under way says whose and after which key) is offered for booking, each on its
    // own; the note goes afterwards, whatever the answers.
    void OffeneBuchungAnbieten();

    IHauptfenster& m_Fenster;
    std::unique_ptr<TLigawettkampf> m_Wettkampf;
    std::unique_ptr<TWettkampfBuchung> m_Buchung;
    TWettkampfSeite* m_Seite = nullptr;
};

} // namespace riq
