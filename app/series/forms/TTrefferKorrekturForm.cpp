/*
 * A dialog listing a card's hit values as an editable table beside a small drawing of the card,
 * with a button to add hits by value. The constructor keeps each hit's starting text, and Zeilen
 * compares the edited rows against those texts. TrefferKorrekturUebernehmen applies the result to
 * the card: changed rows correct existing hits and rows keyed "neu" become new hits.
 * RingwertAusText is the one parser for typed values and accepts a comma or a point.
 */
#include "TTrefferKorrekturForm.h"

#include "Knopf.h"
#include "ScheibenZeichnung.h"
#include "SeitenFormat.h"
#include "TQtFensterDienste.h"
#include "TScheibe.h"
#include "TScheibenBild.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>
#include <exception>

namespace riq {

namespace {

// Edge length in pixels of the picture passed to SetBildGroesse.
constexpr int BildSeite = 320;

// Drawing records the picture and scale in the card; the picture here dies with the dialog,
// so the card gets its own drawing state back.
void ZeichnenOhneSpur(TScheibe& scheibe, QImage& bild)
{
    // Picture, centre, scale and offset are saved before drawing and set back after, so the card
    // keeps drawing into its own picture.
    QImage* altesBild = scheibe.Bild();
    const TVektor zentrum = scheibe.Zentrum();
    const double massstab = scheibe.Massstab();
    const int versatz = scheibe.Versatz();
    ZeichnenEinpassen(scheibe, bild);
    scheibe.SetBild(altesBild);
    scheibe.SetZentrum(zentrum);
    scheibe.SetMassstab(massstab);
    scheibe.SetVersatz(versatz);
}

} // namespace

std::optional<double> RingwertAusText(const QString& text)
{
    // Trimmed, with the comma read as a point: " 9,8 " gives 9.8; empty or non-numeric text gives
    // nothing.
    QString zahl = text.trimmed();
    zahl.replace(',', '.');
    bool ok = false;
    const double wert = zahl.toDouble(&ok);
    // Non-finite values are rejected as well.
    if (!ok || !std::isfinite(wert))
        return std::nullopt;
    return wert;
}

TTrefferKorrekturForm::TTrefferKorrekturForm(
    TScheibe& scheibe, const QString& schuetze, int nummer, int maxTreffer, TQtFensterDienste& dienste, QWidget* parent)
    : QDialog(parent)
    , m_MaxTreffer(maxTreffer)
    , m_Dienste(dienste)
{
    setObjectName("TrefferKorrekturForm");
    setWindowTitle("Trefferkorrektur");
    auto* layout = new QHBoxLayout(this);

    ScheibenBild = new TScheibenBild(this);
    ScheibenBild->setObjectName("ScheibenImage");
    ScheibenBild->SetBildGroesse(BildSeite);
    // Drawn once, so the picture shows the card as it was when the dialog opened, not later edits.
    ZeichnenOhneSpur(scheibe, ScheibenBild->Bild());
    layout->addWidget(ScheibenBild, 0, Qt::AlignTop);

    auto* rechts = new QVBoxLayout;
    InfoLabel
        = new QLabel("Trefferkorrektur für\nSchütze: " + schuetze + "\nScheibe: " + QString::number(nummer), this);
    InfoLabel->setObjectName("InfoLabel");
    rechts->addWidget(InfoLabel);

    TrefferListe = new QTableWidget(0, 2, this);
    TrefferListe->setObjectName("TrefferValueListEditor");
    TrefferListe->setHorizontalHeaderLabels({ "Schuß", "Wert" });
    TrefferListe->verticalHeader()->hide();
    TrefferListe->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    TrefferListe->setSelectionMode(QAbstractItemView::SingleSelection);
    TrefferListe->setEditTriggers(
        QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    for (int i = 0; i < scheibe.Schuesse().Count(); ++i) {
        // Kept as one-decimal text: a hit of 9.83 is listed as 9.8, and an untouched row later
        // compares equal to this text, so the hit keeps 9.83.
        m_Anfangswerte.push_back(ZahlText("%.1f", scheibe.Schuesse().Items(i).Ring()));
        ZeileAnfuegen("Schuss " + QString::number(i + 1), m_Anfangswerte.back());
    }
    rechts->addWidget(TrefferListe, 1);

    HinzufuegenButton = Knopf("Treffer hinzufügen", this, "HinzufuegenButton");
    OKButton = Knopf("OK", this, "OKButton");
    OKButton->setDefault(true);
    AbbruchButton = Knopf("Abbruch", this, "AbbruchButton");
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(HinzufuegenButton);
    knoepfe->addStretch();
    knoepfe->addWidget(OKButton);
    knoepfe->addWidget(AbbruchButton);
    rechts->addLayout(knoepfe);
    layout->addLayout(rechts, 1);

    connect(HinzufuegenButton, &QPushButton::clicked, this, &TTrefferKorrekturForm::TrefferHinzufuegen);
    connect(OKButton, &QPushButton::clicked, this, &TTrefferKorrekturForm::OKClick);
    connect(AbbruchButton, &QPushButton::clicked, this, &QDialog::reject);
}

QString TTrefferKorrekturForm::InfoText() const
{
    return InfoLabel->text();
}

void TTrefferKorrekturForm::ZeileAnfuegen(const QString& schluessel, const QString& wert)
{
    const int zeile = TrefferListe->rowCount();
    TrefferListe->insertRow(zeile);
    auto* schluesselZelle = new QTableWidgetItem(schluessel); // the table owns its items
    // Only enabled: the key cell cannot be edited, so "neu" and "Schuss n" stay as Zeilen needs
    // them, while the value cell keeps the default flags and is editable.
    schluesselZelle->setFlags(Qt::ItemIsEnabled);
    TrefferListe->setItem(zeile, 0, schluesselZelle);
    TrefferListe->setItem(zeile, 1, new QTableWidgetItem(wert));
}

void TTrefferKorrekturForm::TrefferHinzufuegen()
{
    try {
        // The error names the maximum as reached: a list that holds it takes no further hit.
        if (TrefferListe->rowCount() >= m_MaxTreffer) {
            m_Dienste.Fehler("maximale Anzahl von Treffern erreicht");
            return;
        }
        const std::optional<QString> eingabe = m_Dienste.Eingabe("neuer Treffer", "Ring", "0,0");
        if (!eingabe)
            return;
        const std::optional<double> wert = RingwertAusText(*eingabe);
        // Adding checks only the upper bound HoechsterRing; a negative value is caught later by
        // OKClick.
        if (!wert || *wert > HoechsterRing) {
            m_Dienste.Fehler("Fehlerhafte Eingabe !");
            return;
        }
        // Stored as typed (trimmed), so a comma stays in the cell.
        ZeileAnfuegen("neu", eingabe->trimmed());
    } catch (const std::exception& e) {
        m_Dienste.Fehler(QString::fromStdString(e.what()));
    }
}

void TTrefferKorrekturForm::OKClick()
{
    for (int zeile = 0; zeile < TrefferListe->rowCount(); ++zeile) {
        const QTableWidgetItem* zelle = TrefferListe->item(zeile, 1);
        const std::optional<double> wert = RingwertAusText(zelle ? zelle->text() : QString());
        // Each row must parse and be non-negative; the first bad row gets the cursor and the
        // dialog stays open.
        if (!wert || *wert < 0) {
            m_Dienste.Fehler("Fehlerhafte Eingabe !");
            TrefferListe->setCurrentCell(zeile, 1);
            return;
        }
    }
    accept();
}

std::vector<TTrefferKorrekturForm::TZeile> TTrefferKorrekturForm::Zeilen() const
{
    std::vector<TZeile> zeilen;
    int schuss = 0;
    for (int zeile = 0; zeile < TrefferListe->rowCount(); ++zeile) {
        const QTableWidgetItem* zelle = TrefferListe->item(zeile, 1);
        const QString text = zelle ? zelle->text() : QString();
        TZeile z;
        // Unparsable text counts as 0; once OKClick has accepted, every row parses.
        z.Wert = RingwertAusText(text).value_or(0);
        // Added rows always follow the original ones, so for an original row the counter equals
        // its row index.
        if (TrefferListe->item(zeile, 0)->text() == "neu") {
            z.Geaendert = true;
        } else {
            z.Schuss = schuss++;
            const auto vorher = RingwertAusText(m_Anfangswerte[static_cast<size_t>(z.Schuss)]);
            // Compared as parsed numbers: changing 9.8 to "9,8" is no change, while 9.8 to 9.9 is.
            z.Geaendert = !vorher || *vorher != z.Wert;
        }
        zeilen.push_back(z);
    }
    return zeilen;
}

double TrefferKorrekturUebernehmen(const TTrefferKorrekturForm& form, TScheibe& scheibe, int ringAuswertung)
{
    for (const auto& zeile : form.Zeilen()) {
        // Rows with a negative Schuss index are added hits, set at angle 0 with the comment
        // "manuell".
        if (zeile.Schuss < 0) {
            scheibe.NeuerSchuss("manuell", false, 0, zeile.Wert);
        } else if (zeile.Geaendert && zeile.Schuss < scheibe.Schuesse().Count()) {
            TSchuss& schuss = scheibe.Schuesse().Items(zeile.Schuss);
            schuss.SetRing(zeile.Wert);
            schuss.SetKorrigiert(true);
            schuss.SetKommentar("man. korrigiert");
        }
    }
    // The card's total in the given ring evaluation, after all rows have been applied.
    return scheibe.Summe(ringAuswertung);
}

} // namespace riq
