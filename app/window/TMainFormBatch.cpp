// The batch mode: recorded image-file evaluations written to ".aba" files and replayed from
// them, with a log memo that can be saved as ".asb".

#include "TMainForm.h"

#include "AppLog.h"
#include "CommaText.h"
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

#include <map>

namespace riq {

namespace {

const QString BatchFilter = "RIQ-Batchdateien (*.aba)";

// The items "key=value" of a batch line, by key.
std::map<std::string, std::string> Felder(const std::string& zeile)
{
    std::map<std::string, std::string> felder;
    for (const std::string& item : splitCommaText(zeile)) {
        const auto gleich = item.find('=');
        if (gleich != std::string::npos)
            felder.emplace(item.substr(0, gleich), item.substr(gleich + 1));
    }
    return felder;
}

std::string Wert(const std::map<std::string, std::string>& felder, const std::string& key)
{
    const auto it = felder.find(key);
    return it == felder.end() ? std::string() : it->second;
}

} // namespace

void TMainForm::BatchLog(const QString& zeile)
{
    BatchMemo->appendPlainText(zeile);
}

void TMainForm::SaveToBatchClick()
{
    const QString ordner = QString::fromStdString(
        (programFolder() / ScheibentypText(m_AktuelleScheibe ? m_AktuelleScheibe->Typ() : 1)).string());
    const QString datei = m_Dienste->DateiSpeichern("Save To Batch", ordner, BatchFilter);
    if (datei.isEmpty()) {
        PageControl1->setTabVisible(PageControl1->indexOf(BatchTabSheet), false);
        return;
    }
    if (m_Batchzeile.isEmpty())
        return;
    QFile ziel(datei);
    if (!ziel.open(QIODevice::Append | QIODevice::Text)) {
        FehlerZeigen("Batchdatei kann nicht geschrieben werden: " + datei);
        return;
    }
    ziel.write((m_Batchzeile + "\n").toUtf8());
}

void TMainForm::StartBatchClick()
{
    const QString ordner = QString::fromStdString(
        (programFolder() / ScheibentypText(m_AktuelleScheibe ? m_AktuelleScheibe->Typ() : 1)).string());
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
    BatchLog("batch:" + datei);
    for (const QString& zeile : zeilen) {
        BatchLog("line:" + zeile);
        const auto felder = Felder(zeile.toStdString());
        const std::string typ = Wert(felder, "typ");
        BatchLog("comand:" + QString::fromStdString(Wert(felder, "comand")));
        BatchLog("file:" + QString::fromStdString(Wert(felder, "file")));
        BatchLog("typ:" + QString::fromStdString(typ));
        BatchLog("result:" + QString::fromStdString(Wert(felder, "result")));
        m_Fernmodus = true;
        try {
            if (m_AktuelleScheibe && typ.find("LP") != std::string::npos)
                m_AktuelleScheibe->SetTyp(1);
            else if (m_AktuelleScheibe && typ.find("LG") != std::string::npos)
                m_AktuelleScheibe->SetTyp(2);
            QuelleWaehlen();
            ScheibeAuswerten(QString::fromStdString(Wert(felder, "file")));
        } catch (const std::exception&) {
            BatchLog("Fehler bei Zeile:" + zeile);
            Logamsg("Batchmodefehler: Fehler bei Zeile:" + zeile.toStdString());
        }
        m_Fernmodus = false;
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
