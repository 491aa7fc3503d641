/*
 * Shows a statistics window over a list of cards and their combined card. AusArchiv loads each
 * selected card through a table handle of its own, and AusSerie copies the cards of a series; both
 * fill m_Liste, whose Add can refuse a card of another type. On show, ListeZeigen lists the
 * combined card first and then each card. BildflaecheEinteilen then keeps Panel3 square in the
 * picture area, and ScheibeZeigen draws the chosen card, its direction rose and its summary. Later
 * resizes of the picture area or of Image2 rerun the layout or the drawing through eventFilter.
 * Printing runs only through the callback given to SetDruck.
 */
#include "TStatistikForm.h"

#include "AuswertungsDaten.h"
#include "ENoMixScheibe.h"
#include "ScheibenZeichnung.h"
#include "TDataModule1.h"
#include "TDbfTable.h"
#include "TQtFensterDienste.h"
#include "TSerie.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

namespace riq {

namespace {

// The list line's data for the combined card; a card's line holds its index in the list.
constexpr int GesamtZeile = -1;
// Width of the frame Panel3 draws around the card.
constexpr int Rahmen = 6;
// The direction rose is only kept for printing; its picture need not be large.
constexpr int RosenSeite = 150;

// The card's time point is turned into whole seconds since the epoch and read back as a local
// date. A card without a date gives an empty text.
QString DatumsText(const TScheibe& karte)
{
    if (!karte.Datum())
        return {};
    const auto sekunden = std::chrono::duration_cast<std::chrono::seconds>(karte.Datum()->time_since_epoch()).count();
    return QDateTime::fromSecsSinceEpoch(sekunden).date().toString("dd.MM.yyyy");
}

} // namespace

TStatistikForm::TStatistikForm(TQtFensterDienste& dienste, QWidget* parent)
    : QDialog(parent)
    , m_Dienste(dienste)
{
    setObjectName("StatistikForm");
    setWindowTitle("Statistik");
    resize(1000, 700);

    auto* haupt = new QHBoxLayout(this);
    auto* links = new QVBoxLayout;

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName("ListBox1");
    links->addWidget(ListBox1, 1);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    links->addWidget(Memo1, 1);

    CheckBox1 = new QCheckBox("Durchschnittstreffer anzeigen", this);
    CheckBox1->setObjectName("CheckBox1");
    CheckBox1->setChecked(true);
    links->addWidget(CheckBox1);

    auto* druckZeile = new QHBoxLayout;
    BitBtn1 = new QPushButton("Aus&druck", this);
    BitBtn1->setObjectName("BitBtn1");
    PreviewCheckBox = new QCheckBox("mit &Vorschau", this);
    PreviewCheckBox->setObjectName("PreviewCheckBox");
    PreviewCheckBox->setChecked(true);
    druckZeile->addWidget(BitBtn1);
    druckZeile->addWidget(PreviewCheckBox);
    druckZeile->addStretch();
    links->addLayout(druckZeile);

    SekmentPanel = new QFrame(this);
    SekmentPanel->setObjectName("SekmentPanel");
    auto* rosenLayout = new QVBoxLayout(SekmentPanel);
    Image1 = new QLabel(SekmentPanel);
    Image1->setObjectName("Image1");
    Image1->setFixedSize(RosenSeite, RosenSeite);
    rosenLayout->addWidget(Image1);
    SekmentPanel->hide();
    links->addWidget(SekmentPanel);

    auto* knoepfe = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // German whether or not Qt's own translation is there.
    knoepfe->button(QDialogButtonBox::Close)->setText("Schließen");
    links->addWidget(knoepfe);

    auto* linkeSpalte = new QWidget(this);
    linkeSpalte->setLayout(links);
    linkeSpalte->setFixedWidth(320);
    links->setContentsMargins(0, 0, 0, 0);
    haupt->addWidget(linkeSpalte);

    // The card is round: Panel3 is kept square inside this area, so its colour reads as a frame
    // around the card rather than as bars beside it.
    m_Bildflaeche = new QWidget(this);
    m_Bildflaeche->setObjectName("Bildflaeche");
    m_Bildflaeche->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_Bildflaeche->setMinimumSize(200, 200);
    haupt->addWidget(m_Bildflaeche, 1);

    // Panel3 has no layout in its parent; BildflaecheEinteilen places it by hand.
    Panel3 = new QFrame(m_Bildflaeche);
    Panel3->setObjectName("Panel3");
    Panel3->setAutoFillBackground(true);
    auto* bildLayout = new QVBoxLayout(Panel3);
    bildLayout->setContentsMargins(Rahmen, Rahmen, Rahmen, Rahmen);
    Image2 = new QLabel(Panel3);
    Image2->setObjectName("Image2");
    // Ignored keeps the pixmap's size from growing the label. Otherwise each larger picture could
    // enlarge Image2, and its resize would draw a larger picture again.
    Image2->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    Image2->setAlignment(Qt::AlignCenter);
    bildLayout->addWidget(Image2);

    // Printing starts switched off, with the tooltip saying so, until a callback is given.
    SetDruck({});

    connect(ListBox1, &QListWidget::currentRowChanged, this, [this](int) { ScheibeZeigen(); });
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool) { ScheibeZeigen(); });
    connect(BitBtn1, &QPushButton::clicked, this, &TStatistikForm::BitBtn1Click);
    connect(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The area's resizes re-centre Panel3, and Image2's resizes redraw the card.
    m_Bildflaeche->installEventFilter(this);
    Image2->installEventFilter(this);
}

