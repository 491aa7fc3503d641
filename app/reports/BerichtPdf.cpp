/*
 * Writes a report to a PDF through a QSaveFile, so the target file is replaced only once painting
 * and writing have both succeeded, and sets up any paged device as margin-free A4. BerichtAlsPdf
 * opens the save file, lets the caller's callback paint on a 300 dpi QPdfWriter, and then commits.
 */
#include "BerichtPdf.h"

#include <QMarginsF>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>

#include <stdexcept>

namespace riq {

void BerichtSeiteEinrichten(QPagedPaintDevice& geraet, QPageLayout::Orientation ausrichtung)
{
    geraet.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), ausrichtung, QMarginsF(0, 0, 0, 0)));
}

int BerichtAlsPdf(const std::filesystem::path& datei, QPageLayout::Orientation ausrichtung, const QString& titel,
    const std::function<int(QPagedPaintDevice&)>& drucken)
{
    const QString name = QString::fromStdString(datei.string());
    QSaveFile datei_(name);
    if (!datei_.open(QIODevice::WriteOnly))
        throw std::runtime_error("kann " + datei.string() + " nicht schreiben: " + datei_.errorString().toStdString());
    int seiten = 0;
    {
        // The writer lives in an inner scope so it is destroyed before commit. If drucken throws,
        // commit is never reached and the uncommitted QSaveFile discards its temporary.
        QPdfWriter pdf(&datei_);
        pdf.setResolution(300);
        pdf.setTitle(titel);
        pdf.setCreator(QStringLiteral("RIQ"));
        BerichtSeiteEinrichten(pdf, ausrichtung);
        seiten = drucken(pdf);
    }
    // commit replaces the target with the temporary. It fails if any earlier write failed.
    if (!datei_.commit())
        throw std::runtime_error("kann " + datei.string() + " nicht schreiben: " + datei_.errorString().toStdString());
    return seiten;
}

} // namespace riq
