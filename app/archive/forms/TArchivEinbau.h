#pragma once

#include <QObject>

#include <cstdint>
#include <memory>

namespace riq {

class IHauptfenster;
class TArchivEintragForm;
class TArchivForm;
class TArchivScheibe;
class TArchivSeite;
class TSchuetzenEinbau;

// The archive in the main window: the page "Archi&v", the card window "Archiv" a double click
// opens, the statistics of the selected cards, the entry dialog archiving asks with, and the
// menu "Datei" → "Scheiben".
class TArchivEinbau : public QObject {
    Q_OBJECT
public:
    // schuetzen: the dialog the page's "Schüt&ze" borrows to pick the shooter of a search.
    TArchivEinbau(IHauptfenster& fenster, TSchuetzenEinbau& schuetzen);
    ~TArchivEinbau() override;

    TArchivSeite& Seite() { return *m_Seite; }
    TArchivForm& Form() { return *m_Form; }
    TArchivScheibe& Scheibe() { return *m_Scheibe; }
    TArchivEintragForm& EintragForm() { return *m_EintragForm; }

    // A double click on an archived card: it is loaded and shown on the evaluation page and in
    // the window "Archiv", and its shooter becomes the current shooter (none when he is gone).
    void KarteOeffnen(std::int32_t oid);
    // "S&tatistik": the window "Statistik" with the selected cards.
    void StatistikZeigen();
    // "Alle löschen" and "Datenbank reparieren" of the cards, each after its question.
    void AlleLoeschen();
    void Reparieren();

private:
    void SchuetzeFuerSuche();

    IHauptfenster& m_Fenster;
    TSchuetzenEinbau& m_Schuetzen;
    std::unique_ptr<TArchivScheibe> m_Scheibe;
    std::unique_ptr<TArchivEintragForm> m_EintragForm;
    TArchivSeite* m_Seite = nullptr;
    TArchivForm* m_Form = nullptr;
};

} // namespace riq
