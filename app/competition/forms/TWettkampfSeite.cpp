#include "TWettkampfSeite.h"

#include "AppLog.h"
#include "BerichtDrucken.h"
#include "IObserver.h"
#include "ProgramFolder.h"
#include "TAuswertungsAblauf.h"
#include "TDataModule1.h"
#include "TLigawettkampf.h"
#include "TQtFensterDienste.h"
#include "TSchuetzeForm.h"
#include "TWettkampfGitter.h"
#include "WettkampfSeiteIntern.h"

#include <QCheckBox>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

// The page's construction, settings and running state, the refresh, the start and stop of the
// match and the choice of the next shooter; the line-up, the grids, the shoot-off and the
// protocol each live in a TWettkampfSeite*.cpp of their own beside this file.

namespace riq {

using namespace wettkampfseite;

namespace {

bool ErgebnisseDa(const TLigawettkampf& wettkampf)
{
    for (const TMannschaft* team : { &wettkampf.Mannschaft1, &wettkampf.Mannschaft2 })
        for (int i = 0; i < team->Count(); ++i)
            if (team->Items(i)->Ergebnisse().Count() > 0)
                return true;
    return false;
}

} // namespace

TWettkampfSeite::TWettkampfSeite(
    TLigawettkampf& wettkampf, TDataModule1& daten, TQtFensterDienste& dienste, QWidget* parent)
    : QWidget(parent)
    , m_Wettkampf(wettkampf)
    , m_Daten(daten)
    , m_Dienste(dienste)
{
    setObjectName("WettkampfTabSheet");
    Aufbauen();
    m_Beobachter = std::make_shared<TRueckrufBeobachter>([this](ISubject&) { Geaendert(); });
    m_Wettkampf.Attach(m_Beobachter);
    SetSchussZahl(m_Wettkampf.SchuesseProSchuetze());
    Aktualisieren();
}

TWettkampfSeite::~TWettkampfSeite()
{
    m_Wettkampf.Detach(m_Beobachter.get());
}

// ---- building ----

void TWettkampfSeite::Aufbauen()
{
    auto* haupt = new QVBoxLayout(this);
    auto* oben = new QGridLayout;
    haupt->addLayout(oben);

    oben->addWidget(MannschaftAufbauen(1), 0, 0, 2, 1, Qt::AlignTop);
    oben->addWidget(MannschaftAufbauen(2), 0, 2, 2, 1, Qt::AlignTop);

    // The standing sits between the teams, its rows level with theirs.
    auto* mitte = new QVBoxLayout;
    auto* titel = new QLabel("Stand", this);
    titel->setAlignment(Qt::AlignCenter);
    titel->setFixedHeight(Mannschaft1NameButton->sizeHint().height());
    mitte->addWidget(titel);
    ZwischenstandStringGrid = new QTableWidget(8, 2, this);
    ZwischenstandStringGrid->setObjectName("ZwischenstandStringGrid");
    ZwischenstandStringGrid->setHorizontalHeaderLabels({ "M 1", "M 2" });
    ZwischenstandStringGrid->setVerticalHeaderLabels({ "1", "2", "3", "4", "5", "6", "7", "Punkte" });
    ZwischenstandStringGrid->verticalHeader()->setDefaultSectionSize(Zeilenhoehe);
    ZwischenstandStringGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    ZwischenstandStringGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ZwischenstandStringGrid->setSelectionMode(QAbstractItemView::NoSelection);
    ZwischenstandStringGrid->setFocusPolicy(Qt::NoFocus);
    ZwischenstandStringGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ZwischenstandStringGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ZwischenstandStringGrid->setItemDelegate(new TWettkampfMaler(ZwischenstandStringGrid));
    QFont fett = ZwischenstandStringGrid->font();
    fett.setBold(true);
    ZwischenstandStringGrid->setFont(fett);
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 2; ++c) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignCenter);
            item->setBackground(Qt::white);
            ZwischenstandStringGrid->setItem(r, c, item);
        }
    ZwischenstandStringGrid->setColumnWidth(0, 44);
    ZwischenstandStringGrid->setColumnWidth(1, 44);
    ZwischenstandStringGrid->setFixedWidth(
        88 + ZwischenstandStringGrid->verticalHeader()->sizeHint().width() + 2 * ZwischenstandStringGrid->frameWidth());
    HoeheSetzen(ZwischenstandStringGrid);
    mitte->addWidget(ZwischenstandStringGrid);
    mitte->addStretch();
    oben->addLayout(mitte, 0, 1, 2, 1);
    oben->setColumnStretch(3, 1);

    // Start, loading and what is going on.
    auto* unten = new QHBoxLayout;
    haupt->addLayout(unten, 1);
    auto* knoepfe = new QVBoxLayout;
    StartWettkampfBitBtn = Knopf("Wettkampf\nbeginnen", "StartWettkampfBitBtn", this);
    StartWettkampfBitBtn->setMinimumSize(150, 56);
    QFont gross = StartWettkampfBitBtn->font();
    gross.setBold(true);
    StartWettkampfBitBtn->setFont(gross);
    WettkampfladenButton = Knopf("Wettkampf laden", "WettkampfladenButton", this);
    knoepfe->addWidget(StartWettkampfBitBtn);
    knoepfe->addWidget(WettkampfladenButton);
    knoepfe->addSpacing(12);
    BitBtn14 = Knopf("Aus&druck", "BitBtn14", this);
    VorschauCheckBox = new QCheckBox("Vorschau", this);
    VorschauCheckBox->setObjectName("VorschauCheckBox");
    VorschauCheckBox->setChecked(true);
    knoepfe->addWidget(BitBtn14);
    knoepfe->addWidget(VorschauCheckBox);
    knoepfe->addStretch();
    unten->addLayout(knoepfe);

    auto* info = new QVBoxLayout;
    // A new operator does not know where to choose: the request says how.
    BlinkLabel = new QLabel(QString::fromUtf8("Bitte Schütze auswählen\n(Doppelklick auf den Schützen)"), this);
    BlinkLabel->setObjectName("BlinkLabel");
    BlinkLabel->setAlignment(Qt::AlignCenter);
    QFont blink = BlinkLabel->font();
    blink.setPointSize(blink.pointSize() + 4);
    blink.setBold(true);
    BlinkLabel->setFont(blink);
    // Both lines whole, however little room the protocol below leaves.
    BlinkLabel->setMinimumSize(BlinkLabel->sizeHint());
    BeschreibungLabel = new QLabel(this);
    BeschreibungLabel->setObjectName("BeschreibungLabel");
    ProtokollMemo = new QPlainTextEdit(this);
    ProtokollMemo->setObjectName("ProtokollMemo");
    ProtokollMemo->setReadOnly(true);
    info->addWidget(BlinkLabel);
    info->addWidget(BeschreibungLabel);
    info->addWidget(ProtokollMemo, 1);
    unten->addLayout(info, 1);

    BlinkTimer = new QTimer(this);
    BlinkTimer->setInterval(500);
    connect(BlinkTimer, &QTimer::timeout, this, [this] {
        if (!Laeuft()) {
            BlinkTimer->stop();
            return;
        }
        m_BlinkAn = !m_BlinkAn;
        BlinkLabel->setStyleSheet(m_BlinkAn ? "background: #c00000; color: white;" : "color: #c00000;");
    });

    connect(StartWettkampfBitBtn, &QPushButton::clicked, this, &TWettkampfSeite::StartWettkampfBitBtnClick);
    connect(WettkampfladenButton, &QPushButton::clicked, this, &TWettkampfSeite::WettkampfladenButtonClick);
    connect(BitBtn14, &QPushButton::clicked, this, [this] {
        WettkampfBerichtDrucken(m_Dienste, m_Wettkampf, m_RingModus, m_SchussProScheibe, VorschauCheckBox->isChecked());
    });
}

