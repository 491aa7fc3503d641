#pragma once

#include <QWidget>

#include <memory>

class QTimer;

namespace riq {

class TScheibe;
class TSchuss;
class TZielStreifen;
class TScheibenBild;
class TTrefferTabelle;
class TZielKnoepfe;
class THinweisFenster;
class TObserverForm;
class TPrgMode;
class TStdMode;

// The evaluation page "Aus&wertung": the drawn target in its scroll box with zoom, the hit table
// "Ring"/"Treffer"/"Punkte", the "Ring:"/"Teiler:" labels, the information memo, the caption
// above the target, the multi-target panel with its target buttons, hovering and selecting a
// shot with its hint window. A card whose re-measured hits include an unsure one is marked for
// a look: a note above the target, those hits drawn in the borderline colour. The page shows a target; it never owns one. Which target is shown,
// the archive button and the observers are the main window's business: it calls in here.
class TAuswertungsSeite : public QWidget {
    Q_OBJECT
public:
    explicit TAuswertungsSeite(QWidget* parent = nullptr);
    ~TAuswertungsSeite() override;

    // The ring mode of tables, sums and hints: raZentelRinge (0) or raGanzeRinge (1).
    void SetRingauswertung(int modus);
    int Ringauswertung() const;

    // ---- the shown target ----

    // Shows the target (must outlive its showing, or be replaced first): memo, selection
    // cleared, hit table, redraw; the scale is refitted when the type differs from the previous
    // target's or no scale is set yet, otherwise kept. Null shows nothing.
    void ZeigeScheibe(TScheibe* scheibe);
    TScheibe* AktuelleScheibe() const;
    // Redraws the shown target at the current scale, refills the memo and the hit table and
    // re-emits the status texts (after the target changed).
    void Aktualisieren();

    // ---- scale ----

    double Anzeigemassstab() const;
    // Sets the scale and redraws. A scale below 0.01, or one that would make the picture of the
    // shown target wider than 5000 pixels, is refused and the scale stays as it was.
    void SetAnzeigemassstab(double massstab);
    // Scale := scroll box height / (2 × Radien[10]) of the shown target (or of `vorlage`).
    void MassstabEinpassen(const TScheibe* vorlage = nullptr);

    // ---- selection ----

    // Selects the shot of the shown target (null: none); labels, hint window and redraw as the
    // operator sees them when hovering.
    void SchussWaehlen(TSchuss* schuss);
    TSchuss* AusgewaehlterSchuss() const;

    // ---- caption and labels ----

    // The caption label above the target and whether its panel shows.
    void SetUeberschrift(const QString& text, bool panelSichtbar);
    QString Ueberschrift() const;
    // The second panel, visible exactly while the new-target object is shown.
    void SetNeueScheibePanelSichtbar(bool sichtbar);
    // The information labels: type text, shots text ("10 Schuss"), ring-mode text.
    void SetInfoLabels(const QString& typText, const QString& schussText, const QString& ringText);
    // The Teiler panel ("Teileranzeige") and the hit-info panel ("&Trefferinfo").
    void SetTeilerPanelSichtbar(bool sichtbar);
    void SetTrefferInfoSichtbar(bool sichtbar);

    // ---- multi-target panel ----

    // Shows the panel for `anzahl` targets (hidden for one): the button area is sized to
    // anzahl / 5 rows.
    void SetMehrfachPanel(bool sichtbar, int anzahl);
    // Refreshes the target buttons from the sheet: green with hint "Punkte:" + sum + ", Schuss: "
    // + count, red with the help cursor when the count differs from the shots per target; the
    // chosen tag shows pressed with a black border; yellow for a card with an unsure hit.
    void ZielKnoepfeAktualisieren(const TZielStreifen& streifen);
    // Every button green with an empty hint (start-up).
    void ZielKnoepfeZuruecksetzen();
    int GewaehltesZiel() const; // the tag shown in "aktuelle"
    void SetGewaehltesZiel(int tag);
    // "in die Serie aufnehmen" (its behaviour comes with the series).
    void SetSerieAufnehmenSichtbar(bool sichtbar);
    void SetSerieAufnehmenAktiv(bool aktiv);

