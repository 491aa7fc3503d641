#pragma once

#include "ProgramFolder.h"

#include <QDialog>

#include <filesystem>
#include <functional>

class QLabel;
class QPushButton;
class QUrl;

namespace riq {

// The "Info über ..." dialog of the help menu, built in code: product, copyright, version,
// company and comment of the program file's version strings, a rule, the e-mail and web links
// and the caller's extra text ("Professional Edition 193"), closed with "OK".
class TVersionDialogForm : public QDialog {
    Q_OBJECT
public:
    // Opens a link; false when the system could not.
    using TOeffner = std::function<bool(const QUrl&)>;
    // Shows an error text to the operator.
    using TFehlerAnzeige = std::function<void(const QString&)>;

    // Built-in texts for version strings the program file lacks.
    static inline const QString StandardCopyright = "© RIQ-Entwicklerteam";
    static inline const QString StandardFirma = "RIQ Schießstand-Software";
    static inline const QString StandardEmail = "info@riq.example";
    static inline const QString StandardWeb = "www.riq.example";

    // Reads the strings of programmDatei (missing ones fall back or are left out) and lays the
    // dialog out; an empty zusatzText adds no last line.
    explicit TVersionDialogForm(const QString& zusatzText, QWidget* parent = nullptr,
        const std::filesystem::path& programmDatei = executablePath());
    ~TVersionDialogForm() override;

    // For tests: how links are opened (default QDesktopServices) and errors shown (default a
    // critical message box).
    void SetOeffner(TOeffner oeffner) { m_oeffner = std::move(oeffner); }
    void SetFehlerAnzeige(TFehlerAnzeige anzeige) { m_fehler = std::move(anzeige); }

    // The text lines from top to bottom (links and extra text included, the button not).
    QStringList Zeilen() const;
    // What a click on the e-mail or web label does: open "mailto:" + address or the web text;
    // on failure an error box, and the dialog stays open.
    void EmailOeffnen();
    void WebOeffnen();

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    std::vector<QLabel*> m_zeilen; // owned by the dialog
    QLabel* m_email = nullptr;
    QLabel* m_web = nullptr;
    QString m_adresse;
    TOeffner m_oeffner;
    TFehlerAnzeige m_fehler;
};

} // namespace riq
