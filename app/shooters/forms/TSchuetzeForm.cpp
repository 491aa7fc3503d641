#include "TSchuetzeForm.h"

#include "SchuetzeFormIntern.h"
#include "TDataModule1.h"
#include "TQtFensterDienste.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <exception>
#include <set>

// The dialog's modes and states, the list, editing, the teams, showing and the keys; its pages
// are built in TSchuetzeFormAufbau.cpp, its CSV export and import live in TSchuetzeFormCSV.cpp.

namespace riq {

using namespace schuetzeform;

TSchuetzeForm::TSchuetzeForm(TDataModule1& daten, TQtFensterDienste& dienste, QWidget* parent)
    : QDialog(parent)
    , m_Daten(daten)
    , m_Dienste(dienste)
{
    setObjectName("SchuetzeForm");
    setWindowTitle("Schützendaten");
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setModal(false);
    SeitenAufbauen();
    SetModus(Einzelwahl);
    ZustandSetzen(Blaettern);
}

TSchuetzeForm::~TSchuetzeForm() = default;

// ---- modes and states ----

void TSchuetzeForm::SetModus(int modus)
{
    m_Modus = modus == Mannschaft ? Mannschaft : Einzelwahl;
    const bool team = m_Modus == Mannschaft;
    ListBox1->setSelectionMode(team ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    ListBox1->setToolTip(team ? "Schützen markieren und auf die Schützenliste ''ziehen''" : QString());
    Panel2->setVisible(team);
    OKButton->setVisible(!team);
    Button2->setVisible(false);
}

void TSchuetzeForm::SetCSVAktiv(bool aktiv)
{
    m_CSVAktiv = aktiv;
    SchuetzenExportBitBtn->setEnabled(aktiv);
    SchuetzeImportBitBtn->setEnabled(aktiv);
}

void TSchuetzeForm::CSVSeiteZeigen()
{
    m_CSVSeiteZeigen = true;
    Seiten->setCurrentIndex(2);
}

void TSchuetzeForm::NeuerSchuetzeBeimZeigen()
{
    m_NeuBeimZeigen = true;
}

void TSchuetzeForm::ZustandSetzen(int zustand)
{
    m_Zustand = zustand;
    NewButton->setEnabled(zustand != NeuAnlegen);
    SaveButton->setEnabled(zustand != Blaettern);
}

TSchuetze* TSchuetzeForm::Schuetze(int zeile) const
{
    if (zeile < 0 || zeile >= Anzahl())
        return nullptr;
    return m_Schuetzen[static_cast<size_t>(zeile)].get();
}

TSchuetze* TSchuetzeForm::AktuellerSchuetze() const
{
    return Schuetze(ListBox1->currentRow());
}

// ---- the list ----

TSuchKriterien TSchuetzeForm::Kriterien() const
{
    return { S(SVNamEdit->text()), S(SNNamEdit->text()), S(SBem1Edit->text()), S(SBem2Edit->text()),
        S(SVereinEdit->currentText()) };
}

void TSchuetzeForm::ListeFuellen(const TSuchKriterien& kriterien)
{
    ListBox1->clear();
    m_Schuetzen.clear();
    const QString verein = SVereinEdit->currentText();
    SVereinEdit->clear();
    try {
        m_Schuetzen = SchuetzenSuchen(m_Daten, kriterien);
    } catch (const std::exception& e) {
        m_Dienste.Fehler(Q(e.what()));
    }
    std::set<std::string> vereine;
    for (size_t i = 0; i < m_Schuetzen.size(); ++i) {
        const TSchuetze& s = *m_Schuetzen[i];
        auto* zeile = new QListWidgetItem(Q(s.Name() + " " + s.Vorname() + " " + s.Verein()), ListBox1);
        zeile->setData(OidRolle, s.OID());
        zeile->setData(IndexRolle, static_cast<int>(i));
        if (vereine.insert(s.Verein()).second)
            SVereinEdit->addItem(Q(s.Verein()));
    }
    SVereinEdit->setEditText(verein);
}

void TSchuetzeForm::SearchButtonClick()
{
    ListeFuellen(Kriterien());
}

void TSchuetzeForm::ZeileGewaehlt(int zeile)
{
    const TSchuetze* s = Schuetze(zeile);
    if (!s)
        return;
    DelButton->setEnabled(true);
    SchuetzeNameEdit->setText(Q(s->Name()));
    SchuetzeVornameEdit->setText(Q(s->Vorname()));
    SchuetzeBem1Edit->setText(Q(s->Bem1()));
    SchuetzeBem2Edit->setText(Q(s->Bem2()));
    VereinEdit->setText(Q(s->Verein()));
    ZustandSetzen(Aendern);
}

void TSchuetzeForm::Auswaehlen(int zeile)
{
    TSchuetze* s = Schuetze(zeile);
    if (s && OnSelect)
        OnSelect(s);
}

// ---- editing ----

void TSchuetzeForm::NewButtonClick()
{
    ZustandSetzen(NeuAnlegen);
    for (QLineEdit* feld : { SchuetzeNameEdit, SchuetzeVornameEdit, SchuetzeBem1Edit, SchuetzeBem2Edit })
        feld->clear();
    ListeFuellen();
    ListBox1->clearSelection();
    ListBox1->setCurrentRow(-1);
    DelButton->setEnabled(false);
    SchuetzeVornameEdit->setFocus();
}

void TSchuetzeForm::SaveButtonClick()
{
    if (m_Zustand == Blaettern)
        return;
    TSchuetze neu;
    const TSchuetze* gewaehlt = AktuellerSchuetze();
    // Without a chosen row the shooter is stored as a new one.
    neu.setOID(m_Zustand == Aendern && gewaehlt ? gewaehlt->OID() : -1);
    neu.SetName(S(SchuetzeNameEdit->text()));
    neu.SetVorname(S(SchuetzeVornameEdit->text()));
    neu.SetBem1(S(SchuetzeBem1Edit->text()));
    neu.SetBem2(S(SchuetzeBem2Edit->text()));
    neu.SetVerein(S(VereinEdit->text()));
    if (neu.IsEmpty()) {
        m_Dienste.Fehler("Keine Daten !");
        return;
    }
    try {
        neu.Save(m_Daten.SchuetzeCBTable);
    } catch (const std::exception& e) {
        m_Dienste.Fehler(Q(e.what()));
        return;
    }
    ListeFuellen();
    if (Anzahl() == 0) {
        ZustandSetzen(Blaettern);
        return;
    }
    // The stored shooter stays chosen wherever its name sorts it.
    int zeile = Anzahl() - 1;
    for (int i = 0; i < Anzahl(); ++i)
        if (Schuetze(i)->OID() == neu.OID())
            zeile = i;
    ListBox1->setCurrentRow(zeile);
    ListBox1->setFocus();
    ZeileGewaehlt(zeile);
}

void TSchuetzeForm::DelButtonClick()
{
    std::vector<int> zeilen;
    for (const QModelIndex& index : ListBox1->selectionModel()->selectedRows())
        zeilen.push_back(index.row());
    if (zeilen.empty() && ListBox1->currentRow() >= 0)
        zeilen.push_back(ListBox1->currentRow());
    if (zeilen.empty())
        return;
    std::sort(zeilen.begin(), zeilen.end());
    const QString frage = zeilen.size() < 2 ? "Diesen Schützen (inklusive seiner Scheiben) löschen ?"
                                            : "Die markierten Schützen (inklusive ihrer Scheiben) löschen ?";
    if (!m_Dienste.Frage(frage))
        return;
    for (auto it = zeilen.rbegin(); it != zeilen.rend(); ++it) {
        try {
            SchuetzeLoeschen(m_Daten, Schuetze(*it)->OID());
        } catch (const std::exception& e) {
            m_Dienste.Fehler(Q(e.what()));
            break;
        }
    }
    SearchButtonClick();
    const int darueber = std::min(zeilen.front() - 1, Anzahl() - 1);
    const int zeile = std::max(darueber, Anzahl() > 0 ? 0 : -1);
    ListBox1->setCurrentRow(zeile);
    // The edit fields still hold the deleted shooter; left there, "S&peichern" would write him
    // over the highlighted one. They show the highlighted shooter, or nothing.
    if (zeile >= 0) {
        ZeileGewaehlt(zeile);
    } else {
        for (QLineEdit* feld : { SchuetzeNameEdit, SchuetzeVornameEdit, SchuetzeBem1Edit, SchuetzeBem2Edit, VereinEdit })
            feld->clear();
        ZustandSetzen(Blaettern);
    }
    // Another delete takes a deliberate click on a row, not a second press of the key.
    DelButton->setEnabled(false);
}

// ---- teams ----

void TSchuetzeForm::TeamHinzufuegen(int team)
{
    if (!OnAddToTeam)
        return;
    std::vector<int> zeilen;
    for (const QModelIndex& index : ListBox1->selectionModel()->selectedRows())
        zeilen.push_back(index.row());
    std::sort(zeilen.begin(), zeilen.end());
    for (int zeile : zeilen)
        if (TSchuetze* s = Schuetze(zeile))
            OnAddToTeam(team, *s);
}

void TSchuetzeForm::Team1Click()
{
    TeamHinzufuegen(1);
}

void TSchuetzeForm::Team2Click()
{
    TeamHinzufuegen(2);
}

// ---- showing, keys ----

void TSchuetzeForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    SetCSVAktiv(m_CSVAktiv);
    if (m_CSVSeiteZeigen) {
        m_CSVSeiteZeigen = false;
        Seiten->setCurrentIndex(2);
        if (Anzahl() == 0)
            ListeFuellen();
        return;
    }
    if (m_NeuBeimZeigen) {
        m_NeuBeimZeigen = false;
        Seiten->setCurrentIndex(1);
        NewButtonClick();
        return;
    }
    Seiten->setCurrentIndex(0);
    ListeFuellen();
    if (Anzahl() == 0) {
        ListBox1->setCurrentRow(-1);
        // An empty register: the first thing to do is to enter a shooter.
        Seiten->setCurrentIndex(1);
        NewButtonClick();
    }
}

void TSchuetzeForm::hideEvent(QHideEvent* event)
{
    CSVProtokollMemo->hide();
    QDialog::hideEvent(event);
}

void TSchuetzeForm::closeEvent(QCloseEvent* event)
{
    ZustandSetzen(Blaettern);
    Panel2->hide();
    CSVProtokollMemo->hide();
    BitBtn2->show();
    QDialog::closeEvent(event);
}

void TSchuetzeForm::keyPressEvent(QKeyEvent* event)
{
    const int taste = event->key();
    if (taste == Qt::Key_Escape) {
        // Escape in the list is the event filter's. Anywhere else it closes as "Schließen"
        // does: sending the focus back to the list would make a loop that Escape never leaves.
        close();
        return;
    }
    if (taste == Qt::Key_Return || taste == Qt::Key_Enter) {
        if (ListBox1->hasFocus()) {
            Auswaehlen(ListBox1->currentRow());
            return;
        }
        if (Seiten->currentIndex() == 0) {
            SearchButtonClick();
            return;
        }
        if (Seiten->currentIndex() == 1 && SaveButton->isEnabled()) {
            SaveButtonClick();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

bool TSchuetzeForm::eventFilter(QObject* objekt, QEvent* ereignis)
{
    // The list eats Enter for its own editing; here it chooses the shooter.
    if (objekt == ListBox1 && ereignis->type() == QEvent::KeyPress) {
        const int taste = static_cast<QKeyEvent*>(ereignis)->key();
        if (taste == Qt::Key_Return || taste == Qt::Key_Enter) {
            Auswaehlen(ListBox1->currentRow());
            return true;
        }
        if (taste == Qt::Key_Escape) {
            // From the list to the page's first field; the CSV page has none to go to.
            if (Seiten->currentIndex() == 0)
                SVNamEdit->setFocus();
            else if (Seiten->currentIndex() == 1)
                SchuetzeNameEdit->setFocus();
            else
                close();
            return true;
        }
    }
    return QDialog::eventFilter(objekt, ereignis);
}

} // namespace riq
