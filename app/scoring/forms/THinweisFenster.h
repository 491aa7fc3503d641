#pragma once

#include <QLabel>

namespace riq {

// The small hint window beside a selected shot: a frameless tool-tip style label that never
// takes the focus, so hovering on over the target goes on undisturbed.
class THinweisFenster : public QLabel {
    Q_OBJECT
public:
    explicit THinweisFenster(QWidget* parent = nullptr);

    // Shows the text in the screen rectangle (global coordinates) and raises the window.
    void Zeigen(const QString& text, const QRect& bereich);
};

} // namespace riq
