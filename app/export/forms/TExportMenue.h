#pragma once

#include "TArchivSeite.h"
#include "TExportSchritt.h"
#include "TRIQExporter.h"

#include <QObject>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

class QMenu;

namespace riq {

class TDataModule1;
class TQtFensterDienste;
class TSchuetze;

// The export plug-ins in the main window: found at start-up, each with its submenu under
// "Export/Import", handed every evaluated card, and called by the archive page's CSV buttons.
class TExportMenue : public QObject {
    Q_OBJECT
public:
    TExportMenue(std::filesystem::path programmordner, TAuswertungsAblauf& ablauf, TDataModule1& daten,
                 std::function<const TSchuetze*()> aktuellerSchuetze, TQtFensterDienste& dienste,
                 QObject* parent = nullptr);
    ~TExportMenue() override;

    // Loads every plug-in of the program folder, fills menue, the menu "Export/Import" of the
    // bar, with their entries (shown only with at least one plug-in) and registers the
    // automatic export with the workflow. Returns whether the plug-in "CSV-Exports" is among
    // them.
    bool Entdecken(QMenu& menue);
    TRIQExporterList& Exporter() { return m_Exporter; }
    TExportSchritt& Schritt() { return *m_Schritt; }
    QMenu* RIQExport = nullptr;

    // "CSV\nExport" of the archive page: every selected card through "RIQExCSV.so";
    // "Keine Scheiben für Statistik ausgewählt !" without a selection.
    void ArchivExport(const std::vector<TArchivSeite::TAuswahl>& auswahl);
    // "CSV\nsetup" of the archive page.
    void ArchivSetup();

signals:
    // A plug-in reported a call from the menu or the archive (OnExported with index -1 or 2),
    // or the archive's export ended: a text for the status bar.
    void meldung(const QString& text);

private:
    void Export(TRIQExporter& exporter, int index, std::int32_t scheibenOID, std::int32_t schuetzenOID);
    std::unique_ptr<TRIQExporter> CSVLaden();
    TRIQExporter::TOnExported OnExported();

    std::filesystem::path m_Ordner;
    TQtFensterDienste& m_Dienste;
    TRIQExporterList m_Exporter;
    std::unique_ptr<TExportSchritt> m_Schritt;
};

} // namespace riq
