/*
 * PrintTo overloads make GoogleTest print a QString in quotes and a QStringList as "|"-joined
 * entries in brackets.
 */
#pragma once

// Readable Qt values in GoogleTest failure messages.

#include <QString>
#include <QStringList>

#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& liste, std::ostream* os)
{
    *os << '[' << liste.join("|").toStdString() << ']';
}
QT_END_NAMESPACE
