#pragma once

#include <QDialog>

#include <filesystem>
#include <memory>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace riq {

class TQtFensterDienste;
class TScheibe;

// The window "Archiv": one archived card drawn fitted into its picture, its summary, the
// switch between the whole card and the rings that hold shots ("Ausschnitt &maximieren" /
// "Komplettansicht"), and "&Original zeigen" for the scan the card came from when there is one.
// The window keeps a copy of the card it shows.
class TArchivForm : public QDialog {
    Q_OBJECT
public:
    explicit TArchivForm(TQtFensterDienste& dienste, QWidget* parent = nullptr);
    ~TArchivForm() override;

    // Takes a copy of the card with its shots, the whole card shown; redraws.
    void Zeigen(const TScheibe& karte);
    const TScheibe& Scheibe() const { return *m_Scheibe; }
    // The ring mode of the summary (tenths 0, whole rings 1).
    void SetRingauswertung(int modus) { m_Ringauswertung = modus; }
    // The original scan of the shown card, when its file exists.
    const std::optional<std::filesystem::path>& OriginalBild() const { return m_Original; }

    // "Ausschnitt &maximieren" / "Komplettansicht".
    void Button1Click();
    // "&Original zeigen": the window "Original" with the scan at full size.
    void Button2Click();

    QLabel* Image1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Neuzeichnen();

    TQtFensterDienste& m_Dienste;
    std::unique_ptr<TScheibe> m_Scheibe;
    std::optional<std::filesystem::path> m_Original;
    int m_Ringauswertung = 0;
};

// The window "Original": a scanned picture at scale 1.0 in a scrolling view.
class TOriginalForm : public QDialog {
    Q_OBJECT
public:
    explicit TOriginalForm(QWidget* parent = nullptr);
    // Loads the picture; false (and nothing shown) when it cannot be read.
    bool Laden(const std::filesystem::path& datei);
    QLabel* Image1 = nullptr;
};

} // namespace riq
