// The batch mode: recorded image-file evaluations written to ".aba" files and replayed from
// them, with a log memo that can be saved as ".asb".

#include "TMainForm.h"

#include "AppLog.h"
#include "ProgramFolder.h"
#include "ScheibenCodes.h"
#include "TQtFensterDienste.h"
#include "TScheibe.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextStream>

namespace riq {

namespace {

const QString BatchFilter = "RIQ-Batchdateien (*.aba)";

} // namespace

void TMainForm::SaveToBatchClick()
{
    const QString ordner = QString::fromStdString(
        (programFolder() / ScheibentypText(AktuelleScheibe()->Typ())).string());
    const QString datei = m_Dienste->DateiSpeichern("Save To Batch", ordner, BatchFilter);
    if (datei.isEmpty()) {
        PageControl1->setTabVisible(PageControl1->indexOf(BatchTabSheet), false);
        return;
    }
    const QString batchzeile = Batchzeile();
    if (batchzeile.isEmpty())
        return;
    QFile ziel(datei);
    if (!ziel.open(QIODevice::Append | QIODevice::Text)) {
        FehlerZeigen("Batchdatei kann nicht geschrieben werden: " + datei);
        return;
    }
    ziel.write((batchzeile + "\n").toUtf8());
}

void TMainForm::StartBatchClick()
{
    const QString ordner = QString::fromStdString(
        (programFolder() / ScheibentypText(AktuelleScheibe()->Typ())).string());
    const QString datei = m_Dienste->DateiOeffnen("Start Batch", ordner, BatchFilter);
    if (datei.isEmpty())
        return;
    QFile quelle(datei);
    if (!quelle.open(QIODevice::ReadOnly | QIODevice::Text)) {
        FehlerZeigen("Batchdatei kann nicht gelesen werden: " + datei);
        return;
    }
    QStringList zeilen;
    QTextStream lesen(&quelle);
    while (!lesen.atEnd()) {
        const QString zeile = lesen.readLine();
        if (!zeile.trimmed().isEmpty())
            zeilen.append(zeile);
    }
    if (!zeilen.isEmpty()) {
        PageControl1->setTabVisible(PageControl1->indexOf(BatchTabSheet), true);
        PageControl1->setCurrentWidget(BatchTabSheet);
    }
    BatchLog(("batch:" + datei).toStdString());
    for (const QString& zeile : zeilen) {
        AnsteuerungAbgleichen();
        m_Ablauf->BatchzeileAusfuehren(zeile.toStdString());
    }
    PageControl1->setCurrentWidget(BatchTabSheet);
    m_Dienste->Hinweis("Batchmode ende!");
}

void TMainForm::BatchEndeClick()
{
    PageControl1->setCurrentWidget(IntroTabSheet);
    PageControl1->setTabVisible(PageControl1->indexOf(BatchTabSheet), false);
}

void TMainForm::SaveResultClick()
{
    const QString vorschlag = QString::fromStdString(programFolder().string()) + "/batchresult_"
        + QDate::currentDate().toString("ddMMyyyy") + ".asb";
    const QString datei = m_Dienste->DateiSpeichern("save result", vorschlag, "RIQ-Batchergebnisse (*.asb)");
    if (datei.isEmpty())
        return;
    QFile ziel(datei);
    if (!ziel.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        FehlerZeigen("Batchergebnis kann nicht geschrieben werden: " + datei);
        return;
    }
    ziel.write((BatchMemo->toPlainText() + "\n").toUtf8());
}

} // namespace riq
