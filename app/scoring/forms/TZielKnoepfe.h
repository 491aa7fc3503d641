#pragma once

#include "Farben.h"

#include <QWidget>

#include <vector>

class QLineEdit;
class QPushButton;

namespace riq {

class TZielStreifen;

// The multi-target panel: one button per target of the sheet (tags 1..20, five to a row),
// "Scheiben der Bildverarbeitung" and "S" for the combined target (tag 0), the field "aktuelle"
// with the chosen tag and "in die Serie aufnehmen".
class TZielKnoepfe : public QWidget {
    Q_OBJECT
public:
    static constexpr int MaxZiele = 20;

    explicit TZielKnoepfe(QWidget* parent = nullptr);

    // Sizes the button area to anzahl / 5 rows, rounded up (at least one), of button height + 2
    // pixels, and shows the buttons of the targets 1 .. anzahl.
    void SetAnzahl(int anzahl);
    // Green buttons with "Punkte:"/"Schuss:" hints for the sheet's targets; red with the help
    // cursor where the shot count differs from the sheet's shots per target; otherwise yellow
    // with the help cursor and a second hint line where a hit's re-measurement is unsure.
    void Aktualisieren(const TZielStreifen& streifen);
    // Every button green, default cursor, no hint.
    void Zuruecksetzen();

    int Gewaehlt() const { return m_gewaehlt; }
    // Shows the tag in "aktuelle" and gives the button of that tag (the clicked one, else the
    // last one carrying it) the black border, all others a silver one.
    void SetGewaehlt(int tag);

    // The buttons carrying a tag, in panel order (the combined ones first).
    std::vector<QPushButton*> Knoepfe(int tag) const;
    // The appearance colour of a button ($00BBGGRR).
    static TColor Farbe(const QPushButton& knopf);
    QPushButton* SerieAufnehmenKnopf() const { return m_serie; }
    QLineEdit* AktuelleFeld() const { return m_aktuelle; }

signals:
    void zielGewaehlt(int tag);
    void serieAufnehmen();

private:
    void Faerben(QPushButton& knopf, TColor farbe, bool rahmenSchwarz);
    QPushButton* LetzterKnopf(int tag) const;

    std::vector<QPushButton*> m_knoepfe; // owned by their Qt parents
    QWidget* m_flaeche = nullptr;
    QLineEdit* m_aktuelle = nullptr;
    QPushButton* m_serie = nullptr;
    QPushButton* m_geklickt = nullptr;
    int m_gewaehlt = 0;
    int m_knopfHoehe = 24;
};

} // namespace riq
