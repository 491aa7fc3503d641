#pragma once

#include <QImage>
#include <QWidget>

namespace riq {

// The drawn target: holds the picture the target draws itself on and reports where the mouse
// moves or is pressed, in picture pixels. The picture is the one a TScheibe remembers as its
// Bild, so it lives exactly as long as this widget.
class TScheibenBild : public QWidget {
    Q_OBJECT
public:
    explicit TScheibenBild(QWidget* parent = nullptr);

    // The picture; resize it with SetBildGroesse before drawing on it.
    QImage& Bild() { return m_bild; }
    const QImage& Bild() const { return m_bild; }
    // A fresh square picture of the side (at least 1 pixel); the widget takes its size.
    void SetBildGroesse(int seite);
    // An empty picture (nothing shown).
    void Leeren();

    QSize sizeHint() const override;

    // The shot cursor of the shot mode, drawn over the picture (never into it) centred on
    // mitte: a circle of the diameter filled light grey and four black lines from it to 50
    // pixels out, inverting what lies under them. Nothing is drawn while the circle would
    // reach past the left or top edge.
    void SetSchussCursor(QPoint mitte, int durchmesser);
    void SchussCursorVerbergen();
    bool SchussCursorSichtbar() const { return m_cursorSichtbar; }
    QPoint SchussCursorMitte() const { return m_cursorMitte; }
    int SchussCursorDurchmesser() const { return m_cursorDurchmesser; }

signals:
    void mausBewegt(QPoint pixel);
    void mausGedrueckt(QPoint pixel, Qt::MouseButton knopf);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QRect CursorRechteck() const;

    QImage m_bild;
    bool m_cursorSichtbar = false;
    QPoint m_cursorMitte;
    int m_cursorDurchmesser = 0;
};

} // namespace riq
