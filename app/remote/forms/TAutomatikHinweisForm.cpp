/*
 * Builds the notice window: a bold title enlarged by 1.3, a wrapping, selectable text, and a close
 * button that only hides the window. Zeigen, FehlerZeigen and AbweisungZeigen each set the title
 * and text, show or hide the button, and then call Aufdecken. Aufdecken sizes the window to its
 * content and places it only when it is not yet visible.
 */
#include "TAutomatikHinweisForm.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace riq {

TAutomatikHinweisForm::TAutomatikHinweisForm(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName("AutomatikHinweisForm");
    setWindowTitle("RIQ Automatik");
    TitelLabel = new QLabel("automatische Datenübernahme gestartet", this);
    QFont gross = TitelLabel->font();
    gross.setBold(true);
    gross.setPointSizeF(gross.pointSizeF() * 1.3);
    TitelLabel->setFont(gross);
    TextLabel = new QLabel(this);
    TextLabel->setObjectName("TextLabel");
    TextLabel->setWordWrap(true);
    TextLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    SchliessenButton = new QPushButton("Schließen", this);
    connect(SchliessenButton, &QPushButton::clicked, this, &QWidget::hide);

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(SchliessenButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TitelLabel);
    layout->addWidget(TextLabel, 1);
    layout->addLayout(knoepfe);
    setMinimumWidth(480);
}

void TAutomatikHinweisForm::Aufdecken()
{
    adjustSize();
    // In the middle of the screen, above the card the evaluation is about to show.
    if (!isVisible())
        if (const QScreen* bildschirm = QGuiApplication::primaryScreen()) {
            const QRect flaeche = bildschirm->availableGeometry();
            // Centred horizontally, with its middle a quarter of the way down the available area.
            // Example: an area of 1920x1040 at top 0 and a window of 480x200 give x = 960 - 240 =
            // 720 and y = 0 + 260 - 100 = 160.
            move(flaeche.center().x() - width() / 2, flaeche.top() + flaeche.height() / 4 - height() / 2);
        }
    show();
    raise();
}

void TAutomatikHinweisForm::Zeigen(const QString& text)
{
    TitelLabel->setText("automatische Datenübernahme gestartet");
    TextLabel->setText(text);
    // A running command's text has no close button; only a refusal or a failure offers one.
    SchliessenButton->hide();
    Aufdecken();
}

void TAutomatikHinweisForm::FehlerZeigen(const QString& meldung)
{
    TitelLabel->setText("Fernbefehl fehlgeschlagen");
    TextLabel->setText(meldung);
    SchliessenButton->show();
    Aufdecken();
}

void TAutomatikHinweisForm::AbweisungZeigen(const QString& meldung)
{
    TitelLabel->setText("Fernbefehl abgewiesen");
    QString grund = meldung;
    // A leading "Fernbefehl abgewiesen: " is cut off so the title does not appear twice; the extra
    // 2 covers the colon and the blank. For example, "Fernbefehl abgewiesen: RIQ ist beschäftigt"
    // leaves "RIQ ist beschäftigt".
    if (grund.startsWith(TitelLabel->text() + ": "))
        grund.remove(0, TitelLabel->text().size() + 2);
    TextLabel->setText(grund);
    SchliessenButton->show();
    Aufdecken();
}

} // namespace riq
