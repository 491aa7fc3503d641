#pragma once

#include <QWidget>

#include <memory>

class QPlainTextEdit;

namespace riq {

class IObserver;
class ISubject;
class TZielStreifen;

// The debug observer window (switch "DBG"): a memo that logs every notification of the sheet
// and of every shown target, so a developer can follow who tells whom what.
class TObserverForm : public QWidget {
    Q_OBJECT
public:
    // Target notifications leave at most this many older memo lines before adding their own.
    static constexpr int MaxZeilen = 10;

    // The sheet names the current module in every entry (may be null: no module lines).
    explicit TObserverForm(const TZielStreifen* streifen = nullptr, QWidget* parent = nullptr);
    ~TObserverForm() override;

    void SetStreifen(const TZielStreifen* streifen) { m_streifen = streifen; }
    // The observer to attach to the sheet and the shown targets; it lives as long as this
    // window and drops out of every subject when the window goes.
    std::shared_ptr<IObserver> Beobachter() const { return m_beobachter; }

    // A notification: "current module:" and "scheiben:" of the sheet's module, and for a
    // target the numbered "Schusszahl:" and "Bemerkung:" lines.
    void Gemeldet(ISubject& subject);
    // A notification of a series with its targets per series.
    void SerieGemeldet(int scheibenProSerie);
    // Adds one line ("currentscheibe:LP", "serie:0/1").
    void Protokoll(const QString& zeile);
    QStringList Zeilen() const;

private:
    const TZielStreifen* m_streifen;
    QPlainTextEdit* m_memo = nullptr;
    int m_anzahl = 0;
    std::shared_ptr<IObserver> m_beobachter;
};

} // namespace riq
