#pragma once

#include <QObject>

#include <memory>

namespace riq {

class IHauptfenster;
class IObserver;
class TDatenquelleSeite;
class TModulListe;

// The driver's page "Datenquelle" in the main window: input source, program mode and the
// sheet's settings with the modules that evaluate it. It follows the sheet and the scanner,
// restores the sheet of the stored settings at the first activation and keeps the input
// source at exit.
class TDatenquelleEinbau : public QObject {
    Q_OBJECT
public:
    TDatenquelleEinbau(IHauptfenster& fenster, TModulListe& module);
    ~TDatenquelleEinbau() override;

    TDatenquelleSeite& Seite() { return *m_Seite; }

    // At the first activation, the program mode set: the input source kept at exit, then the
    // sheet of the stored settings through the module of the stored type (an air pistol card
    // when those cannot be used). Throws when no module takes the sheet.
    void EinstellungenLaden(int quellenIndex);

private:
    IHauptfenster& m_Fenster;
    TModulListe& m_Module;
    TDatenquelleSeite* m_Seite = nullptr;
    std::shared_ptr<IObserver> m_ScannerBeobachter;
};

} // namespace riq