TStatistikForm::~TStatistikForm() = default;

std::unique_ptr<TStatistikForm> TStatistikForm::AusArchiv(
    TDataModule1& daten, std::span<const TStatistikAuswahl> auswahl, TQtFensterDienste& dienste, QWidget* parent)
{
    // An empty selection throws before any window or table is made.
    if (auswahl.empty())
        throw std::runtime_error("Keine Scheiben für Statistik ausgewählt !");
    auto form = std::make_unique<TStatistikForm>(dienste, parent);

    // A handle of its own: the archive page's cursor may stand under a scope or filter that
    // hides some of the selected cards, and it must stay where the operator left it.
    TDbfTable tabelle(daten.CBEngine1);
    daten.OpenAlias(tabelle, "scheiben");

    bool gemischt = false;
    for (const TStatistikAuswahl& zeile : auswahl) {
        auto karte = std::make_unique<TScheibe>(stLP);
        karte->SetAutoZoom(true);
        karte->setOID(zeile.OID);
        karte->Load(tabelle, true);
        // This is set after Load, so the selection's shooter key is kept whatever Load reads.
        karte->SetSOID(zeile.SOID);
        try {
            form->m_Liste.Add(std::move(karte));
        } catch (const ENoMixScheibe&) {
            // The hint comes once per call: three cards of another type give one "Nur Scheiben
            // eines Typs !" followed by one "Die Durchschnittsscheibe wird gelöscht !".
            if (!gemischt)
                dienste.Hinweis("Nur Scheiben eines Typs !");
            gemischt = true;
        }
    }
    if (gemischt) {
        // Rings of one type with hits of another would mislead: the combined card is left empty.
        dienste.Hinweis("Die Durchschnittsscheibe wird gelöscht !");
        form->m_Liste.Gesamt().Zuruecksetzen();
    }
    return form;
}

std::unique_ptr<TStatistikForm> TStatistikForm::AusSerie(
    const TSerie& serie, TQtFensterDienste& dienste, QWidget* parent)
{
    if (serie.Count() == 0)
        throw std::runtime_error("Serie \"leer\" !");
    auto form = std::make_unique<TStatistikForm>(dienste, parent);
    // The list lines of a series show only the remark, without a date.
    form->SetOhneDatum(true);
    // With 3 cards per series, jeSerie is "/3", and the first card's remark becomes "Scheibe:1/3".
    std::string jeSerie = "/";
    jeSerie += std::to_string(serie.ScheibenProSerie());
    for (int i = 0; i < serie.Count(); ++i) {
        // Copies, so that nothing done here reaches the pass.
        auto karte = std::make_unique<TScheibe>(stLP);
        karte->UebernehmeVon(*serie.Scheibe(i), true);
        karte->SetAutoZoom(true);
        std::string bemerkung = "Scheibe:";
        bemerkung += std::to_string(i + 1);
        bemerkung += jeSerie;
        karte->SetBemerkung(bemerkung);
        form->m_Liste.Add(std::move(karte));
    }
    return form;
}

void TStatistikForm::SetDruck(TDruck druck)
{
    m_Druck = std::move(druck);
    // "Aus&druck" is enabled exactly when a callback is set.
    BitBtn1->setEnabled(static_cast<bool>(m_Druck));
    BitBtn1->setToolTip(m_Druck ? QString() : QStringLiteral("Drucken ist noch nicht verfügbar"));
}