// ---- settings ----

void TWettkampfSeite::SetEinstellungen(int ringModus, int schussProScheibe)
{
    m_RingModus = ringModus == RingGanze ? RingGanze : RingZehntel;
    m_SchussProScheibe = schussProScheibe > 0 ? schussProScheibe : 1;
    // A match keeps the cards per series it was shot with (the start fixes them, a file brings
    // them); until it has results it follows the settings, so the description is right.
    if (m_Wettkampf.Zustand() != TLigawettkampf::Laeuft && !ErgebnisseDa(m_Wettkampf))
        m_Wettkampf.ScheibenProSerie = TLigawettkampf::ScheibenProSerieBei(m_SchussProScheibe);
    Aktualisieren();
}

void TWettkampfSeite::SetSchussZahl(int schuss)
{
    m_Schuss = schuss == 30 ? 30 : 40;
    m_Wettkampf.SetSerienAnzahl(m_Schuss == 30 ? 3 : 4);
    // Headers follow the mirrored columns; an empty header over a column the match leaves out.
    for (int t : { 1, 2 }) {
        QStringList koepfe(7);
        koepfe[GitterSpalte(t, TGitterInhalt::Position, m_Schuss)] = "Nr.";
        koepfe[GitterSpalte(t, TGitterInhalt::Name, m_Schuss)] = "Name";
        for (int s = 0; s < m_Wettkampf.SerienAnzahl(); ++s)
            koepfe[SerienSpalte(t, s, m_Schuss)] = QString("Serie %1").arg(s + 1);
        koepfe[GitterSpalte(t, TGitterInhalt::Summe, m_Schuss)] = "Gesamt";
        Gitter(t)->setHorizontalHeaderLabels(koepfe);
    }
    Aktualisieren();
}

