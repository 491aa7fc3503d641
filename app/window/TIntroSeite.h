#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace riq {

class TQtFensterDienste;

// The intro page: the title, the start picture, the version and copyright lines and the
// buttons to the other pages. The pages of work to come have their buttons, disabled.
class TIntroSeite : public QWidget {
    Q_OBJECT
public:
    explicit TIntroSeite(QWidget* parent = nullptr);
    ~TIntroSeite() override;

    // The built-in picture, then the one stored in "Einstellungen.ini" ([StartUp] "Image") if
    // there is one. Throws "Startbild kann nicht geladen werden: " + file when the stored
    // picture does not load; the built-in one stays.
    void StartbildLaden();
    // Menu "Start-Logo": the operator picks a picture (stored and shown), or, cancelling,
    // may reset the stored one. Throws the load error of a picture that does not load, and
    // the errors of writing the settings; nothing is stored then.
    void StartLogoWaehlen(TQtFensterDienste& dienste);
    // The version and copyright lines, read from the running program's version strings.
    void VersionZeigen();

    QLabel* IntroImage = nullptr;
    QLabel* VersionLabel = nullptr;
    QLabel* CopyrightLabel = nullptr;
    // Puts the current shooter's box at the top of the button column.
    void SetSchuetzenAnzeige(QWidget* anzeige);
    // "Serienerfassung": usable in pass mode only.
    QPushButton* SerieButton = nullptr;
    QPushButton* WettkampfButton = nullptr; // "Wett&kampf", usable in competition mode

signals:
    // "Datenquelle" and "Aus&wertung" were pressed.
    void datenquelleGewaehlt();
    void auswertungGewaehlt();
    // "Serienerfassung" and "Archi&v" were pressed.
    void serieGewaehlt();
    void archivGewaehlt();
    // "Wett&kampf" was pressed.
    void wettkampfGewaehlt();

private:
    void BildZeigen(const QPixmap& bild);

    QVBoxLayout* m_Rechts = nullptr;
};

} // namespace riq
