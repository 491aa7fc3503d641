#pragma once

#include "IFensterDienste.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QDialog;

namespace riq {

class TArchivEintragForm;

// The dialogs of the main window: the RM III hint, message boxes, Yes/No questions, file
// dialogs and the archive entry dialog. Every one goes through a virtual function, so a test
// answers them in advance from a subclass and no offscreen test ever blocks on a modal box.
class TQtFensterDienste : public IFensterDienste {
public:
    // Dialogs are centred on eltern (may be null; may be set later).
    explicit TQtFensterDienste(QWidget* eltern = nullptr);
    ~TQtFensterDienste() override;
    void SetEltern(QWidget* eltern) { m_Eltern = eltern; }
    QWidget* Eltern() const { return m_Eltern; }

    // ---- IFensterDienste ----

    // The RM III hint ("RMIII-Hilfe" with "diesen Dialog nicht mehr anzeigen"); true on OK.
    bool RMIIIHilfeZeigen(bool& nichtMehrAnzeigen) override;
    // An information box; returns when the operator has closed it.
    void Meldung(std::string_view text) override;
    // These go to the window's own dialogs below (Fehler, Frage, DateiOeffnen, and the
    // archive entry dialog set with SetArchivEintragForm), so a test answers them there.
    void FehlerMeldung(std::string_view text) override;
    bool JaNeinFrage(std::string_view text) override;
    // Warnfrage titled "Nachfrage".
    bool Nachfrage(std::string_view text) override;
    // FrageVorgabeNein.
    bool VerwerfenBestaetigen(std::string_view frage) override;
    std::string DateiWaehlen(std::string_view titel, std::string_view ordner, std::string_view filter) override;
    // False without an archive entry dialog.
    bool ArchivEintragErfragen(std::string& bemerkung, Zeitpunkt& datum) override;
    void SetArchivEintragForm(TArchivEintragForm* form) { m_ArchivEintragForm = form; }

    // ---- the window's own dialogs ----

    // An information box with the text.
    virtual void Hinweis(const QString& text);
    // An error box (the program's standard handling of a failed operation).
    virtual void Fehler(const QString& text);
    // A Yes/No question; true for Yes. titel empty: the application's name.
    virtual bool Frage(const QString& text, const QString& titel = {});
    // A Yes/No question whose default button (Enter, Escape) is No: before something is
    // lost. True for Yes.
    virtual bool FrageVorgabeNein(const QString& text, const QString& titel = {});
    // A warning-styled Yes/No question kept on top of every window (the pass questions).
    virtual bool Warnfrage(const QString& text, const QString& titel);
    // A one-line text input (titel, prompt, pre-set text); nothing when cancelled.
    virtual std::optional<QString> Eingabe(const QString& titel, const QString& prompt, const QString& vorgabe);
    // An open-file dialog; empty when cancelled.
    virtual QString DateiOeffnen(const QString& titel, const QString& ordner, const QString& filter);
    // A save-file dialog proposing vorschlag; empty when cancelled.
    virtual QString DateiSpeichern(const QString& titel, const QString& vorschlag, const QString& filter);
    // Runs a dialog of the window modally; true when it was closed with OK.
    virtual bool DialogAusfuehren(QDialog& dialog);
    // Runs the archive entry dialog modally; true when it was closed with OK.
    virtual bool ArchivEintragAbfragen(TArchivEintragForm& form);

private:
    QPointer<QWidget> m_Eltern;
    TArchivEintragForm* m_ArchivEintragForm = nullptr;
};

} // namespace riq