bool TWettkampfSeite::Laeuft() const
{
    return m_Laufmodus && m_Wettkampf.Zustand() == TLigawettkampf::Laeuft;
}

void TWettkampfSeite::BlinkenStarten()
{
    if (!Laeuft())
        return;
    if (!BlinkTimer->isActive())
        BlinkTimer->start();
}

bool TWettkampfSeite::Blinkt() const
{
    return BlinkTimer->isActive();
}

// ---- showing the match ----

void TWettkampfSeite::Geaendert()
{
    Aktualisieren();
    ProtokollZeilen();
}

void TWettkampfSeite::Aktualisieren()
{
    if (m_Aktualisiert)
        return;
    m_Aktualisiert = true;
    try {
        for (const int position : m_Wettkampf.StechenErmitteln(m_SchussProScheibe, m_RingModus)) {
            const TSchuetze* s1 = m_Wettkampf.Mannschaft1.Items(position - 1);
            const TSchuetze* s2 = m_Wettkampf.Mannschaft2.Items(position - 1);
            Logamsg("zum stechen hinzugefügt(1):" + (s1 ? s1->Name() : std::string()) + " "
                + (s2 ? s2->Name() : std::string()));
        }
        TeamFuellen(1);
        TeamFuellen(2);
        ZwischenstandFuellen();
        StechenFuellen();
        KnoepfeSetzen();
        BeschreibungLabel->setText(QString("Serie:%1 Schuss auf %2 Scheiben")
                .arg(m_Schuss / std::max(1, m_Wettkampf.SerienAnzahl()))
                .arg(m_Wettkampf.ScheibenProSerie));
    } catch (const std::exception& e) {
        Logamsg(std::string("Wettkampfseite: ") + e.what());
    }
    m_Aktualisiert = false;
}

void TWettkampfSeite::KnoepfeSetzen()
{
    const bool laeuft = Laeuft();
    const auto& paare = m_Wettkampf.StechenPaare();
    for (int t : { 1, 2 }) {
        const TMannschaft& team = m_Wettkampf.Mannschaft(t);
        const bool offen = !team.AufstellungBeendet;
        (t == 1 ? M1KnopfPanel : M2KnopfPanel)->setVisible(!laeuft);
        for (QPushButton* knopf : t == 1 ? std::array { BitBtn13, DelBitBtn, HochM1BitBtn, RunterM1BitBtn, M1FertigBitBtn }
                                         : std::array { BitBtn15, DelM2BitBtn, HochM2BitBtn, RunterM2BitBtn, M2FertigBitBtn })
            knopf->setEnabled(offen);
        (t == 1 ? LoadM1BitBtn : LoadM2BitBtn)->setEnabled(!laeuft);
        (t == 1 ? SaveM1BitBtn : SaveM2BitBtn)->setEnabled(!offen);
        for (int k = 0; k < TLigawettkampf::StechenZeilen; ++k) {
            const int position = paare[static_cast<std::size_t>(k)];
            StechenButtons[static_cast<std::size_t>(k)][static_cast<std::size_t>(t - 1)]->setEnabled(
                m_Wettkampf.Zustand() == TLigawettkampf::Laeuft && position > 0
                && !m_Wettkampf.PaarEntschieden(position, m_RingModus));
        }
    }
    StartWettkampfBitBtn->setText(laeuft ? "Wettkampf\nbeenden" : "Wettkampf\nbeginnen");
    StartWettkampfBitBtn->setEnabled(
        laeuft || (m_Wettkampf.Mannschaft1.AufstellungBeendet && m_Wettkampf.Mannschaft2.AufstellungBeendet));
    WettkampfladenButton->setEnabled(!laeuft);
    BlinkLabel->setVisible(laeuft);
    if (!laeuft) {
        BlinkTimer->stop();
        BlinkLabel->setStyleSheet({});
    }
}

