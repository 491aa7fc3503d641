#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace riq::scanner {

// Every message box and input box of the scanner's windows goes through here, so that a test
// can answer in advance and no offscreen test ever waits on a modal box.
class MessageBox {
public:
    enum Antwort { Ok, Abbruch, Ja, Nein };

    // An error or a notice with an OK button.
    static Antwort fehler(QWidget* parent, const QString& text);
    static Antwort information(QWidget* parent, const QString& text);
    // A warning with "Ja" and "Nein".
    static Antwort frage(QWidget* parent, const QString& text);
    // An input box; nothing when the operator cancelled.
    static std::optional<QString> eingabe(
        QWidget* parent, const QString& titel, const QString& frage, const QString& vorgabe);

    // For tests: the next box is not shown but answered with this (input boxes with the text,
    // or cancelled for nothing). Answers queue up in order.
    static void setNextAnswer(Antwort antwort);
    static void setNextInput(std::optional<QString> text);
    // For tests: from now on a box without a prepared answer is not shown either but takes
    // its default (OK, "Nein", cancelled input), so a test never blocks.
    static void setTestbetrieb(bool an);
    // The texts of the boxes since the last call, shown or answered in advance; forgets them.
    static QStringList gezeigteTexte();
};

} // namespace riq::scanner
