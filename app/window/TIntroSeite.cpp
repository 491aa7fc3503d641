#include "TIntroSeite.h"

#include "BuildInfo.h"
#include "IniFile.h"
#include "Knopf.h"
#include "ProgramFolder.h"
#include "QtText.h"
#include "ScheibenZeichnung.h"
#include "TQtFensterDienste.h"
#include "TScheibe.h"
#include "TZielStreifen.h"
#include "VersionInfo.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>
#include <stdexcept>

namespace riq {

namespace fs = std::filesystem;

namespace {

// The intro picture the program brings along: an air-pistol target with a few hits.
QPixmap EingebautesIntroBild()
{
    QImage bild(420, 420, QImage::Format_RGB32);
    bild.fill(Qt::white);
    TScheibe scheibe(1);
    const double treffer[][2] = { { 40, 10.4 }, { 130, 9.8 }, { 250, 10.1 }, { 310, 8.9 }, { 200, 9.3 } };
    for (const auto& t : treffer)
        scheibe.NeuerSchuss("", false, t[0], t[1]);
    ZeichnenEinpassen(scheibe, bild);
    scheibe.SetBild(nullptr);
    return QPixmap::fromImage(bild);
}

} // namespace

TIntroSeite::TIntroSeite(QWidget* parent)
    : QWidget(parent)
{
    setObjectName("IntroTabSheet");
    auto* layout = new QHBoxLayout(this);

    auto* links = new QVBoxLayout;
    IntroImage = new QLabel(this);
    IntroImage->setObjectName("IntroImage");
    IntroImage->setAlignment(Qt::AlignCenter);
    IntroImage->setMinimumSize(420, 420);
    auto* titel = new QLabel("Automatische ScheibenAuswertung RIQ", this);
    QFont f = titel->font();
    f.setPointSize(f.pointSize() + 8);
    f.setBold(true);
    titel->setFont(f);
    titel->setAlignment(Qt::AlignCenter);
    VersionLabel = new QLabel(this);
    VersionLabel->setObjectName("VersionLabel");
    VersionLabel->setAlignment(Qt::AlignCenter);
    CopyrightLabel = new QLabel(this);
    CopyrightLabel->setObjectName("CopyrightLabel");
    CopyrightLabel->setAlignment(Qt::AlignCenter);
    links->addStretch();
    links->addWidget(titel);
    links->addWidget(IntroImage, 1);
    links->addWidget(VersionLabel);
    links->addWidget(CopyrightLabel);
    links->addStretch();

    auto* rechts = new QVBoxLayout;
    m_Rechts = rechts;
    auto* zuDaten = Knopf("Datenquelle", this, "IntroDatenquelleButton");
    auto* zuAuswertung = Knopf("Aus&wertung", this, "IntroAuswertungButton");
    SerieButton = Knopf("Serienerfassung", this, "IntroSerieButton");
    auto* zuSerie = SerieButton;
    auto* zuWettkampf = Knopf("Wett&kampf", this, "IntroWettkampfButton");
    WettkampfButton = zuWettkampf;
    connect(zuWettkampf, &QPushButton::clicked, this, &TIntroSeite::wettkampfGewaehlt);
    auto* zuArchiv = Knopf("Archi&v", this, "IntroArchivButton");
    for (QPushButton* k : { zuSerie, zuWettkampf })
        k->setEnabled(false);
    connect(zuArchiv, &QPushButton::clicked, this, &TIntroSeite::archivGewaehlt);
    connect(zuDaten, &QPushButton::clicked, this, &TIntroSeite::datenquelleGewaehlt);
    connect(zuAuswertung, &QPushButton::clicked, this, &TIntroSeite::auswertungGewaehlt);
    connect(zuSerie, &QPushButton::clicked, this, &TIntroSeite::serieGewaehlt);
    rechts->addStretch();
    for (QPushButton* k : { zuDaten, zuAuswertung, zuSerie, zuWettkampf, zuArchiv }) {
        k->setMinimumSize(180, 40);
        rechts->addWidget(k);
    }
    rechts->addStretch();
    layout->addLayout(links, 1);
    layout->addLayout(rechts);
}

TIntroSeite::~TIntroSeite() = default;

void TIntroSeite::SetSchuetzenAnzeige(QWidget* anzeige)
{
    m_Rechts->insertWidget(0, anzeige);
}

void TIntroSeite::BildZeigen(const QPixmap& bild)
{
    IntroImage->setPixmap(bild.scaled(420, 420, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TIntroSeite::StartbildLaden()
{
    IntroImage->setPixmap(EingebautesIntroBild());
    const TIniFile ini(TZielStreifen::EinstellungsDatei());
    const std::string datei = ini.ReadString("StartUp", "Image", "");
    if (datei.empty() || !fs::exists(fs::path(datei)))
        return;
    QPixmap bild;
    if (!bild.load(Q(datei)))
        throw std::runtime_error("Startbild kann nicht geladen werden: " + datei);
    BildZeigen(bild);
}

void TIntroSeite::StartLogoWaehlen(TQtFensterDienste& dienste)
{
    const QString datei = dienste.DateiOeffnen("Start-Logo", Q(programFolder().string()), "Bilder (*.bmp *.jpg)");
    TIniFile ini(TZielStreifen::EinstellungsDatei());
    if (!datei.isEmpty()) {
        QPixmap bild;
        if (!bild.load(datei))
            throw std::runtime_error("Startbild kann nicht geladen werden: " + datei.toStdString());
        BildZeigen(bild);
        ini.WriteString("StartUp", "Image", datei.toStdString());
    } else if (dienste.Frage("Möchten Sie das Startlogo zurücksetzen ?")) {
        ini.WriteString("StartUp", "Image", "");
    }
}

void TIntroSeite::VersionZeigen()
{
    const fs::path exe = executablePath();
    const auto produkt = LeseVersionsString(exe, viProductName).value_or("");
    const auto version = LeseVersionsString(exe, viFileVersion).value_or("");
    VersionLabel->setText(Q(produkt + " " + version + " svn:" + BuildNummer + " "));
    CopyrightLabel->setText(Q(LeseVersionsString(exe, viLegalCopyright).value_or("")));
}

} // namespace riq