// ---- actions ----

void TWettkampfSeite::Ausfuehren(const std::function<void()>& aktion)
{
    try {
        aktion();
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        m_Dienste.Fehler(QString::fromUtf8(e.what()));
    }
}

void TWettkampfSeite::StartWettkampfBitBtnClick()
{
    if (Laeuft())
        Beenden();
    else
        Ausfuehren([&] { Beginnen(); });
}

void TWettkampfSeite::Beginnen()
{
    TMannschaft& m1 = m_Wettkampf.Mannschaft1;
    TMannschaft& m2 = m_Wettkampf.Mannschaft2;
    if (m1.Count() == 0)
        throw EWettkampf("Mannschaft 1 ohne Teilnehmer !");
    if (m2.Count() == 0)
        throw EWettkampf("Mannschaft 2 ohne Teilnehmer !");
    if (m1.Count() < 5 || m2.Count() < 5) {
        // Short teams: the line-ups open again, so an operator who answers No can complete them.
        m1.AufstellungBeendet = false;
        m2.AufstellungBeendet = false;
        Aktualisieren();
        if (m1.Count() != m2.Count()
            && !m_Dienste.Warnfrage("Achtung:\nDie Mannschaften sind nicht gleich gross!\nDennoch beginnen ?", "Warnung"))
            return;
    }
    m_Wettkampf.SetSchuesseProSchuetze(m_Schuss);
    m_Wettkampf.SetSerienAnzahl(m_Schuss == 30 ? 3 : 4);
    m_Wettkampf.ScheibenProSerie = TLigawettkampf::ScheibenProSerieBei(m_SchussProScheibe);
    m_Wettkampf.ResetErgebnisse();
    m_Wettkampf.NummerierteScheiben = m_Dienste.Frage("Mit Wettkampfscheiben = Nummerierung der Scheiben");
    m1.AufstellungBeendet = true;
    m2.AufstellungBeendet = true;
    m_Wettkampf.SetZustand(TLigawettkampf::Beginnt);
    m_Wettkampf.SetZustand(TLigawettkampf::Laeuft);
    LaufmodusSetzen(true);
    if (m_SchuetzeForm)
        m_SchuetzeForm->hide();
    emit laufenGeaendert(true);
}

bool TWettkampfSeite::Beenden()
{
    bool beendet = false;
    Ausfuehren([&] {
        QMessageBox frage(QMessageBox::Question, "RIQ", "Wettkampf speichern",
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Abort, this);
        frage.setObjectName("WettkampfSpeichernFrage");
        frage.button(QMessageBox::Yes)->setText("Ja");
        frage.button(QMessageBox::No)->setText("Nein");
        frage.button(QMessageBox::Abort)->setText("Abbrechen");
        m_Dienste.DialogAusfuehren(frage);
        const auto antwort = frage.standardButton(frage.clickedButton());
        if (antwort == QMessageBox::Yes) {
            const QString vorschlag = QString::fromStdString(
                (programFolder() / (QDate::currentDate().toString("ddMMyyyy") + ".lwk").toStdString()).string());
            const QString datei = m_Dienste.DateiSpeichern("Wettkampf speichern", vorschlag, "Wettkampf (*.lwk *.LWK)");
            if (datei.isEmpty())
                throw EWettkampf("Wettkampf wurde nicht gespeichert !");
            // Kept as ended: loaded again, the evening is looked at, not carried on.
            m_Wettkampf.BeendetSpeichern(Dateiname(datei, ".lwk").toStdString());
        } else if (antwort != QMessageBox::No) {
            return;
        }
        m_Wettkampf.Clear();
        m_Wettkampf.Protokoll.clear();
        LaufmodusSetzen(false);
        m_Wettkampf.SetZustand(TLigawettkampf::Keiner);
        m_Wettkampf.Notify();
        m_Wettkampf.DeleteCurrent();
        Aktualisieren();
        beendet = true;
        emit laufenGeaendert(false);
    });
    return beendet;
}

