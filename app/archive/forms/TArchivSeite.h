#pragma once

#include "ArchivSuche.h"

#include <QWidget>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace riq {

class TDataModule1;
class TDbfTable;
class TQtFensterDienste;

// The page "Archi&v": archived cards searched by shooter, date and remark ("Scheiben im Archiv
// (passend zur Suche)"), deleted, and collected into the statistics selection ("Scheiben die
// in die Statistik eingehen sollen"), which lives only while the program runs. The page works
// on a table handle of its own; opening a card, choosing the shooter and the statistics are
// the window's business: the page asks for them through its signals.
class TArchivSeite : public QWidget {
    Q_OBJECT
public:
    // One row of the statistics selection; at most one per archive key.
    struct TAuswahl {
        std::int32_t OID = 0;
        std::int32_t SOID = 0;
        std::optional<std::chrono::year_month_day> Datum;
        std::string Bemerkung;
        std::string SName;
    };

    TArchivSeite(TDataModule1& daten, TQtFensterDienste& dienste, QWidget* parent = nullptr);
    ~TArchivSeite() override;

    // The page comes to the front: its table handle is opened (the first time) and the
    // search button gets the focus. A table that cannot be opened is reported; the page
    // stays usable and tries again next time.
    void Aktivieren();

    // ---- the search ----

    // The shooter of the search (0: any), shown by surname in "Schütze".
    void SetSuchSchuetze(std::int32_t oid, const QString& name);
    std::int32_t SuchSchuetze() const { return m_SuchSchuetze; }
    // "&Suche": the matching live cards, newest key first. A date that is no date is reported
    // and the list stays as it was.
    void SearchButtonClick();
    // The archive keys of the result list in its order, and of its selected rows.
    std::vector<std::int32_t> Ergebnisse() const;

    // ---- the selection ----

    // ">" and ">>" add the selected result rows, ">>>" every result row; a key already in
    // the selection is not added again.
    void EinerButtonClick();
    void AlleButtonClick();
    const std::vector<TAuswahl>& Auswahl() const { return m_Auswahl; }
    // "Datensatz löschen" under the results: the selected cards leave the archive (after a
    // question), the selection is emptied.
    void BitBtn12Click();
    // "Datensatz löschen" under the selection: the selected rows leave the selection.
    void BitBtn16Click();
    // Whether the CSV buttons come with the statistics button (an export plug-in was found).
    void SetCSVAktiv(bool aktiv) { m_CSVAktiv = aktiv; }

    QLineEdit* SchuetzeEdit = nullptr;
    QPushButton* BitBtn2 = nullptr; // "Schüt&ze"
    QLineEdit* SDatumEdit = nullptr;
    QLineEdit* SBemerkungEdit = nullptr;
    QPushButton* SearchButton = nullptr;
    QTreeWidget* ListView1 = nullptr;
    QTreeWidget* ListView2 = nullptr;
    QPushButton* BitBtn12 = nullptr;
    QPushButton* BitBtn16 = nullptr;
    QPushButton* EinerButton = nullptr;
    QPushButton* ZweiButton = nullptr;
    QPushButton* AlleButton = nullptr;
    QPushButton* BitBtn7 = nullptr; // "S&tatistik"
    QPushButton* BitBtn22 = nullptr; // "CSV\nExport"
    QPushButton* BitBtn24 = nullptr; // "CSV\nsetup"
    QPushButton* BitBtn18 = nullptr; // "S&tatistik" in the button column

signals:
    // A card was double-clicked in either list.
    void karteOeffnen(std::int32_t oid);
    // "Schüt&ze": the shooter dialog should offer a shooter for the search.
    void schuetzeWaehlen();
    // "S&tatistik", "CSV\nExport" and "CSV\nsetup".
    void statistikGewuenscht();
    void csvExportGewuenscht();
    void csvSetupGewuenscht();
    void introGewaehlt();

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    void Hinzufuegen(bool alle);
    bool Geoeffnet();

    TDataModule1& m_Daten;
    TQtFensterDienste& m_Dienste;
    std::unique_ptr<TDbfTable> m_Tabelle; // CBTableSet1
    std::int32_t m_SuchSchuetze = 0;
    std::vector<TAuswahl> m_Auswahl;
    // The rows of the last search by key: what ">" adds to the selection.
    std::map<std::int32_t, TArchivZeile> m_Zeilen;
    bool m_CSVAktiv = false;
};

} // namespace riq
