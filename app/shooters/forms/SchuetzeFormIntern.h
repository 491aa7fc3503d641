#pragma once

// Small helpers the files of the shooter dialog share (the dialog is split along its parts);
// not part of any interface.

#include "QtText.h"

#include <QString>

#include <string>

namespace riq::schuetzeform {

// The shooter's OID and its place in the form's list, kept with each row.
constexpr int OidRolle = Qt::UserRole;
constexpr int IndexRolle = Qt::UserRole + 1;
const QString DateiFilter = "csv (*.csv);;Textdatei (*.txt);;Alle (*)";

inline std::string S(const QString& text)
{
    return text.toStdString();
}

} // namespace riq::schuetzeform
