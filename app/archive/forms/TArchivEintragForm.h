#pragma once

#include <QDate>
#include <QDialog>

#include <functional>

class QLineEdit;
class QPushButton;

namespace riq {

// The archive entry dialog "Archiveintrag": the remark and the date of a card that goes into
// the archive. Made once and reused, so it keeps the last entered values.
class TArchivEintragForm : public QDialog {
    Q_OBJECT
public:
    // The date field starts with today's date.
    explicit TArchivEintragForm(QWidget* parent = nullptr);
    ~TArchivEintragForm() override;

    QString Bemerkung() const;
    void SetBemerkung(const QString& text);
    // The date field converted to a date; an invalid QDate when the text is no date.
    QDate Datum() const;
    // Writes the date as "dd.MM.yyyy" (whatever the process locale) and colours the field
    // yellow when it is not today, light green when it is.
    void SetDatum(const QDate& datum);

    // Where "OK" reports a text that is no valid date (the dialog then stays open). Without
    // one, the text lands in FehlerText only.
    void SetFehlerMelder(std::function<void(const QString&)> melder) { m_FehlerMelder = std::move(melder); }
    QString FehlerText() const { return m_FehlerText; }

    // "OK": normalises the date text and closes with Accepted; a text that is no date reports
    // "'<text>' ist kein gültiges Datum" and leaves the dialog open.
    void Button1Click();

    // The date text a QDate shows as, and back (invalid QDate for no date).
    static QString DatumsText(const QDate& datum);
    static QDate DatumAusText(const QString& text);

    QLineEdit* BemerkungLabeledEdit = nullptr;
    QLineEdit* DatumLabeledEdit = nullptr;
    QPushButton* Button1 = nullptr; // "OK"
    QPushButton* Button2 = nullptr; // "Abbruch"

protected:
    // Every showing starts in the remark, its text selected: typing replaces the offered
    // remark, Enter keeps it.
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* objekt, QEvent* event) override;

private:
    void Faerben();

    // Set while the remark is offered as it was: the selection is renewed whenever the field
    // gets the focus, until the operator types or clicks into it.
    bool m_BemerkungAnbieten = false;

    std::function<void(const QString&)> m_FehlerMelder;
    QString m_FehlerText;
};

} // namespace riq
