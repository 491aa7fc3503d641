/*
 * Routes every box through zeigen or eingabe, which first record the text, then consume a queued
 * test answer if there is one, then return the default in test mode, and only otherwise open a
 * real modal QMessageBox or QInputDialog. The queues, the test flag and the recorded texts live in
 * one static Vorbereitet shared by all calls; nothing resets them on its own, so answers prepared
 * by one test stay queued until some box uses them.
 */
#include "MessageBox.h"

#include <QInputDialog>
#include <QMessageBox>

#include <deque>

namespace riq::scanner {

namespace {

// A prepared input answer, kept as a flag and a text rather than an optional: GCC 12 falsely
// warns (-Wmaybe-uninitialized) on a QString moved out of a queued std::optional at -O2.
struct Eingabe {
    bool abgebrochen = false;
    QString text;
};

struct Vorbereitet {
    // Answers and inputs are separate queues: a message box never consumes a prepared input, nor
    // the reverse.
    std::deque<MessageBox::Antwort> antworten;
    std::deque<Eingabe> eingaben;
    bool testbetrieb = false;
    QStringList texte;
};

Vorbereitet& vorbereitet()
{
    static Vorbereitet v;
    return v;
}

const QString titel = QStringLiteral("Scanner");

MessageBox::Antwort zeigen(QWidget* parent, QMessageBox::Icon symbol, const QString& text,
    QMessageBox::StandardButtons knoepfe, MessageBox::Antwort vorgabe)
{
    auto& v = vorbereitet();
    // The text is recorded before any answer is chosen, so gezeigteTexte also lists boxes answered
    // in advance.
    v.texte << text;
    if (!v.antworten.empty()) {
        const auto antwort = v.antworten.front();
        v.antworten.pop_front();
        return antwort;
    }
    if (v.testbetrieb)
        return vorgabe;
    QMessageBox box(symbol, titel, text, knoepfe, parent);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return MessageBox::Ja;
    case QMessageBox::No:
        return MessageBox::Nein;
    case QMessageBox::Cancel:
        return MessageBox::Abbruch;
    // Any other button result maps to Ok.
    default:
        return MessageBox::Ok;
    }
}

} // namespace

MessageBox::Antwort MessageBox::fehler(QWidget* parent, const QString& text)
{
    return zeigen(parent, QMessageBox::Critical, text, QMessageBox::Ok, Ok);
}

MessageBox::Antwort MessageBox::information(QWidget* parent, const QString& text)
{
    return zeigen(parent, QMessageBox::Information, text, QMessageBox::Ok, Ok);
}

MessageBox::Antwort MessageBox::frage(QWidget* parent, const QString& text)
{
    // "Nein" is what test mode answers here when nothing is queued.
    return zeigen(parent, QMessageBox::Warning, text, QMessageBox::Yes | QMessageBox::No, Nein);
}

std::optional<QString> MessageBox::eingabe(
    QWidget* parent, const QString& titelText, const QString& frage, const QString& vorgabe)
{
    auto& v = vorbereitet();
    v.texte << frage;
    if (!v.eingaben.empty()) {
        Eingabe eingabe = std::move(v.eingaben.front());
        v.eingaben.pop_front();
        if (eingabe.abgebrochen)
            return std::nullopt;
        return eingabe.text;
    }
    if (v.testbetrieb)
        return std::nullopt;
    bool ok = false;
    const QString text = QInputDialog::getText(parent, titelText, frage, QLineEdit::Normal, vorgabe, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

void MessageBox::setNextAnswer(Antwort antwort)
{
    vorbereitet().antworten.push_back(antwort);
}

void MessageBox::setNextInput(std::optional<QString> text)
{
    // Nothing queued as cancelled becomes an Eingabe with abgebrochen set and an empty text.
    vorbereitet().eingaben.push_back(text ? Eingabe { false, std::move(*text) } : Eingabe { true, QString() });
}

void MessageBox::setTestbetrieb(bool an)
{
    vorbereitet().testbetrieb = an;
}

QStringList MessageBox::gezeigteTexte()
{
    QStringList texte;
    // Swapping leaves the stored list empty, so each call returns only the texts since the
    // previous one.
    texte.swap(vorbereitet().texte);
    return texte;
}

} // namespace riq::scanner
