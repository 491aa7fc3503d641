// The line-up of the competition page: the shooters of each team, their order, the team files
// and the team names, as long as a team's line-up is open.

#include "TWettkampfSeite.h"

#include "ProgramFolder.h"
#include "TDataModule1.h"
#include "TLigawettkampf.h"
#include "TQtFensterDienste.h"
#include "TSchuetzeForm.h"
#include "WettkampfSeiteIntern.h"

#include <QTableWidget>

namespace riq {

using namespace wettkampfseite;

// ---- the line-up ----

int TWettkampfSeite::GewaehlteZeile(int t) const
{
    return Gitter(t)->currentRow();
}

void TWettkampfSeite::SpeichernWennAktiv()
{
    // A match in progress lives in the current file; without one there is nothing to keep.
    if (m_Wettkampf.Zustand() != TLigawettkampf::Keiner)
        m_Wettkampf.SaveCurrent();
}

void TWettkampfSeite::SchuetzenauswahlClick(int t)
{
    if (!m_SchuetzeForm || m_Wettkampf.Mannschaft(t).AufstellungBeendet)
        return;
    m_SchuetzeForm->OnAddToTeam = [this](int mannschaft, TSchuetze& schuetze) { ZurMannschaft(mannschaft, schuetze); };
    // Open for picking the current shooter, it shows the register as it was then: shown
    // anew it reads it again, and in team mode.
    m_SchuetzeForm->hide();
    m_SchuetzeForm->SetModus(TSchuetzeForm::Mannschaft);
    if (QWidget* fenster = window())
        m_SchuetzeForm->move(fenster->geometry().center() - m_SchuetzeForm->rect().center());
    m_SchuetzeForm->show();
    m_SchuetzeForm->raise();
    m_SchuetzeForm->activateWindow();
}

void TWettkampfSeite::ZurMannschaft(int t, const TSchuetze& schuetze)
{
    Ausfuehren([&] {
        TMannschaft& team = m_Wettkampf.Mannschaft(t);
        if (team.AufstellungBeendet)
            return;
        m_Wettkampf.SetZustand(TLigawettkampf::Aufstellung);
        if (team.Count() < TMannschaft::MaxSchuetzen) {
            auto kopie = std::make_unique<TSchuetze>();
            kopie->Assign(&schuetze);
            team.AddSchuetze(std::move(kopie));
        }
        m_Wettkampf.SaveCurrent();
        Aktualisieren();
    });
}

void TWettkampfSeite::LoeschenClick(int t)
{
    Ausfuehren([&] {
        TMannschaft& team = m_Wettkampf.Mannschaft(t);
        const int zeile = GewaehlteZeile(t);
        if (team.AufstellungBeendet || zeile < 0 || zeile >= team.Count())
            return;
        if (team.Items(zeile) == m_Wettkampf.currentSchuetze)
            m_Wettkampf.currentSchuetze = nullptr;
        team.Entfernen(zeile);
        SpeichernWennAktiv();
        Aktualisieren();
    });
}

void TWettkampfSeite::Verschieben(int t, int richtung)
{
    Ausfuehren([&] {
        TMannschaft& team = m_Wettkampf.Mannschaft(t);
        const int zeile = GewaehlteZeile(t);
        const int ziel = zeile + richtung;
        if (team.AufstellungBeendet || zeile < 0 || zeile >= team.Count() || ziel < 0 || ziel >= team.Count())
            return;
        team.Tauschen(zeile, ziel);
        Gitter(t)->setCurrentCell(ziel, std::max(0, Gitter(t)->currentColumn()));
        SpeichernWennAktiv();
        Aktualisieren();
    });
}

QString TWettkampfSeite::Dateiname(const QString& datei, const QString& endung) const
{
    return datei.endsWith(endung, Qt::CaseInsensitive) ? datei : datei + endung;
}

void TWettkampfSeite::FertigClick(int t)
{
    Ausfuehren([&] {
        TMannschaft& team = m_Wettkampf.Mannschaft(t);
        if (team.Count() == 0)
            throw EWettkampf("Mannschaft nicht vollständig !");
        const QString vorschlag = QString::fromStdString((programFolder() / (team.Anzeigename() + ".crew")).string());
        const QString datei = m_Dienste.DateiSpeichern("Mannschaft speichern", vorschlag, "mannschaft (*.crew)");
        if (!datei.isEmpty())
            team.SaveToFile(Dateiname(datei, ".crew").toStdString());
        team.AufstellungBeendet = true;
        SpeichernWennAktiv();
        Aktualisieren();
    });
}

void TWettkampfSeite::EinlesenClick(int t)
{
    Ausfuehren([&] {
        if (Laeuft())
            return;
        const QString datei = m_Dienste.DateiOeffnen(
            "Mannschaft einlesen", QString::fromStdString(programFolder().string()), "Mannschaften (*.crew *.CREW)");
        if (datei.isEmpty())
            return;
        TMannschaft& team = m_Wettkampf.Mannschaft(t);
        team.LoadFromFile(datei.toStdString(), &m_Daten.SchuetzeCBTable);
        m_Wettkampf.SetZustand(TLigawettkampf::Aufstellung);
        m_Wettkampf.SaveCurrent();
        Aktualisieren();
    });
}

void TWettkampfSeite::SpeichernClick(int t)
{
    Ausfuehren([&] {
        TMannschaft& team = m_Wettkampf.Mannschaft(t);
        if (!team.AufstellungBeendet)
            return;
        const QString vorschlag = QString::fromStdString((programFolder() / (team.Anzeigename() + ".crew")).string());
        const QString datei = m_Dienste.DateiSpeichern("Mannschaft speichern", vorschlag, "mannschaft (*.crew)");
        if (!datei.isEmpty())
            team.SaveToFile(Dateiname(datei, ".crew").toStdString());
    });
}

void TWettkampfSeite::NameClick(int t)
{
    Ausfuehren([&] {
        // During the match the names stay as the teams started it (and readable).
        if (Laeuft())
            return;
        TMannschaft& team = m_Wettkampf.Mannschaft(t);
        const auto name = m_Dienste.Eingabe(
            QString::fromUtf8("Vereinsname für diesen Wettkampf"), "Neue Bezeichnung  eingeben", Q(team.Name));
        if (!name)
            return;
        // The files hold 80 characters of a name.
        team.Name = name->trimmed().left(80).toStdString();
        SpeichernWennAktiv();
        Aktualisieren();
    });
}

} // namespace riq
