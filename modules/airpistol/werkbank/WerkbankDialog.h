#pragma once

#include "werkbank_exports.h"

#include <QDialog>

#include <span>
#include <string>

class QGraphicsPixmapItem;
class QLabel;
class QListWidget;

namespace riq::lp {

class ZoomAnsicht;

// The developer window: the steps of an evaluation on the left, the picture of the selected
// step on the right (scrollable; the mouse wheel zooms by 1.1), the result text below, and the
// buttons "OK" and "Abbrechen". The steps must outlive the dialog; pictures are converted when
// a step is selected.
class WerkbankDialog : public QDialog {
public:
    WerkbankDialog(const std::string& titel, std::span<const RiqWerkbankSchritt> schritte, const std::string& ergebnis,
        QWidget* parent = nullptr);

private:
    void zeigeSchritt(int index);
    void zeigePosition(QPointF scenePos);

    std::span<const RiqWerkbankSchritt> m_schritte;
    QListWidget* m_schritteListe = nullptr;
    ZoomAnsicht* m_ansicht = nullptr;
    QGraphicsPixmapItem* m_bild = nullptr;
    QLabel* m_position = nullptr;
    int m_aktuell = -1;
};

// True when the process runs a QApplication on the calling thread.
bool werkbankFensterMoeglich();

} // namespace riq::lp
