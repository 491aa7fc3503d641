#pragma once

#include <QString>

#include <filesystem>
#include <string>

namespace riq {

// What a run of "neue Scheibe" for a remote command came to.
struct TFernLauf {
    // Whether a picture was taken up for evaluation (read or scanned): the command's file
    // goes then, also when the evaluation failed, so its sender never sees it twice.
    bool bildGenommen = false;
    // Empty when the picture was evaluated; else why the run was not carried out or what
    // failed, in the operator's language.
    std::string fehler;
};

// What remote control needs of the main window to carry out a command; all of it runs on the
// user-interface thread.
class IFernsteuerbar {
public:
    virtual ~IFernsteuerbar() = default;

    // The notice window: "automatische Datenübernahme gestartet" with text as second line,
    // shown while a command runs; HinweisVerbergen when it is done.
    virtual void HinweisZeigen(const QString& text) = 0;
    virtual void HinweisVerbergen() = 0;
    // A refused command: the reason stays in the notice window until the operator closes it
    // or the next command comes.
    virtual void AbweisungZeigen(const QString& meldung) = 0;
    // A command whose evaluation failed: the error stays in the notice window as a refusal
    // does.
    virtual void FehlerZeigen(const QString& meldung) = 0;
    // Whether a command may run now. Not while the operator's own evaluation runs or a
    // dialog waits for an answer: both let events run, and a command carried out inside them
    // would start an evaluation inside another or change the sheet under a dialog.
    virtual bool Bereit() const = 0;
    // Lets pending window events run.
    virtual void Zwischendurch() = 0;
    // The evaluation action "neue Scheibe" with the current settings, for a remote command:
    // it opens no dialog and returns its errors instead of showing them.
    virtual TFernLauf NeueScheibe() = 0;
    // Why a scan (code 20) cannot run now, in the operator's language; empty when it can. A
    // picture file as input source would have "neue Scheibe" ask for a file on the
    // operator's screen, which nobody at the sender sees.
    virtual std::string ScanHindernis() const = 0;
    // The input source choice "Scheibenauswertung" (index 0 is "Bilddatei").
    virtual int Eingabequelle() const = 0;
    virtual void SetEingabequelle(int index) = 0;
    // The picture taken instead of asking while it exists (empty: none).
    virtual void SetVorgabedatei(const QString& datei) = 0;
    // The only folder whose files a remote command may name (they are deleted afterwards).
    virtual std::filesystem::path Importordner() const = 0;
};

} // namespace riq
