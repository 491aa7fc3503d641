#include "THinweisFenster.h"

namespace riq {

THinweisFenster::THinweisFenster(QWidget* parent)
    : QLabel(parent, Qt::ToolTip | Qt::FramelessWindowHint)
{
    setObjectName("HinweisFenster");
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setMargin(2);
    setStyleSheet("QLabel { background-color: #ffffe1; color: black; border: 1px solid #808080; }");
}

void THinweisFenster::Zeigen(const QString& text, const QRect& bereich)
{
    setText(text);
    // The rectangle is a minimum: a comment line must never be clipped by it.
    const QSize inhalt = sizeHint();
    setGeometry(QRect(bereich.topLeft(), bereich.size().expandedTo(inhalt)));
    show();
    raise();
}

} // namespace riq
