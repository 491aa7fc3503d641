#pragma once

#include <QDialog>

#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;

namespace riq {

class TQtFensterDienste;
class TScheibe;
class TScheibenBild;

// The dialog "Trefferkorrektur" for an archived competition card: the card drawn fitted into
// its picture, who shot it, and a list "Schuß"/"Wert" of its hits' ring values to edit, with
// new hits ("neu") added by value. The dialog only edits the list; the card stays untouched
// until the caller takes the result over with TrefferKorrekturUebernehmen. Storing the card
// and refreshing the competition tables are the competition page's business.
class TTrefferKorrekturForm : public QDialog {
    Q_OBJECT
public:
    // One row of the list after OK.
    struct TZeile {
        // Index of the card's hit; -1 for a hit added here ("neu").
        int Schuss = -1;
        double Wert = 0;
        // The operator changed the value shown (always true for a new hit).
        bool Geaendert = false;
    };

    // Values above this are no hit anyone can shoot and are refused for new hits.
    static constexpr double HoechsterRing = 10.91;

    // Shows the card (read, and drawn into the dialog's own picture: the card keeps its own
    // drawing state) for the shooter's card number `nummer`; at most maxTreffer hits.
    TTrefferKorrekturForm(TScheibe& scheibe, const QString& schuetze, int nummer, int maxTreffer,
        TQtFensterDienste& dienste, QWidget* parent = nullptr);

    // The rows as they stand, in list order; only meaningful after OK (every value a number).
    std::vector<TZeile> Zeilen() const;
    // The text of the information label.
    QString InfoText() const;

    TScheibenBild* ScheibenBild = nullptr;
    QLabel* InfoLabel = nullptr;
    // Column 0 the key ("Schuss n" or "neu"), column 1 the value the operator may edit.
    QTableWidget* TrefferListe = nullptr;
    QPushButton* HinzufuegenButton = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* AbbruchButton = nullptr;

public slots:
    // "Treffer hinzufügen": asks for the ring value of a new hit and adds the row "neu". Once
    // the list holds maxTreffer rows the error "maximale Anzahl von Treffern erreicht" shows
    // instead; a value that is no number or above HoechsterRing gives "Fehlerhafte Eingabe !".
    void TrefferHinzufuegen();
    // "OK": accepts when every value is a number >= 0; otherwise "Fehlerhafte Eingabe !" and
    // the dialog stays open.
    void OKClick();

private:
    void ZeileAnfuegen(const QString& schluessel, const QString& wert);

    int m_MaxTreffer;
    TQtFensterDienste& m_Dienste;
    // The value texts first shown for the card's hits: a hit counts as changed only when its
    // value differs from what the operator saw, so 9.75 shown as "9.8" and left alone stays
    // 9.75.
    std::vector<QString> m_Anfangswerte;
};

// A ring value typed by the operator: a German comma or a point, blanks around it allowed.
// Nothing for any other text.
std::optional<double> RingwertAusText(const QString& text);

// Takes the dialog's rows over into the card after OK: a hit whose value changed gets it as its
// ring value, Korrigiert and the comment "man. korrigiert"; a new row becomes a hit "manuell"
// at angle 0 with that ring value. Rows for hits the card no longer has are left out. Returns
// the card's new Summe in the ring mode. Neither stores the card nor tells its observers.
double TrefferKorrekturUebernehmen(const TTrefferKorrekturForm& form, TScheibe& scheibe, int ringAuswertung);

} // namespace riq
