/*
 * Wraps one opened SANE handle: the constructor opens it, the destructor closes it, and every
 * other call goes through it. Options are found by walking descriptors from index 1 on each call,
 * because a device's options change as others are set. setzeWert turns operator text into a call
 * to setzeZahl or setzeText, or presses a button. Those setters check the fresh descriptor and
 * then pass the value to setzen, which calls control_option. Refusals come back as a SetzErgebnis
 * with a German reason instead of being thrown. einlesen adapts the handle through HandleQuelle
 * and hands it to bildEinlesen.
 */
#include "SaneGeraet.h"

#include "NumberText.h"
#include "SaneBibliothek.h"
#include "ScanFehler.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>

namespace riq::scanner {

namespace {

std::string text(const char* s)
{
    // A null C string from a descriptor becomes an empty string, since std::string must not be
    // built from a null pointer.
    return s ? std::string(s) : std::string();
}

bool gleichOhneGross(std::string_view a, std::string_view b)
{
    // The four-iterator std::equal yields false when the lengths differ, so "ja" does not match
    // "jaa"; bytes are cast to unsigned char because std::tolower of a negative char is undefined.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

double wortWert(SANE_Value_Type typ, SANE_Word w)
{
    // A SANE_FIXED word is 16.16 fixed point, so 0x00018000 gives 1.5; int and bool words are
    // taken as plain integers.
    return typ == SANE_TYPE_FIXED ? SANE_UNFIX(w) : double(w);
}

SaneOption beschreibung(int index, const SANE_Option_Descriptor& d)
{
    SaneOption o;
    o.index = index;
    o.name = text(d.name);
    o.titel = text(d.title);
    o.beschreibung = text(d.desc);
    o.typ = d.type;
    o.einheit = d.unit;
    o.groesse = d.size;
    o.faehigkeiten = d.cap;
    o.einschraenkung = d.constraint_type;
    // Each constraint pointer is checked for null before it is read.
    if (d.constraint_type == SANE_CONSTRAINT_RANGE && d.constraint.range) {
        o.minimum = wortWert(d.type, d.constraint.range->min);
        o.maximum = wortWert(d.type, d.constraint.range->max);
        o.schritt = wortWert(d.type, d.constraint.range->quant);
    } else if (d.constraint_type == SANE_CONSTRAINT_WORD_LIST && d.constraint.word_list) {
        // Element 0 of a word list is the count, so {3, 75, 150, 300} yields werte 75, 150, 300.
        for (SANE_Int i = 1; i <= d.constraint.word_list[0]; ++i)
            o.werte.push_back(wortWert(d.type, d.constraint.word_list[i]));
    } else if (d.constraint_type == SANE_CONSTRAINT_STRING_LIST && d.constraint.string_list) {
        // A string list ends at its first null entry.
        for (int i = 0; d.constraint.string_list[i]; ++i)
            o.texte.push_back(d.constraint.string_list[i]);
    }
    return o;
}

std::string name(std::string_view n)
{
    return std::string(n);
}

SetzErgebnis abgelehnt(std::string fehler)
{
    // A refusal never reports the value as adjusted.
    return { false, std::move(fehler), false };
}

std::optional<bool> schalterAusText(std::string_view t)
{
    // Matching ignores case, so "Ja" and "ON" are accepted; any other text, such as "y", gives
    // nothing.
    for (const char* ja : { "1", "ja", "yes", "true", "on", "an" })
        if (gleichOhneGross(t, ja))
            return true;
    for (const char* nein : { "0", "nein", "no", "false", "off", "aus" })
        if (gleichOhneGross(t, nein))
            return false;
    return std::nullopt;
}

// The SANE calls of one acquisition on an open handle.
class HandleQuelle : public ISaneQuelle {
public:
    // The handle is borrowed: HandleQuelle never closes it, and the owning SaneGeraet must outlive
    // it.
    explicit HandleQuelle(SANE_Handle handle)
        : m_handle(handle)
    {
    }
    SANE_Status start() override { return saneApi().start(m_handle); }
    SANE_Status parameter(SANE_Parameters& p) override { return saneApi().get_parameters(m_handle, &p); }
    SANE_Status lesen(SANE_Byte* daten, SANE_Int maxLaenge, SANE_Int* laenge) override
    {
        return saneApi().read(m_handle, daten, maxLaenge, laenge);
    }
    void abbrechen() override { saneApi().cancel(m_handle); }
    bool nichtBlockierend() override { return saneApi().set_io_mode(m_handle, SANE_TRUE) == SANE_STATUS_GOOD; }
    std::optional<int> auswahlFd() override
    {
        SANE_Int fd = -1;
        // Only a good status together with a non-negative descriptor counts as an offer.
        if (saneApi().get_select_fd(m_handle, &fd) == SANE_STATUS_GOOD && fd >= 0)
            return fd;
        return std::nullopt;
    }

private:
    SANE_Handle m_handle;
};

} // namespace

bool SaneOption::einzelwert() const
{
    // A numeric option is a single value only when its size is one word; a gamma table of 256
    // words gives false.
    switch (typ) {
    case SANE_TYPE_BOOL:
    case SANE_TYPE_INT:
    case SANE_TYPE_FIXED:
        return groesse == int(sizeof(SANE_Word));
    case SANE_TYPE_STRING:
    case SANE_TYPE_BUTTON:
        return true;
    case SANE_TYPE_GROUP:
        return false;
    }
    return false;
}

std::optional<double> zahlAusText(std::string_view t)
{
    // Only spaces are trimmed, not tabs.
    while (!t.empty() && t.front() == ' ')
        t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ')
        t.remove_suffix(1);
    std::string s(t);
    // from_chars ignores the locale, so the comma is mapped first: "1,5" parses as 1.5, while
    // "1,5,0" becomes "1.5.0" and fails because parsing stops before the end.
    std::replace(s.begin(), s.end(), ',', '.');
    double wert = 0;
    const char* ende = s.data() + s.size();
    const auto [p, fehler] = std::from_chars(s.data(), ende, wert);
    // Empty text, trailing characters, out-of-range numbers, and "inf" or "nan" are all rejected.
    if (s.empty() || fehler != std::errc() || p != ende || !std::isfinite(wert))
        return std::nullopt;
    return wert;
}

SaneGeraet::SaneGeraet(const SaneSitzung&, const std::string& saneName)
    : m_saneName(saneName)
{
    const SANE_Status status = saneApi().open(saneName.c_str(), &m_handle);
    // A good status that still leaves a null handle is also treated as a failure.
    if (status != SANE_STATUS_GOOD || !m_handle) {
        m_handle = nullptr;
        throw ScanFehler(saneStatusText(status));
    }
}

SaneGeraet::~SaneGeraet()
{
    if (m_handle)
        saneApi().close(m_handle);
}

std::vector<SaneOption> SaneGeraet::optionen() const
{
    std::vector<SaneOption> liste;
    // Option 0 holds the count; walking until SANE has no descriptor is equivalent and
    // survives a device that gets the count wrong.
    for (int i = 1; i < 10000; ++i) {
        const SANE_Option_Descriptor* d = saneApi().get_option_descriptor(m_handle, i);
        if (!d)
            break;
        if (d->type == SANE_TYPE_GROUP)
            continue;
        liste.push_back(beschreibung(i, *d));
    }
    return liste;
}

std::optional<SaneOption> SaneGeraet::option(std::string_view gesucht) const
{
    if (gesucht.empty())
        return std::nullopt;
    // The first exact, case-sensitive name match wins; group entries are skipped. An empty name
    // returns nothing without asking the device.
    for (int i = 1; i < 10000; ++i) {
        const SANE_Option_Descriptor* d = saneApi().get_option_descriptor(m_handle, i);
        if (!d)
            break;
        if (d->type != SANE_TYPE_GROUP && d->name && gesucht == d->name)
            return beschreibung(i, *d);
    }
    return std::nullopt;
}

SetzErgebnis SaneGeraet::setzen(const SaneOption& option, void* wert)
{
    SANE_Int info = 0;
    const SANE_Status status = saneApi().control_option(m_handle, option.index, SANE_ACTION_SET_VALUE, wert, &info);
    if (status != SANE_STATUS_GOOD)
        return abgelehnt("der Scanner lehnt den Wert für " + option.name + " ab (" + saneStatusText(status) + ")");
    // Of the info flags, only INEXACT is read; it tells the caller that the device rounded or
    // clamped the value.
    return { true, {}, (info & SANE_INFO_INEXACT) != 0 };
}

SetzErgebnis SaneGeraet::setzeZahl(std::string_view n, double wert)
{
    // The checks run in this order, and the first one that fails gives the message.
    const auto o = option(n);
    if (!o)
        return abgelehnt("der Scanner hat keine Einstellung " + name(n));
    if (!o->aktiv())
        return abgelehnt("die Einstellung " + o->name + " ist im Moment nicht wirksam");
    if (!o->setzbar())
        return abgelehnt("die Einstellung " + o->name + " kann nicht gesetzt werden");
    if (o->typ != SANE_TYPE_INT && o->typ != SANE_TYPE_FIXED && o->typ != SANE_TYPE_BOOL)
        return abgelehnt("die Einstellung " + o->name + " erwartet keine Zahl");
    if (!o->einzelwert())
        return abgelehnt("die Einstellung " + o->name + " ist eine Tabelle");
    // A value SANE cannot represent would wrap around on conversion.
    const double grenze = o->typ == SANE_TYPE_FIXED ? 32767.0 : 2147483647.0;
    // A 16.16 word holds about ±32767, so 40000 is refused for a fixed option; an int option is
    // bounded by 2147483647.
    if (!std::isfinite(wert) || std::abs(wert) > grenze)
        return abgelehnt("der Wert für " + o->name + " liegt außerhalb des möglichen Bereichs");
    SANE_Word w = 0;
    // SANE_FIX scales by 65536, so 1.5 becomes 98304; for a bool, any non-zero value, even 0.3,
    // becomes SANE_TRUE; lround maps 2.5 to 3.
    if (o->typ == SANE_TYPE_FIXED)
        w = SANE_FIX(wert);
    else if (o->typ == SANE_TYPE_BOOL)
        w = wert != 0 ? SANE_TRUE : SANE_FALSE;
    else
        w = SANE_Word(std::lround(wert));
    return setzen(*o, &w);
}

SetzErgebnis SaneGeraet::setzeText(std::string_view n, std::string_view wert)
{
    const auto o = option(n);
    if (!o)
        return abgelehnt("der Scanner hat keine Einstellung " + name(n));
    if (!o->aktiv())
        return abgelehnt("die Einstellung " + o->name + " ist im Moment nicht wirksam");
    if (!o->setzbar())
        return abgelehnt("die Einstellung " + o->name + " kann nicht gesetzt werden");
    if (o->typ != SANE_TYPE_STRING)
        return abgelehnt("die Einstellung " + o->name + " erwartet keinen Text");
    std::string gewaehlt(wert);
    // The match ignores case, but the device's own spelling is sent, so "color" becomes "Color"
    // when the list holds "Color".
    if (o->einschraenkung == SANE_CONSTRAINT_STRING_LIST) {
        const auto treffer = std::find_if(
            o->texte.begin(), o->texte.end(), [&](const std::string& t) { return gleichOhneGross(t, wert); });
        if (treffer == o->texte.end()) {
            std::string erlaubt;
            for (const auto& t : o->texte)
                erlaubt += (erlaubt.empty() ? "" : ", ") + t;
            return abgelehnt(
                "der Wert " + gewaehlt + " ist für " + o->name + " nicht erlaubt (erlaubt: " + erlaubt + ")");
        }
        gewaehlt = *treffer;
    }
    // The device copies the text into a buffer of the option's size.
    if (gewaehlt.find('\0') != std::string::npos || o->groesse <= 0 || gewaehlt.size() >= size_t(o->groesse))
        return abgelehnt("der Wert für " + o->name + " ist zu lang");
    // With groesse 8 at most 7 characters pass, so the zero-filled buffer always keeps a
    // terminating zero.
    std::vector<char> puffer(size_t(o->groesse), '\0');
    std::memcpy(puffer.data(), gewaehlt.data(), gewaehlt.size());
    return setzen(*o, puffer.data());
}

SetzErgebnis SaneGeraet::setzeWert(std::string_view n, std::string_view t)
{
    const auto o = option(n);
    if (!o)
        return abgelehnt("der Scanner hat keine Einstellung " + name(n));
    // The called setter looks the option up again and makes its own checks.
    switch (o->typ) {
    case SANE_TYPE_STRING:
        return setzeText(n, t);
    case SANE_TYPE_BOOL: {
        const auto schalter = schalterAusText(t);
        if (!schalter)
            return abgelehnt("die Einstellung " + o->name + " erwartet ja oder nein, nicht " + std::string(t));
        // The switch becomes 1 or 0, which setzeZahl then maps to SANE_TRUE or SANE_FALSE.
        return setzeZahl(n, *schalter ? 1 : 0);
    }
    case SANE_TYPE_INT:
    case SANE_TYPE_FIXED: {
        const auto zahl = zahlAusText(t);
        if (!zahl)
            return abgelehnt("die Einstellung " + o->name + " erwartet eine Zahl, nicht " + std::string(t));
        return setzeZahl(n, *zahl);
    }
    case SANE_TYPE_BUTTON:
        // A button skips setzeZahl, so it checks activity and settability itself; the text is
        // ignored and no value pointer is passed.
        if (!o->aktiv() || !o->setzbar())
            return abgelehnt("die Schaltfläche " + o->name + " kann im Moment nicht betätigt werden");
        return setzen(*o, nullptr);
    case SANE_TYPE_GROUP:
        break;
    }
    return abgelehnt("die Einstellung " + o->name + " kann nicht gesetzt werden");
}

std::optional<double> SaneGeraet::zahl(std::string_view n) const
{
    const auto o = option(n);
    // Only active, readable, single-word numbers are read, because a one-word buffer would be too
    // small for a table.
    if (!o || !o->aktiv() || !o->lesbar() || !o->einzelwert()
        || (o->typ != SANE_TYPE_INT && o->typ != SANE_TYPE_FIXED && o->typ != SANE_TYPE_BOOL))
        return std::nullopt;
    SANE_Word w = 0;
    if (saneApi().control_option(m_handle, o->index, SANE_ACTION_GET_VALUE, &w, nullptr) != SANE_STATUS_GOOD)
        return std::nullopt;
    return wortWert(o->typ, w);
}

std::optional<std::string> SaneGeraet::text(std::string_view n) const
{
    const auto o = option(n);
    if (!o || !o->aktiv() || !o->lesbar())
        return std::nullopt;
    if (o->typ == SANE_TYPE_STRING) {
        if (o->groesse <= 0)
            return std::nullopt;
        // One extra zero byte keeps the string terminated even when the device fills all groesse
        // bytes.
        std::vector<char> puffer(size_t(o->groesse) + 1, '\0');
        if (saneApi().control_option(m_handle, o->index, SANE_ACTION_GET_VALUE, puffer.data(), nullptr) != SANE_STATUS_GOOD)
            return std::nullopt;
        return std::string(puffer.data());
    }
    // Any other type is read through zahl, which looks the option up again, and is then formatted
    // with FloatToStr.
    const auto z = zahl(n);
    if (!z)
        return std::nullopt;
    return FloatToStr(*z);
}

Bitmap32 SaneGeraet::einlesen(const EinleseGrenzen& grenzen)
{
    // The adapter lives only for this call.
    HandleQuelle quelle(m_handle);
    return bildEinlesen(quelle, grenzen);
}

} // namespace riq::scanner
