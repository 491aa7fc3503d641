#include "TObserverForm.h"

#include "IObserver.h"
#include "ScheibenCodes.h"
#include "TMultiScheibenModul.h"
#include "TScheibe.h"
#include "TZielStreifen.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace riq {

namespace {

class Adapter : public IObserver {
public:
    explicit Adapter(TObserverForm* form)
        : m_form(form)
    {
    }
    bool IsActive() override { return true; }
    void SubjectChanged(ISubject& subject) override
    {
        if (m_form)
            m_form->Gemeldet(subject);
    }

private:
    QPointer<TObserverForm> m_form;
};

QString KlassenName(const TScheibenTypModul& modul)
{
    return dynamic_cast<const TMultiScheibenModul*>(&modul) ? "TMultiScheibenModul" : "TScheibenTypModul";
}

} // namespace

TObserverForm::TObserverForm(const TZielStreifen* streifen, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_streifen(streifen)
    , m_beobachter(std::make_shared<Adapter>(this))
{
    setObjectName("ObserverForm");
    setWindowTitle("Observer");
    resize(420, 300);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName("Memo1");
    m_memo->setReadOnly(true);
    layout->addWidget(m_memo);
}

TObserverForm::~TObserverForm() = default;

void TObserverForm::Protokoll(const QString& zeile)
{
    m_memo->appendPlainText(zeile);
}

QStringList TObserverForm::Zeilen() const
{
    const QString text = m_memo->toPlainText();
    return text.isEmpty() ? QStringList() : text.split('\n');
}

void TObserverForm::Gemeldet(ISubject& subject)
{
    if (m_streifen && m_streifen->Modul()) {
        const TScheibenTypModul& modul = *m_streifen->Modul();
        Protokoll("current module:" + KlassenName(modul));
        Protokoll("scheiben:" + QString::number(modul.ScheibenProScan()));
    }
    const auto* scheibe = dynamic_cast<const TScheibe*>(&subject);
    if (!scheibe)
        return;
    ++m_anzahl;
    // Drop the oldest lines so a long session does not grow the memo without end.
    QStringList zeilen = Zeilen();
    if (zeilen.size() > MaxZeilen) {
        zeilen.erase(zeilen.begin(), zeilen.end() - MaxZeilen);
        m_memo->setPlainText(zeilen.join('\n'));
    }
    const QString n = QString::number(m_anzahl);
    const QString schuesse = QString::number(scheibe->Schuesse().Count());
    Protokoll(n + "  Schusszahl:" + schuesse + " " + "Treffer:" + schuesse);
    Protokoll(n + "  Bemerkung:" + QString::fromStdString(scheibe->Bemerkung())
        + " typ:" + QString::fromStdString(ScheibentypText(scheibe->Typ())));
}

void TObserverForm::SerieGemeldet(int scheibenProSerie)
{
    if (m_streifen && m_streifen->Modul()) {
        const TScheibenTypModul& modul = *m_streifen->Modul();
        Protokoll("current module:" + KlassenName(modul));
        Protokoll("scheiben:" + QString::number(modul.ScheibenProScan()));
    }
    Protokoll("Serie: scheiben:" + QString::number(scheibenProSerie));
}

} // namespace riq
