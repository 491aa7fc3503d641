#pragma once

#include "Bitmap32.h"

#include <QDialog>
#include <QImage>
#include <QRect>

#include <array>

class QFrame;
class QGraphicsPixmapItem;
class QGraphicsScene;
class QGraphicsView;
class QLabel;
class QPushButton;
class QSlider;

namespace riq::scanner {

class Gummiband;

// The test view of the setup dialog: the test scan with a frame the operator lays around the
// card (its size in millimetres at 300 dpi is the caption), four magnified edge previews for
// fine tuning with the arrow keys, and "Auswertungstest" through files.so.
class TTestViewForm : public QDialog {
public:
    explicit TTestViewForm(QWidget* parent = nullptr);
    ~TTestViewForm() override;

    // Shows a picture; the first one gets a frame 100 pixels inside its edges.
    void setBild(const Bitmap32& bild);
    const Bitmap32& bild() const { return m_bild; }

    // The frame in picture pixels; setting it updates caption and previews.
    QRect rahmen() const { return m_rahmen; }
    void setRahmen(const QRect& rahmen);
    // The selected edge: 0 none, 1 left, 2 right, 3 top, 4 bottom.
    int kante() const { return m_kante; }
    void kanteWaehlen(int kante);
    // Moves the selected edge by one pixel as the arrow key does; other keys are echoed.
    void tasteGedrueckt(int taste, const QString& text);

    // The frame size stored by "&OK = Scheibe ist korrekt erfasst ", in millimetres.
    double breiteMm() const { return m_breiteMm; }
    double hoeheMm() const { return m_hoeheMm; }
    // "Auswertungstest": evaluates the picture with files.so and shows the hit count.
    void Auswertungstest();

    QGraphicsView* ImgView321;
    QSlider* TrackBar1;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button4;
    std::array<QFrame*, 4> Panels {};
    std::array<QLabel*, 4> Vorschauen {}; // Image321 … Image324

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;
    void keyPressEvent(QKeyEvent* ereignis) override;

private:
    void rahmenGeaendert();
    void vorschauZeichnen(int kante);
    double mm(int pixel) const;

    Bitmap32 m_bild;
    QImage m_qbild;
    QGraphicsScene* m_szene = nullptr;
    QGraphicsPixmapItem* m_bildItem = nullptr;
    Gummiband* m_gummiband = nullptr;
    QRect m_rahmen;
    bool m_rahmenGesetzt = false;
    int m_kante = 0;
    double m_breiteMm = 0;
    double m_hoeheMm = 0;
};

} // namespace riq::scanner
