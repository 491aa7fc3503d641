#pragma once

#include <QPoint>
#include <Qt>

namespace riq {

class TAuswertungsSeite;

// What the mouse does over the drawn target. Exactly one mode is active on the evaluation
// page; it gets the pointer's movements and left clicks in picture pixels and decides the
// pointer shape over the picture.
class TPrgMode {
public:
    virtual ~TPrgMode() = default;
    virtual void MausBewegt(QPoint pixel) = 0;
    virtual void MausGedrueckt(QPoint pixel) = 0;
    virtual Qt::CursorShape Cursor() const = 0;
    // The page activates another mode: what this one drew over the picture goes.
    virtual void Verlassen() { }
};

// Hovering selects the nearest hit or shows the ring and the Teiler of the position; a click
// does nothing.
class TStdMode : public TPrgMode {
public:
    explicit TStdMode(TAuswertungsSeite& seite)
        : m_Seite(seite)
    {
    }
    void MausBewegt(QPoint pixel) override;
    void MausGedrueckt(QPoint) override { }
    Qt::CursorShape Cursor() const override { return Qt::ArrowCursor; }

private:
    TAuswertungsSeite& m_Seite;
};

} // namespace riq
