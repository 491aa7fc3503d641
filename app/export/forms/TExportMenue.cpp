#include "TExportMenue.h"

#include "TQtFensterDienste.h"

#include <QMenu>

namespace fs = std::filesystem;

namespace riq {

TExportMenue::TExportMenue(fs::path programmordner, TAuswertungsAblauf& ablauf, TDataModule1& daten,
                           std::function<const TSchuetze*()> aktuellerSchuetze, TQtFensterDienste& dienste,
                           QObject* parent)
    : QObject(parent)
    , m_Ordner(std::move(programmordner))
    , m_Dienste(dienste)
    , m_Schritt(std::make_unique<TExportSchritt>(ablauf, m_Exporter, &daten, std::move(aktuellerSchuetze)))
{
    ablauf.NachAuswertungAnmelden(*m_Schritt);
}

TExportMenue::~TExportMenue() = default;

TRIQExporter::TOnExported TExportMenue::OnExported()
{
    return [this](int index, const std::string& name) {
        if (index == -1 || index == 2)
            emit meldung(QString::fromStdString(name));
    };
}

bool TExportMenue::Entdecken(QMenu& menue)
{
    m_Exporter.Entdecken(m_Ordner, OnExported(), [this](const std::string& text) { m_Dienste.Fehler(QString::fromStdString(text)); });
    RIQExport = &menue;
    RIQExport->setObjectName("RIQExport");
    bool csv = false;
    for (int i = 0; i < m_Exporter.Count(); ++i) {
        TRIQExporter& exporter = m_Exporter.Items(i);
        QMenu* menue = RIQExport->addMenu(QString::fromStdString(exporter.Name()));
        const std::vector<std::string> eintraege = exporter.SubItems();
        for (std::size_t k = 0; k < eintraege.size(); ++k) {
            // A separator keeps its place in the list: the indexes after it count it.
            if (eintraege[k] == "-") {
                menue->addSeparator();
                continue;
            }
            const int index = static_cast<int>(k);
            menue->addAction(QString::fromStdString(eintraege[k]), this,
                             [this, &exporter, index] { Export(exporter, index, -1, -1); });
        }
        csv = csv || exporter.Name() == "CSV-Exports";
    }
    RIQExport->menuAction()->setVisible(m_Exporter.Count() > 0);
    return csv;
}

void TExportMenue::Export(TRIQExporter& exporter, int index, std::int32_t scheibenOID, std::int32_t schuetzenOID)
{
    try {
        exporter.Export(index, scheibenOID, schuetzenOID);
    } catch (const std::exception& e) {
        m_Dienste.Fehler(QString::fromStdString(e.what()));
    }
}

std::unique_ptr<TRIQExporter> TExportMenue::CSVLaden()
{
    try {
        return std::make_unique<TRIQExporter>(m_Ordner / "RIQExCSV.so", OnExported(),
                                              [this](const std::string& text) { m_Dienste.Fehler(QString::fromStdString(text)); });
    } catch (const std::exception& e) {
        m_Dienste.Fehler(QString::fromStdString(e.what()));
        return nullptr;
    }
}

void TExportMenue::ArchivExport(const std::vector<TArchivSeite::TAuswahl>& auswahl)
{
    if (auswahl.empty()) {
        m_Dienste.Fehler("Keine Scheiben für Statistik ausgewählt !");
        return;
    }
    std::unique_ptr<TRIQExporter> csv = CSVLaden();
    if (!csv)
        return;
    for (const TArchivSeite::TAuswahl& karte : auswahl)
        Export(*csv, 2, karte.OID, karte.SOID);
    emit meldung("Export beendet.");
}

void TExportMenue::ArchivSetup()
{
    if (std::unique_ptr<TRIQExporter> csv = CSVLaden())
        Export(*csv, 0, -1, -1);
}

} // namespace riq
