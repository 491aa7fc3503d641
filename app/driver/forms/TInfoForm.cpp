#include "TInfoForm.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace riq {

namespace {

// How often a text told again is shown again.
constexpr qint64 MindestAbstandMs = 40;

} // namespace

TInfoForm::TInfoForm(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
{
    setObjectName("InfoForm");
    setWindowTitle("Treffersuche ...");
    Label1 = new QLabel("Status", this);
    Label1->setObjectName("Label1");
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setRange(0, 20);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->addWidget(Label1);
    layout->addWidget(ProgressBar1);
    // The design's client area; a longer step text still fits on one line.
    setMinimumSize(305, 65);
    resize(305, 65);
}

TInfoForm::~TInfoForm()
{
    if (m_Laeuft)
        qApp->removeEventFilter(this);
}

void TInfoForm::info(const QString& text)
{
    Label1->setText(text);
    if (!isVisible()) {
        if (QWidget* fenster = parentWidget() ? parentWidget()->window() : nullptr)
            move(fenster->geometry().center() - QPoint(width() / 2, height() / 2));
        show();
    }
    raise();
    NachrichtenLaufenLassen();
}

void TInfoForm::AuswertungBeginnt()
{
    if (!m_Laeuft) {
        m_Laeuft = true;
        qApp->installEventFilter(this);
    }
    ProgressBar1->setRange(0, 20);
    ProgressBar1->setValue(0);
    info("Status");
}

void TInfoForm::Schritt(std::string_view text, int position, int anzahl)
{
    const QString neu = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    bool balken = false;
    if (position >= 0) {
        if (anzahl > 0 && ProgressBar1->maximum() != anzahl)
            ProgressBar1->setMaximum(anzahl);
        balken = ProgressBar1->value() != position;
        ProgressBar1->setValue(position);
    }
    const bool anders = neu != Label1->text();
    Label1->setText(neu);
    emit schrittGezeigt(neu, ProgressBar1->value(), ProgressBar1->maximum());
    // A new step or card is always shown at once (a step can last seconds); the same text
    // repeated only now and then.
    if (balken || anders || !m_Zuletzt.isValid() || m_Zuletzt.elapsed() >= MindestAbstandMs)
        info(neu);
}

void TInfoForm::AuswertungEndet()
{
    if (m_Laeuft) {
        m_Laeuft = false;
        qApp->removeEventFilter(this);
    }
    hide();
}

void TInfoForm::NachrichtenLaufenLassen()
{
    m_Zuletzt.start();
    QApplication::processEvents();
}

bool TInfoForm::eventFilter(QObject* objekt, QEvent* event)
{
    if (m_Laeuft) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::Drop:
        case QEvent::Close:
            // Whatever the operator does now would reach a window in the middle of a run.
            event->ignore();
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(objekt, event);
}

} // namespace riq
