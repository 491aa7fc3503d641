#pragma once

#include <QObject>

#include <initializer_list>
#include <vector>

class QAction;
class QMimeData;

namespace riq {

class IHauptfenster;
class TSchuetze;
class TSchuetzeForm;
class TSchuetzenAnzeige;

// The shooters in the main window: the dialog "Schützendaten" that picks the current shooter
// (from the shooter boxes of the pages, the evaluation page's "Schüt&ze" or a drag from its
// list), the boxes that show him, and the menu "Datei" → "Schützen" with the CSV commands and
// the maintenance of the register.
class TSchuetzenEinbau : public QObject {
    Q_OBJECT
public:
    // anzeigen: the pages' boxes that show the current shooter and open the dialog.
    TSchuetzenEinbau(IHauptfenster& fenster, std::initializer_list<TSchuetzenAnzeige*> anzeigen);
    ~TSchuetzenEinbau() override;

    TSchuetzeForm& Form() { return *m_Form; }
    QAction* CSVImportAct = nullptr; // "Datei" → "Schützen" → "CSV-Import"
    QAction* CSVExportAct = nullptr;

    // "Schüt&ze": the dialog, not modal, picking the current shooter.
    void DialogZeigen();
    // The dialog's choice: the shooter becomes the current one (a copy), the dialog hides.
    void Gewaehlt(TSchuetze* schuetze);
    // Whether data dragged from quelle are a shooter from the dialog's list.
    bool AusDerListe(const QObject* quelle, const QMimeData& daten) const;
    // Whether the CSV commands work (an export plug-in "CSV-Exports" was loaded).
    void SetCSVAktiv(bool aktiv);
    // "Alle löschen" and "Datenbank reparieren", each after its question.
    void AlleLoeschen();
    void Reparieren();

private:
    void Zeigen();

    IHauptfenster& m_Fenster;
    TSchuetzeForm* m_Form = nullptr;
    std::vector<TSchuetzenAnzeige*> m_Anzeigen;
};

} // namespace riq