void TWettkampfSeite::LaufmodusSetzen(bool laeuft)
{
    m_Laufmodus = laeuft;
    KnoepfeSetzen();
    if (laeuft)
        BlinkenStarten();
    Aktualisieren();
}

void TWettkampfSeite::SchuetzeWaehlen(int t, int zeile)
{
    Ausfuehren([&] {
        if (m_Wettkampf.Zustand() != TLigawettkampf::Laeuft)
            return;
        TSchuetze* schuetze = m_Wettkampf.Mannschaft(t).Items(zeile);
        if (!schuetze)
            return;
        m_Wettkampf.currentSchuetze = schuetze;
        emit schuetzeAktuell(schuetze);
        Aktualisieren();
        const int position = zeile + 1;
        const bool imStechen = m_Wettkampf.ImStechen(position);
        if (m_Wettkampf.AlleScheibenGebucht(*schuetze, m_SchussProScheibe) && !imStechen)
            throw EWettkampf("Auf diesen Schützen (" + schuetze->FullName() + ") sind bereits alle Scheiben gebucht");
        if (imStechen && m_Wettkampf.PaarEntschieden(position, m_RingModus))
            throw EWettkampf("Dieser Schütze (" + schuetze->FullName() + ") hat das Stechen bereits beendet !");
        BlinkTimer->stop();
        BlinkLabel->setStyleSheet({});
        QString nummer;
        if (m_Wettkampf.NummerierteScheiben) {
            const auto eingabe = m_Dienste.Eingabe("Scheibe", "Nummer:", {});
            nummer = eingabe ? eingabe->trimmed() : QString();
            if (nummer.isEmpty())
                throw EWettkampf("Ohne Scheibennummer kann die Scheibe nicht gewertet werden !");
        }
        emit scheibeAuswerten(nummer);
    });
}

void TWettkampfSeite::WettkampfladenButtonClick()
{
    Ausfuehren([&] {
        if (Laeuft())
            return;
        const QString datei = m_Dienste.DateiOeffnen(
            "Wettkampf laden", QString::fromStdString(programFolder().string()), "Wettkampf (*.lwk *.LWK)");
        if (datei.isEmpty())
            return;
        m_Wettkampf.LoadFromFile(datei.toStdString(), &m_Daten.SchuetzeCBTable);
        NachLaden();
        emit wettkampfGeladen();
    });
}

void TWettkampfSeite::NachLaden()
{
    m_Wettkampf.Geladen();
    // The file's length decides the regular results, and with them who is in the shoot-off.
    SetSchussZahl(m_Wettkampf.SchuesseProSchuetze());
    m_Wettkampf.StechenNachLaden();
    // A finished match is shown, not carried on.
    if (m_Wettkampf.Zustand() == TLigawettkampf::Beendet)
        m_Wettkampf.SetZustand(TLigawettkampf::Keiner);
    LaufmodusSetzen(m_Wettkampf.Zustand() == TLigawettkampf::Laeuft);
    ProtokollZeilen();
}

// ---- keys ----

bool TWettkampfSeite::eventFilter(QObject* objekt, QEvent* ereignis)
{
    for (int t : { 1, 2 }) {
        QTableWidget* gitter = Gitter(t);
        if (objekt != gitter)
            continue;
        if (ereignis->type() == QEvent::FocusIn || ereignis->type() == QEvent::FocusOut)
            gitter->viewport()->update();
        if (ereignis->type() != QEvent::KeyPress)
            break;
        const int taste = static_cast<QKeyEvent*>(ereignis)->key();
        if (taste == Qt::Key_Return || taste == Qt::Key_Enter) {
            SchuetzeWaehlen(t, gitter->currentRow());
            return true;
        }
        // Across to the opponent on the same row.
        if ((t == 1 && taste == Qt::Key_Right) || (t == 2 && taste == Qt::Key_Left)) {
            QTableWidget* anderes = Gitter(3 - t);
            anderes->setCurrentCell(std::max(0, gitter->currentRow()), 0);
            anderes->setFocus();
            return true;
        }
        break;
    }
    return QWidget::eventFilter(objekt, ereignis);
}

} // namespace riq
