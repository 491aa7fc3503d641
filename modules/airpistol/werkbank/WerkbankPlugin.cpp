// files_werkbank.so: the developer window of files.so as a plug-in of its own, so that files.so
// and every process that loads it stay free of Qt. Nothing may escape an export.

#include "werkbank_exports.h"

#include "WerkbankDialog.h"

#include <QApplication>

#include <span>

RIQ_EXPORT int riqWerkbankMoeglich(void)
{
    try {
        return riq::lp::werkbankFensterMoeglich() ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

RIQ_EXPORT int riqWerkbankZeigen(
    const char* titel, const RiqWerkbankSchritt* schritte, int anzahl, const char* ergebnis)
{
    try {
        if (!riq::lp::werkbankFensterMoeglich() || anzahl < 0 || (anzahl > 0 && !schritte))
            return 0;
        riq::lp::WerkbankDialog dialog(titel ? titel : "", std::span(schritte, std::size_t(anzahl)),
            ergebnis ? ergebnis : "", QApplication::activeWindow());
        return dialog.exec() == QDialog::Accepted ? 1 : 0;
    } catch (...) {
        return 0;
    }
}