void TStatistikForm::ListeZeigen()
{
    // Blocks currentRowChanged while the list is rebuilt, so clearing it and choosing row 0 draw
    // nothing here. showEvent draws afterwards.
    const QSignalBlocker sperre(ListBox1);
    ListBox1->clear();
    auto* gesamt = new QListWidgetItem("<Durchschnitts-Scheibe>", ListBox1);
    // GesamtZeile goes to m_Liste.Items in GewaehlteScheibe. When Items gives no card there, or no
    // line is current, the combined card is shown.
    gesamt->setData(Qt::UserRole, GesamtZeile);
    for (int i = 0; i < m_Liste.Count(); ++i) {
        const TScheibe& karte = *m_Liste.Items(i);
        const QString datum = m_OhneDatum ? QString() : DatumsText(karte);
        auto* zeile = new QListWidgetItem(datum + " " + QString::fromStdString(karte.Bemerkung()), ListBox1);
        zeile->setData(Qt::UserRole, i);
    }
    ListBox1->setCurrentRow(0);
}

TScheibe& TStatistikForm::GewaehlteScheibe()
{
    const QListWidgetItem* zeile = ListBox1->currentItem();
    TScheibe* karte = zeile ? m_Liste.Items(zeile->data(Qt::UserRole).toInt()) : nullptr;
    return karte ? *karte : m_Liste.Gesamt();
}

void TStatistikForm::ScheibeZeigen()
{
    // Called from slots and events: nothing may escape to Qt.
    try {
        TScheibe& karte = GewaehlteScheibe();
        // The side is the smaller of Image2's sides, at least 1, and m_Bild is reallocated only
        // when it changes. For example, 600×580 gives a 580×580 picture, kept until Image2 changes
        // size.
        const int seite = std::max(1, std::min(Image2->width(), Image2->height()));
        if (m_Bild.width() != seite || m_Bild.height() != seite)
            m_Bild = QImage(seite, seite, QImage::Format_RGB32);
        ZeichnenEinpassen(karte, m_Bild);

        // Qt knows no caption colour, and its highlight is itself a blue that the eye cannot tell
        // from the combined card's; the palette's neutral frame grey keeps the two apart.
        QPalette farben = Panel3->palette();
        // Compared by address: only the combined card itself gets the blue frame.
        const bool gesamt = &karte == &m_Liste.Gesamt();
        farben.setColor(QPalette::Window, gesamt ? QFarbe(clBlau) : palette().color(QPalette::Active, QPalette::Mid));
        Panel3->setPalette(farben);

        if (m_Rose.isNull())
            m_Rose = QImage(RosenSeite, RosenSeite, QImage::Format_RGB32);
        ZeichneRichtungsrose(karte, m_Rose);
        Image1->setPixmap(QPixmap::fromImage(m_Rose));

        std::vector<std::string> zeilen;
        karte.Zusammenfassung(zeilen, m_Ringauswertung);
        QStringList text;
        for (const std::string& z : zeilen)
            text << QString::fromStdString(z);
        Memo1->setPlainText(text.join('\n'));

        // The centre mark is drawn after the card and before m_Bild becomes the pixmap, so it
        // shows only while the box is ticked.
        if (CheckBox1->isChecked())
            ZeichneMittelpunkt(karte, clLimette, true);
        Image2->setPixmap(QPixmap::fromImage(m_Bild));
    } catch (const std::exception& e) {
        m_Dienste.Fehler(QString::fromStdString(e.what()));
    }
}

void TStatistikForm::BitBtn1Click()
{
    if (!m_Druck)
        return;
    try {
        // The callback gets the whole list, not just the card shown, along with both tick boxes.
        m_Druck(m_Liste, CheckBox1->isChecked(), PreviewCheckBox->isChecked());
    } catch (const std::exception& e) {
        m_Dienste.Fehler(QString::fromStdString(e.what()));
    }
}

// Centres the largest square that fits. An area of 700×500 gives a side of 500 at x 100, y 0.
void TStatistikForm::BildflaecheEinteilen()
{
    const QSize flaeche = m_Bildflaeche->size();
    const int seite = std::min(flaeche.width(), flaeche.height());
    Panel3->setGeometry((flaeche.width() - seite) / 2, (flaeche.height() - seite) / 2, seite, seite);
}

void TStatistikForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The list comes first, so a current row exists; Panel3 is placed before the first drawing.
    ListeZeigen();
    BildflaecheEinteilen();
    ScheibeZeigen();
}

bool TStatistikForm::eventFilter(QObject* objekt, QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        if (objekt == m_Bildflaeche)
            BildflaecheEinteilen();
        else if (objekt == Image2)
            ScheibeZeigen();
    }
    return QDialog::eventFilter(objekt, event);
}

} // namespace riq
