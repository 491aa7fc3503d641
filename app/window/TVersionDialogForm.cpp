#include "TVersionDialogForm.h"

#include "VersionInfo.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QUrl>

#include <algorithm>

namespace riq {

namespace {

// QDesktopServices reports only success or failure; this stands in for the system's reason.
const QString SystemFehlerText = "Das System konnte den Verweis nicht öffnen.";

QString Lese(const std::filesystem::path& datei, int index)
{
    const std::optional<std::string> wert = LeseVersionsString(datei, index);
    return wert ? QString::fromStdString(*wert) : QString();
}

} // namespace

TVersionDialogForm::TVersionDialogForm(
    const QString& zusatzText, QWidget* parent, const std::filesystem::path& programmDatei)
    : QDialog(parent)
    , m_oeffner([](const QUrl& url) { return QDesktopServices::openUrl(url); })
    , m_fehler([this](const QString& text) { QMessageBox::critical(this, windowTitle(), text); })
{
    setObjectName("VersionDialogForm");
    setWindowTitle("Info über ...");

    QString produkt = Lese(programmDatei, viProductName);
    if (produkt.isEmpty())
        produkt = QGuiApplication::applicationDisplayName();
    QString copyright = Lese(programmDatei, viLegalCopyright);
    if (copyright.isEmpty())
        copyright = StandardCopyright;
    const QString version = Lese(programmDatei, viFileVersion);
    QString firma = Lese(programmDatei, viCompanyName);
    if (firma.isEmpty())
        firma = StandardFirma;
    const QString kommentar = Lese(programmDatei, viComments);
    m_adresse = Lese(programmDatei, viEmail);
    if (m_adresse.isEmpty())
        m_adresse = StandardEmail;
    QString web = Lese(programmDatei, viURL);
    if (web.isEmpty())
        web = StandardWeb;

    constexpr int Rand = 10;
    constexpr int Links = 40;
    // 15 pixels per line as designed, more where the font would not fit.
    const int schritt = std::max(15, fontMetrics().height() + 3);
    const int extra = 5; // the few pixels more after the comment, the rule and the web line

    const QIcon icon = QApplication::windowIcon();
    const bool mitIcon = !icon.isNull() && !icon.availableSizes().isEmpty();
    if (mitIcon) {
        auto* bild = new QLabel(this);
        bild->setPixmap(icon.pixmap(32, 32));
        bild->setGeometry(Rand, Rand, 32, 32);
    }

    int y = Rand;
    auto zeile = [&](const QString& text, int zusatzAbstand = 0) {
        auto* label = new QLabel(text, this);
        label->move(Links, y);
        label->adjustSize();
        m_zeilen.push_back(label);
        y += schritt + zusatzAbstand;
        return label;
    };
    QLabel* kopf = zeile(produkt);
    QFont fett = kopf->font();
    fett.setBold(true);
    kopf->setFont(fett);
    kopf->adjustSize();
    zeile("Copyright :" + copyright);
    if (!version.isEmpty())
        zeile("Version :" + version);
    zeile(firma);
    if (!kommentar.isEmpty())
        zeile(kommentar, extra);

    auto* linie = new QFrame(this);
    linie->setObjectName("Trennlinie");
    linie->setFrameShape(QFrame::HLine);
    linie->setFrameShadow(QFrame::Sunken);
    const int linieY = y + 2;
    y += 6 + extra;

    m_email = zeile("email:" + m_adresse);
    m_web = zeile("http://" + web, extra);
    for (QLabel* link : { m_email, m_web }) {
        link->setStyleSheet("color: #0000ff;");
        link->setCursor(Qt::PointingHandCursor);
        link->installEventFilter(this);
    }
    if (!zusatzText.isEmpty())
        zeile(zusatzText);
    const int letzteZeile = y - schritt;

    int breite = 0;
    if (const QScreen* schirm = QGuiApplication::primaryScreen())
        breite = schirm->geometry().width() / 4;
    for (const QLabel* label : m_zeilen)
        breite = std::max(breite, label->x() + label->width() + 2 * Rand);
    breite = std::max(breite, 70 + 80 + 2 * Rand);
    linie->setGeometry(Rand, linieY, breite - 2 * Rand, 3);

    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("OKButton");
    ok->setDefault(true);
    ok->setFixedWidth(80);
    const int okY = letzteZeile + schritt + 15;
    ok->move(mitIcon ? (breite - 80) / 2 : 70, okY);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    const int hoehe = std::max(letzteZeile + (mitIcon ? 140 : 100), okY + ok->sizeHint().height() + Rand);
    setFixedSize(breite, hoehe);
    if (const QScreen* schirm = QGuiApplication::primaryScreen()) {
        const QRect g = schirm->geometry();
        move(g.x() + g.width() / 2 - 140, g.y() + g.height() / 2 - 160);
    }
}

TVersionDialogForm::~TVersionDialogForm() = default;

QStringList TVersionDialogForm::Zeilen() const
{
    QStringList texte;
    for (const QLabel* label : m_zeilen)
        texte << label->text();
    return texte;
}

void TVersionDialogForm::EmailOeffnen()
{
    if (!m_oeffner(QUrl("mailto:" + m_adresse)))
        m_fehler("Failed to send email\nError:" + SystemFehlerText);
}

void TVersionDialogForm::WebOeffnen()
{
    const QString text = m_web->text();
    if (!m_oeffner(QUrl(text)))
        m_fehler("Failed to connect to " + text + "\n" + "Error:" + SystemFehlerText);
}

bool TVersionDialogForm::eventFilter(QObject* objekt, QEvent* ereignis)
{
    if (ereignis->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(ereignis)->button() == Qt::LeftButton) {
        if (objekt == m_email) {
            EmailOeffnen();
            return true;
        }
        if (objekt == m_web) {
            WebOeffnen();
            return true;
        }
    }
    return QDialog::eventFilter(objekt, ereignis);
}

} // namespace riq
