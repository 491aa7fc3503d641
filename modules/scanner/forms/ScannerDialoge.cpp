/*
 * Connects the exported entry points to the Qt dialogs and opens no window unless the caller runs
 * on the QApplication's thread; otherwise it logs why and returns false.
 */
#include "ScannerDialoge.h"

#include "AppLog.h"
#include "BildUebergabe.h"
#include "Logger.h"
#include "TAuswertungForm.h"
#include "TSetupForm.h"

#include <QApplication>
#include <QThread>

namespace riq::scanner {

namespace {

bool fensterOderProtokoll(const char* wer)
{
    if (dialogeMoeglich())
        return true;
    const std::string meldung = std::string(wer) + ": kein Fenster möglich (keine QApplication in diesem Thread)";
    doLog(meldung);
    Logamsg(meldung);
    return false;
}

} // namespace

bool dialogeMoeglich()
{
    // qobject_cast yields null when the instance is only a QCoreApplication or QGuiApplication,
    // neither of which can host widgets.
    const auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    return app != nullptr && QThread::currentThread() == app->thread();
}

namespace {

bool fehlerGemeldet = false;

} // namespace

bool scannImageAusfuehren(double breiteCm, double hoeheCm, RiqImage* image)
{
    // Reset first, so a call that returns early for lack of a window reports no shown error.
    fehlerGemeldet = false;
    if (!fensterOderProtokoll("ScannImage"))
        return false;
    TAuswertungForm form(QApplication::activeWindow());
    form.Einlesen(breiteCm, hoeheCm);
    // Read from the form before it is destroyed at the end of this function.
    fehlerGemeldet = form.fehlerGemeldet();
    return bildUebergeben(form.bild(), image);
}

bool letzterScanFehlerGemeldet()
{
    return fehlerGemeldet;
}

bool setupAusfuehren()
{
    if (!fensterOderProtokoll("setup"))
        return false;
    TSetupForm form(QApplication::activeWindow());
    return form.exec() == QDialog::Accepted;
}

} // namespace riq::scanner