    // The debug observer window (null: none; not owned, may close at any time): every target
    // shown from now on is attached to it and logged as "currentscheibe:" + type name.
    void SetObserverFenster(TObserverForm* fenster);

    // ---- what the page shows (for the main window's menus and the tests) ----

    // The texts of the "Ring:" and "Teiler:" labels and of the information memo.
    QString RingText() const;
    QString TeilerText() const;
    QString MemoText() const;
    // The image hint of the selected shot: "grenzwertiger Schuss !" for a borderline hit, the
    // re-measurement ("nachgemessen: ...") and, when that is unsure, a request to look; one
    // line each, empty for a plain hit.
    QString BildHinweis() const;
    // Whether "verschieben"/"löschen" (a shot is selected) and "Bestätigen" (the selected shot
    // is unconfirmed, borderline or marked "bitte prüfen" by its re-measurement) may be enabled.
    bool VerschiebenAktiv() const;
    bool LoeschenAktiv() const;
    bool BestaetigenAktiv() const;
    // Hovering at a pixel of the drawn target: selects the nearest shot within 2 × SchussRad + 4,
    // or shows the coarse ring and the Teiler of the position.
    void MausUeberScheibe(QPoint pixel);
    // The shot under a pixel of the drawn target (nearest within 2 × SchussRad + 4), or null.
    // A right click selects it (or clears the selection) before it asks for the context menu.
    TSchuss* SchussBei(QPoint pixel) const;
    // Hides the hint window at once (as its timer does), e.g. before a menu opens over it.
    void HinweisVerbergen();
    // The "Ring:" and "Teiler:" label texts as the shot mode shows the pointer's position.
    void SetLageTexte(const QString& ring, const QString& teiler);
    // Clicking a row of the hit table: highlights exactly the shots of whole ring zeile - 1.
    void TabellenZeileGewaehlt(int zeile);

    // ---- mouse modes ----

    // Makes the mode the one that gets the mouse over the target (null: the standard mode)
    // and sets its pointer shape; the mode left is told first. Not owned; must outlive its
    // activity.
    void SetModus(TPrgMode* modus);
    TPrgMode& Modus() const;
    TStdMode& StdModus() const;

    // The shown card was corrected by hand and the correction is not in the archive yet: the
    // window keeps "&archivieren" open for an archived card while this is set. Showing a
    // target clears it.
    void SetKorrekturUngespeichert(bool ungespeichert);
    bool KorrekturUngespeichert() const;

    // A panel shown in the right column above the memo (the series panel); the page takes it
    // over. Null removes nothing.
    void SetSerienPanel(QWidget* panel);

    TScheibenBild* ScheibenBild() const;
    TTrefferTabelle* TrefferTabelle() const;
    TZielKnoepfe* ZielKnoepfe() const;
    THinweisFenster* HinweisFenster() const;
    // The one-shot timer that hides the hint window 4 seconds after the last selection change.
    QTimer* HinweisTimer() const;

signals:
    // A target button was pressed (0 = combined target).
    void zielGewaehlt(int tag);
    // Status bar texts: the TrefferText and "Trefferlage:" + Trefferlage of the shown target.
    void statusGeaendert(const QString& trefferText, const QString& trefferlage);
    // The selection changed (null: none).
    void schussGewaehlt(riq::TSchuss* schuss);
    // "in die Serie aufnehmen" was pressed.
    void serieAufnehmen();
    // The right mouse button was pressed over the target (global screen position).
    void kontextMenue(QPoint global);

public slots:
    void ZoomIn(); // +0.1
    void ZoomOut(); // -0.1
    void ZoomFest(); // screen pixels per inch / 270

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    void Neuzeichnen();
    void HinweisAbgelaufen();
    void TeilerPanelLeeren();
    // Refits the scale to the scroll box: (height - 2 × tool bar height) / (2 × Radien[10]).
    void ScrollBoxGeaendert();

    struct Impl;
    std::unique_ptr<Impl> m;
};

} // namespace riq
