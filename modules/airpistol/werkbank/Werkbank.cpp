#include "Werkbank.h"

#include "WerkbankDialog.h"

#include <QApplication>
#include <QThread>

namespace riq {

bool werkbankMoeglich()
{
    // A QCoreApplication (a headless host) cannot show widgets, and widgets belong to the
    // application's own thread.
    const auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    return app != nullptr && QThread::currentThread() == app->thread();
}

bool werkbankZeigen(const std::string& titel, const std::vector<WerkbankSchritt>& schritte, const std::string& ergebnis)
{
    if (!werkbankMoeglich())
        return false;
    WerkbankDialog dialog(titel, schritte, ergebnis, QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
}

} // namespace riq
