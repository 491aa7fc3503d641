#pragma once

#include <QImage>
#include <QWidget>

#include <filesystem>

class QLabel;
class QScrollArea;
class QSlider;
class QToolButton;

namespace riq {

// The processed-image window: a picture file of the last evaluation (the scan, or one card cut
// out by the air-rifle module) shown slightly transparent above the main window, with a zoom
// bar, a quarter-turn button and a magnifier.
class TBildanzeigeForm : public QWidget {
    Q_OBJECT
public:
    // How the picture fills the view: scaled by the zoom bar, fitted keeping its proportions, or
    // stretched over the whole view.
    enum class TSkalierung { Zoom, Einpassen, Strecken };

    static constexpr int ZoomTeiler = 900; // zoom bar position / 900 = scale
    static constexpr int ZoomNachLaden = 150;

    explicit TBildanzeigeForm(QWidget* parent = nullptr);
    ~TBildanzeigeForm() override;

    // Loads a BMP or JPEG file and shows it at zoom position 150, turned once by 90° when the
    // sheet has more than one target. Returns false for a missing or unreadable file and then
    // keeps the picture it showed.
    bool BildLaden(const std::filesystem::path& datei);
    // The picture of target button `tag`: "lgscheibe_" + (tag - 1) + ".bmp" of the program
    // folder (for a negative tag "work.bmp"), fitted for tag <= 0 and stretched for tag > 0.
    // False, keeping what is shown, when that file does not exist or cannot be read.
    bool ZielBildZeigen(int tag, const std::filesystem::path& programmOrdner);
    // The number of targets of the sheet whose pictures are shown next.
    void SetAnzahlScheiben(int anzahl);
    int AnzahlScheiben() const { return m_anzahlScheiben; }

    void SetSkalierung(TSkalierung art);
    TSkalierung Skalierung() const { return m_skalierung; }
    // The zoom bar: position / 900 is the scale; moving it switches to zoom scaling.
    void SetZoomPosition(int position);
    int ZoomPosition() const;
    // The scale the picture is shown at now (for fit and stretch the horizontal one).
    double Massstab() const;
    // Turns the picture by 90° clockwise ("um 90 ° drehen").
    void Drehen();

    const QImage& Bild() const { return m_bild; }
    const std::filesystem::path& Datei() const { return m_datei; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Darstellen();

    QImage m_bild;
    std::filesystem::path m_datei;
    int m_anzahlScheiben = 1;
    TSkalierung m_skalierung = TSkalierung::Zoom;
    QScrollArea* m_scroll = nullptr;
    QLabel* m_anzeige = nullptr;
    QSlider* m_zoom = nullptr;
    QToolButton* m_lupe = nullptr;
    int m_zoomVorLupe = ZoomNachLaden;
};

} // namespace riq
