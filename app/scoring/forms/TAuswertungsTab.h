#pragma once

#include <QWidget>

class QPushButton;

namespace riq {

class TAuswertungsAblauf;
class TAuswertungsSeite;
class TScheibe;
class TZielStreifen;

// The tab "Aus&wertung": the evaluation page (TAuswertungsSeite) with its column of buttons
// "Scheibe", "&archivieren", "Schüt&ze" (the shooter dialog), "Trefferkorrektur" (the
// correction menu of the target), "Debug" and "Zum &Intro". The buttons only report; the window runs what they stand for. What the
// page shows around the target (caption, information labels, the archive button) follows the
// target and the sheet through ScheibeGeaendert and StreifenZeigen.
class TAuswertungsTab : public QWidget {
    Q_OBJECT
public:
    // debugKnopf: whether "Debug" shows (the developer switch "DBG").
    explicit TAuswertungsTab(bool debugKnopf, QWidget* parent = nullptr);
    ~TAuswertungsTab() override;

    // The tab's share of the editing rules: while the sheet settings are edited, no new
    // target, no archiving, no series and no way back to the intro.
    void BearbeitenZustandSetzen(bool bearbeiten);
    // The shown target changed: information labels, caption ("Durchschnittsscheibe (...)",
    // "Erfassungsscheibe Nummer: n", "Archivscheibe vom dd.MM.yyyy" or its remark) and whether
    // "&archivieren" is offered (a result not yet archived, never the empty new target, never
    // while editing; for the sheet's combined card, while its first card is not archived).
    void ScheibeGeaendert(TScheibe& scheibe, TAuswertungsAblauf& ablauf, bool bearbeiten);
    // The sheet changed: the multi-target panel, the scale fitted to the new target, the
    // information labels, the ring mode and the target buttons.
    void StreifenZeigen(const TZielStreifen& streifen, const TScheibe& neueScheibe);

    TAuswertungsSeite* Seite = nullptr;
    QPushButton* ScheibeButton = nullptr;
    QPushButton* InsArchivBitBtn = nullptr;
    QPushButton* DebugButton = nullptr;
    QPushButton* KorrekturButton = nullptr;
    QPushButton* SchuetzeButton = nullptr;
    // "Aus&druck": the card report of what the page shows, by program mode.
    QPushButton* BitBtn8 = nullptr;

signals:
    // "Scheibe", "&archivieren", "Debug" and "Zum &Intro" were pressed.
    void neueScheibeGewaehlt();
    void archivierenGewaehlt();
    void debugGewaehlt();
    // "Trefferkorrektur": the correction menu opens at the button.
    void korrekturGewaehlt();
    // "Schüt&ze": the shooter dialog opens.
    void schuetzeGewaehlt();
    // "Aus&druck": the window prints by its program mode.
    void druckenGewaehlt();
    void introGewaehlt();

private:
    QPushButton* m_IntroButton = nullptr;
};

} // namespace riq
