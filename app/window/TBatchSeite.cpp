#include "TBatchSeite.h"

#include "Knopf.h"
#include "ProgramFolder.h"
#include "ScheibenCodes.h"
#include "TAuswertungsAblauf.h"
#include "TQtFensterDienste.h"
#include "TScheibe.h"

#include <QDate>
#include <QFile>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextStream>
#include <QVBoxLayout>

namespace riq {

namespace {

const QString BatchFilter = "RIQ-Batchdateien (*.aba)";

} // namespace

TBatchSeite::TBatchSeite(TQtFensterDienste& dienste, QWidget* parent)
    : QWidget(parent)
    , m_Dienste(dienste)
{
    setObjectName("BatchTabSheet");
    auto* layout = new QVBoxLayout(this);
    BatchMemo = new QPlainTextEdit(this);
    BatchMemo->setObjectName("BatchMemo");
    BatchMemo->setReadOnly(true);
    layout->addWidget(BatchMemo, 1);
    auto* knoepfe = new QHBoxLayout;
    auto* ende = Knopf("batchmode end", this, "BatchEndeButton");
    auto* sichern = Knopf("save result", this, "BatchSaveResultButton");
    connect(ende, &QPushButton::clicked, this, &TBatchSeite::BatchEndeClick);
    connect(sichern, &QPushButton::clicked, this, &TBatchSeite::SaveResultClick);
    knoepfe->addStretch();
    knoepfe->addWidget(sichern);
    knoepfe->addWidget(ende);
    layout->addLayout(knoepfe);
}

TBatchSeite::~TBatchSeite() = default;

void TBatchSeite::Protokoll(std::string_view zeile)
{
    BatchMemo->appendPlainText(QString::fromUtf8(zeile.data(), static_cast<qsizetype>(zeile.size())));
}

void TBatchSeite::FehlerZeigen(const QString& text)
{
    // Through the workflow, so that a failure while a batch line runs lands in the log.
    if (m_Ablauf)
        m_Ablauf->FehlerMelden(text.toStdString());
    else
        m_Dienste.Fehler(text);
}

// Batch files of a target type are kept in the folder named after it.
QString TBatchSeite::Typordner() const
{
    return QString::fromStdString((programFolder() / ScheibentypText(m_Ablauf->AktuelleScheibe()->Typ())).string());
}

void TBatchSeite::SaveToBatchClick()
{
    if (!m_Ablauf)
        return;
    const QString datei = m_Dienste.DateiSpeichern("Save To Batch", Typordner(), BatchFilter);
    if (datei.isEmpty()) {
        emit sichtbarGewuenscht(false);
        return;
    }
    const QString batchzeile = QString::fromStdString(m_Ablauf->Batchzeile());
    if (batchzeile.isEmpty())
        return;
    QFile ziel(datei);
    if (!ziel.open(QIODevice::Append | QIODevice::Text)) {
        FehlerZeigen("Batchdatei kann nicht geschrieben werden: " + datei);
        return;
    }
    ziel.write((batchzeile + "\n").toUtf8());
}

void TBatchSeite::StartBatchClick()
{
    if (!m_Ablauf)
        return;
    const QString datei = m_Dienste.DateiOeffnen("Start Batch", Typordner(), BatchFilter);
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
        emit sichtbarGewuenscht(true);
        emit nachVorne();
    }
    Protokoll(("batch:" + datei).toStdString());
    for (const QString& zeile : zeilen) {
        emit zeileBeginnt();
        m_Ablauf->BatchzeileAusfuehren(zeile.toStdString());
    }
    emit nachVorne();
    m_Dienste.Hinweis("Batchmode ende!");
}

void TBatchSeite::BatchEndeClick()
{
    emit introGewaehlt();
    emit sichtbarGewuenscht(false);
}

void TBatchSeite::SaveResultClick()
{
    const QString vorschlag = QString::fromStdString(programFolder().string()) + "/batchresult_"
        + QDate::currentDate().toString("ddMMyyyy") + ".asb";
    const QString datei = m_Dienste.DateiSpeichern("save result", vorschlag, "RIQ-Batchergebnisse (*.asb)");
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
