/*
 * Shows one archived card in a non-modal window that stays on top. Zeigen copies the card into the
 * window's own TScheibe, and Neuzeichnen draws that copy. Neuzeichnen draws the card into a square
 * picture sized to Image1, writes its summary into Memo1, names the zoom button after the next
 * view, and offers "&Original zeigen" only when a scan path exists on disk. Redrawing runs on
 * every show, on every resize while visible, and on every zoom toggle. TOriginalForm is run
 * through m_Dienste and shows that scan unscaled in a scrolling view.
 */
#include "TArchivForm.h"

#include "ArchivSuche.h"
#include "ScheibenZeichnung.h"
#include "TQtFensterDienste.h"
#include "TScheibe.h"

#include <QHBoxLayout>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace riq {

TArchivForm::TArchivForm(TQtFensterDienste& dienste, QWidget* parent)
    : QDialog(parent)
    , m_Dienste(dienste)
    , m_Scheibe(std::make_unique<TScheibe>(1))
{
    setObjectName("ArchivForm");
    setWindowTitle("Archiv");
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setModal(false);
    resize(720, 480);
    auto* layout = new QHBoxLayout(this);
    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setMinimumSize(240, 240);
    Image1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    Image1->setAlignment(Qt::AlignCenter);
    // Stretch 2 against the right column's 1: the picture gets two thirds of the extra width.
    layout->addWidget(Image1, 2);
    auto* rechts = new QVBoxLayout;
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    Button1 = new QPushButton("Ausschnitt &maximieren", this);
    Button2 = new QPushButton("&Original zeigen", this);
    Button2->hide();
    rechts->addWidget(Memo1, 1);
    rechts->addWidget(Button1);
    rechts->addWidget(Button2);
    layout->addLayout(rechts, 1);
    connect(Button1, &QPushButton::clicked, this, &TArchivForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TArchivForm::Button2Click);
}

TArchivForm::~TArchivForm() = default;

void TArchivForm::Zeigen(const TScheibe& karte)
{
    // The remark, date, zoom and shots are set one by one below, after the copy.
    m_Scheibe->UebernehmeVon(karte, false);
    // What the archive says about the card: its summary and its original scan need them.
    m_Scheibe->setOID(karte.OID());
    m_Scheibe->SetBemerkung(karte.Bemerkung());
    m_Scheibe->SetDatum(karte.Datum());
    // Every newly shown card starts as the whole card, so Button1 reads "Ausschnitt &maximieren"
    // at first.
    m_Scheibe->SetAutoZoom(false);
    m_Scheibe->Schuesse().CopyFrom(karte.Schuesse());
    Neuzeichnen();
}

void TArchivForm::Neuzeichnen()
{
    TScheibe& karte = *m_Scheibe;
    // The square's side is the smaller of Image1's sides, and at least 1 so that a label not yet
    // laid out still gives a valid image. For example, 400×300 gives a 300×300 picture.
    const int seite = std::max(1, std::min(Image1->width(), Image1->height()));
    QImage bild(seite, seite, QImage::Format_RGB32);
    // The corners outside the round card take the dialog's own background colour.
    bild.fill(palette().window().color());
    ZeichnenEinpassen(karte, bild);
    // The picture is the window's: the card must not keep a pointer to it.
    karte.SetBild(nullptr);
    Image1->setPixmap(QPixmap::fromImage(bild));

    std::vector<std::string> zeilen;
    karte.Zusammenfassung(zeilen, m_Ringauswertung);
    QString text;
    for (const std::string& zeile : zeilen)
        text += QString::fromStdString(zeile) + "\n";
    Memo1->setPlainText(text);

    // The button names the view the next click gives: "Komplettansicht" while zoomed in.
    Button1->setText(karte.AutoZoom() ? "Komplettansicht" : "Ausschnitt &maximieren");
    m_Original = OriginalBildPfad(karte.Bemerkung());
    std::error_code fehler;
    // The error_code overload does not throw; a path that cannot be checked counts as missing, and
    // the button is hidden.
    if (m_Original && !std::filesystem::exists(*m_Original, fehler))
        m_Original.reset();
    Button2->setVisible(m_Original.has_value());
}

void TArchivForm::Button1Click()
{
    // A toggle followed by a full redraw, which also renames Button1.
    m_Scheibe->SetAutoZoom(!m_Scheibe->AutoZoom());
    Neuzeichnen();
}

void TArchivForm::Button2Click()
{
    if (!m_Original)
        return;
    // A dialog on the stack, owned by this window while it runs; it is gone when the method
    // returns.
    TOriginalForm original(this);
    if (!original.Laden(*m_Original)) {
        m_Dienste.Fehler(
            "Das Originalbild kann nicht gelesen werden:\n" + QString::fromStdString(m_Original->string()));
        return;
    }
    m_Dienste.DialogAusfuehren(original);
}

void TArchivForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Neuzeichnen();
}

void TArchivForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Resizes before the first showing, such as resize(720, 480) in the constructor, draw nothing;
    // showEvent draws then.
    if (isVisible())
        Neuzeichnen();
}

TOriginalForm::TOriginalForm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName("OriginalForm");
    setWindowTitle("Original");
    resize(900, 700);
    auto* layout = new QVBoxLayout(this);
    auto* ansicht = new QScrollArea(this);
    Image1 = new QLabel(ansicht);
    Image1->setObjectName("Image1");
    ansicht->setWidget(Image1);
    layout->addWidget(ansicht);
}

bool TOriginalForm::Laden(const std::filesystem::path& datei)
{
    QImageReader leser(QString::fromStdString(datei.string()));
    const QImage bild = leser.read();
    if (bild.isNull())
        return false;
    // Scale 1.0: every pixel of the scan as it is.
    Image1->setPixmap(QPixmap::fromImage(bild));
    // The label takes the scan's own size, so the scroll area scrolls over all of it instead of
    // squeezing it.
    Image1->resize(bild.size());
    return true;
}

} // namespace riq
