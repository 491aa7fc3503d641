#pragma once

#include <QPageLayout>
#include <QString>

#include <filesystem>
#include <functional>

class QPagedPaintDevice;

namespace riq {

// Writes a report as a PDF file on A4 in the orientation, at 300 dpi, titled titel: drucken
// paints it on the device and returns its page count, which is returned. The file is written
// whole or not at all: an existing file stays as it was when painting or writing fails. Throws
// std::runtime_error with a German message naming the file, and what drucken throws. Needs a
// QGuiApplication.
int BerichtAlsPdf(const std::filesystem::path& datei, QPageLayout::Orientation ausrichtung, const QString& titel,
    const std::function<int(QPagedPaintDevice&)>& drucken);

// Sets up a paged device for a report: A4 in the orientation, no margins (the reports keep
// their own), so that the painting starts at the paper's corner on every device.
void BerichtSeiteEinrichten(QPagedPaintDevice& geraet, QPageLayout::Orientation ausrichtung);

} // namespace riq
