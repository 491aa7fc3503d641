// The shooter dialog's CSV page: exporting the marked (or all listed) shooters and importing a
// file into the register, each with its protocol.

#include "TSchuetzeForm.h"

#include "SchuetzeFormIntern.h"
#include "TDataModule1.h"
#include "TQtFensterDienste.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <exception>
#include <optional>
#include <string>

namespace riq {

using namespace schuetzeform;

namespace {

// A member list may hold millions of lines (the import reads up to 64 MiB), and every line
// appended to the memo costs a tenth of a millisecond: the memo shows the first lines of the
// protocol and its last one, and a line only as far as anyone reads it.
constexpr int kProtokollZeilen = 10000;
constexpr qsizetype kZeilenLaenge = 1000;

} // namespace

// ---- CSV ----

TTrennzeichen TSchuetzeForm::Trennzeichen() const
{
    return static_cast<TTrennzeichen>(std::max(0, RadioGroup1->checkedId()));
}

void TSchuetzeForm::Protokoll(const QString& zeile)
{
    if (isVisible())
        CSVProtokollMemo->show();
    CSVProtokollMemo->appendPlainText(zeile.size() > kZeilenLaenge ? zeile.left(kZeilenLaenge) + " …" : zeile);
}

QString TSchuetzeForm::ExportDatei()
{
    QString datei = ImportExportLabeledEdit->text().trimmed();
    if (!datei.isEmpty())
        return datei;
    m_Dienste.Hinweis("bitte Exportdatei angeben");
    datei = m_Dienste.DateiSpeichern("Exportdatei", QString(), DateiFilter);
    if (!datei.isEmpty() && QFileInfo(datei).suffix().isEmpty())
        datei += ".csv";
    return datei;
}

void TSchuetzeForm::SchuetzenExportBitBtnClick()
{
    SchuetzenExportBitBtn->setEnabled(false);
    Protokoll("starte Export");
    const char trenner = TrennzeichenZeichen(Trennzeichen());
    const QString datei = ExportDatei();
    auto ende = [this] { SchuetzenExportBitBtn->setEnabled(m_CSVAktiv); };
    if (datei.isEmpty()) {
        ende();
        return;
    }
    std::vector<const TSchuetze*> auswahl;
    std::vector<int> zeilen;
    for (const QModelIndex& index : ListBox1->selectionModel()->selectedRows())
        zeilen.push_back(index.row());
    std::sort(zeilen.begin(), zeilen.end());
    if (zeilen.empty()) {
        if (!m_Dienste.Frage("Sie haben keinen Schuetzen aus der Liste  markiert !\n"
                             "Möchten Sie alle Schuetzen der Liste exportieren ?",
                "Schützenauswahl")) {
            Protokoll("Abbruch");
            ende();
            return;
        }
        for (int i = 0; i < Anzahl(); ++i)
            zeilen.push_back(i);
    }
    for (int zeile : zeilen)
        auswahl.push_back(Schuetze(zeile));
    try {
        CsvExportieren(datei.toStdString(), auswahl, trenner);
    } catch (const std::exception& e) {
        Protokoll("*** Error:" + Q(e.what()));
        m_Dienste.Fehler(Q(e.what()));
        ende();
        return;
    }
    Protokoll("fertig");
    m_Dienste.Hinweis("Export beendet.");
    ende();
}

QString TSchuetzeForm::ImportDatei()
{
    QString datei = ImportExportLabeledEdit->text().trimmed();
    while (true) {
        if (!datei.isEmpty() && QFileInfo::exists(datei))
            return datei;
        if (!datei.isEmpty())
            m_Dienste.Hinweis("Importdatei:" + datei + " existiert nicht !");
        datei = m_Dienste.DateiOeffnen("Importdatei", QString(), DateiFilter);
        if (datei.isEmpty())
            return {};
        if (QFileInfo(datei).suffix().isEmpty())
            datei += ".csv";
        if (!QFileInfo::exists(datei))
            return {};
    }
}

void TSchuetzeForm::SchuetzeImportBitBtnClick()
{
    const QString datei = ImportDatei();
    if (datei.isEmpty())
        return;
    SchuetzeImportBitBtn->setEnabled(false);
    CSVProtokollMemo->clear();
    Protokoll("starte Import");
    int gezeigt = 0;
    long ausgelassen = 0;
    std::optional<std::string> letzte;
    const auto zeige = [&](const std::string& zeile) {
        if (gezeigt < kProtokollZeilen) {
            Protokoll(Q(zeile));
            ++gezeigt;
            return;
        }
        if (letzte)
            ++ausgelassen;
        letzte = zeile;
    };
    const auto abschluss = [&] {
        if (ausgelassen > 0)
            Protokoll(QString("… %1 weitere Zeilen des Protokolls sind nicht gezeigt.").arg(ausgelassen));
        if (letzte)
            Protokoll(Q(*letzte));
    };
    try {
        CsvImportieren(m_Daten, datei.toStdString(), TrennzeichenZeichen(Trennzeichen()),
            S(ImportBemerkungLabeledEdit->text()), zeige);
        abschluss();
    } catch (const std::exception& e) {
        abschluss();
        Protokoll("*** Error:" + Q(e.what()));
        m_Dienste.Fehler(Q(e.what()));
    }
    SearchButtonClick();
    SchuetzeImportBitBtn->setEnabled(m_CSVAktiv);
}

} // namespace riq
