/*
 * Keeps one series of cards. Add checks completeness, duplicates and type, gives the card a fresh
 * SerienID, and points the combined card's settings at it. The SerienID links each copy to its
 * source card; FindeGleiche and Aktualisieren rely on it to find and refresh the copy.
 * Gesamtscheibe rebuilds the combined card from every card, tagging each shot with its series and
 * card number.
 */
#include "TSerie.h"

#include "AppLog.h"
#include "ENoMixScheibe.h"
#include "EScheibeInSerie.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace riq {

void GesamtEinstellenNach(TScheibe& gesamt, const TScheibe& vorlage)
{
    gesamt.UebernehmeVon(vorlage, false);
    // The combined card takes the template's settings but a null SerienID, so FindeGleiche never
    // matches it.
    gesamt.SetSerienID(NullGUID);
}

TSerie::TSerie(int nummer)
    : m_Nummer(nummer)
{
    Gesamt().SetArt(TDurchschnittsScheibe::Serie);
}

int TSerie::ScheibenProSerie() const
{
    return m_SchussProSerie / std::max(1, m_SchussProScheibe);
}

bool TSerie::Vollendet() const
{
    const int soll = ScheibenProSerie();
    // soll >= 1 keeps a series from counting as complete while empty, for example with 20 shots
    // per card, where 10 / 20 = 0.
    return soll >= 1 && Count() >= soll;
}

TSerienScheibe* TSerie::Scheibe(int i) const
{
    return dynamic_cast<TSerienScheibe*>(Items(i));
}

TSerienScheibe& TSerie::Add(std::unique_ptr<TSerienScheibe> scheibe)
{
    if (!scheibe)
        throw std::invalid_argument("TSerie::Add ohne Scheibe");
    if (Vollendet())
        throw applog::ELoggedException("Serie bereits vollendet !");
    if (FindeGleiche(*scheibe))
        throw EScheibeInSerie();
    // The list would keep a card of another type and raise afterwards; a series refuses it
    // before it is in, so its sums never mix LP and LG.
    if (Count() > 0 && scheibe->Typ() != 0 && Gesamt().Typ() != 0 && scheibe->Typ() != Gesamt().Typ())
        throw ENoMixScheibe();

    // The ID is set before the card enters the list, so FindeGleiche finds it at once.
    scheibe->NeueSerienID();
    auto& kopie = static_cast<TSerienScheibe&>(TScheibenListe::Add(std::move(scheibe)));
    GesamtEinstellenNach(Gesamt(), kopie);
    Notify();
    return kopie;
}

TSerienScheibe* TSerie::FindeGleiche(const TScheibe& scheibe) const
{
    // A card that never joined a series has a null ID and matches nothing.
    if (scheibe.SerienID().IstNull())
        return nullptr;
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->SerienID() == scheibe.SerienID())
            return Scheibe(i);
    return nullptr;
}

void TSerie::Aktualisieren(const TScheibe& scheibe)
{
    TSerienScheibe* kopie = FindeGleiche(scheibe);
    // The combined card refers to the copy's shots, which CopyFrom is about to free.
    Gesamt().Schuesse().Clear();
    // A copy passed in as the card itself is not copied onto itself.
    if (kopie && kopie != &scheibe)
        kopie->Schuesse().CopyFrom(scheibe.Schuesse());
    GesamtNeuAufbauen();
    Notify();
}

void TSerie::LetzteEntfernen()
{
    if (Count() == 0)
        return;
    Delete(Count() - 1);
    Notify();
}

void TSerie::SetzeSchussProScheibe(int n)
{
    // Only a real change empties the series; observers are notified either way.
    if (n != m_SchussProScheibe) {
        Clear();
        m_SchussProScheibe = n;
    }
    Notify();
}

void TSerie::Gesamtscheibe()
{
    TDurchschnittsScheibe& gesamt = Gesamt();
    gesamt.Zuruecksetzen();
    // An empty series leaves the combined card in its reset state.
    if (Count() == 0)
        return;
    GesamtEinstellenNach(gesamt, *Items(0));
    for (int i = 0; i < Count(); ++i) {
        const int vorher = gesamt.Schuesse().Count();
        gesamt.Schuesse().AppendCopiesOf(Items(i)->Schuesse());
        // For example, card 3 of series 2 adds " S2(3)" to each of its shots' comments.
        const std::string herkunft = " S" + std::to_string(m_Nummer) + "(" + std::to_string(i + 1) + ")";
        // Starts at vorher, so only the shots just appended are tagged.
        for (int k = vorher; k < gesamt.Schuesse().Count(); ++k) {
            TSchuss& schuss = gesamt.Schuesse().Items(k);
            schuss.SetKommentar(schuss.Kommentar() + herkunft);
        }
    }
}

TSerienScheibe* TSerie::NaechsteScheibe(const TScheibe* nach) const
{
    // When nach is null or not in this series, the index is -1 and the first card is returned.
    const int index = nach ? IndexOf(*nach) : -1;
    return Scheibe(index + 1);
}

} // namespace riq
