#pragma once

#include "TSubject.h"
#include "TZielStreifen.h"

#include <QFrame>

#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;

namespace riq {

// The sheet settings on the "Datenquelle" page: "Schüße pro Scheibe", "Scheibentyp",
// "Scheiben pro scan" (or the label "Einzelscheibe"), "Ringauswertung" and "Treffer
// nachmessen". The frame is a subject with an editing flag: its controls are enabled only
// while editing, and its observers hear when editing starts or stops.
class TScheibenSetupFrame : public QFrame {
    Q_OBJECT
public:
    explicit TScheibenSetupFrame(QWidget* parent = nullptr);
    ~TScheibenSetupFrame() override;

    TSubject& Beobachter() { return m_Beobachter; }

    bool Bearbeiten() const { return m_Bearbeiten; }
    // Enables or disables the controls and tells the observers.
    void SetBearbeiten(bool bearbeiten);
    // Remembers the settings (before editing starts) and brings them back (on "A&bbruch").
    void Merken();
    void Wiederherstellen();

    // What the operator entered, for TZielStreifen::EinstellungenUebernehmen.
    TZielStreifen::TEingaben Eingaben() const;
    // Fills "Scheibentyp" with the module names.
    void SetTypen(const std::vector<std::string>& namen);
    // Shows the sheet's settings: type by code (1, 2, 5; no selection for another code), ring
    // mode (0 tenths → "zehntel Ringe", 1 → "ganze Ringe"), shots per card.
    void ZeigeEinstellungen(int typ, int ringAuswertung, int schussProScheibe);
    // Shows "Scheiben pro scan" for a sheet of several cards, else the label "Einzelscheibe".
    void SetMehrereScheiben(bool mehrere);
    // Refills "Scheiben pro scan" by the scanner's symmetric flag. The previous index stays
    // when the new list has it; otherwise the last entry is chosen and the result is true (a
    // new sheet setting is needed). Without a previous choice nothing is chosen.
    bool LayoutsFuellen(bool symmetrisch);
    void SetLayoutIndex(int index);
    // Where "Scheiben pro scan" starts when the air-rifle type is chosen while nothing is
    // chosen there yet: the layout the air-rifle module was last saved with (-1 or none: the
    // first entry). An empty choice would store no layout at all.
    void SetLayoutVorschlag(std::function<int()> vorschlag) { m_LayoutVorschlag = std::move(vorschlag); }
    // Whether the chosen type needs a layout ("Luftgewehr") and none is chosen.
    bool LayoutFehlt() const;

    QSpinBox* SSCEdit = nullptr; // "Schüße pro Scheibe"
    QComboBox* ScheibenTypComboBox = nullptr;
    QComboBox* LGScheibenComboBox = nullptr; // "Scheiben pro scan"
    QLabel* EinzelscheibeLabel = nullptr;
    QComboBox* RingauswertungComboBox = nullptr;
    // Whether every evaluation takes the re-measured values of its hits (TrefferNachmessen.h).
    QCheckBox* NachmessenCheckBox = nullptr;

private:
    void TypGewaehlt();

    std::function<int()> m_LayoutVorschlag;
    TSubject m_Beobachter;
    bool m_Bearbeiten = false;
    bool m_MehrereScheiben = false;
    struct Gemerkt {
        int schuss = 0;
        int typ = -1;
        int layout = -1;
        int ring = -1;
        bool nachmessen = false;
    } m_Gemerkt;
};

} // namespace riq
