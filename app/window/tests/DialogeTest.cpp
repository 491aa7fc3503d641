// The archive entry dialog, the start picture, the competition-mode guard and Qt's German
// buttons.

#include "FensterTestHilfe.h"

#include "IniFile.h"
#include "Programmstart.h"
#include "TDatenquelleSeite.h"
#include "TIntroSeite.h"
#include "TMainForm.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include <gtest/gtest.h>

using namespace riq;
using riq::test::Programmordner;
using riq::test::TestDienste;

// The archive entry dialog opens on today's date with the background #C0DCC0 and switches to
// #FFFF00 once the program sets a date with SetDatum. On OK it rejects text that is not a date and
// rewrites a two-digit year into the four-digit form.
TEST(ArchivEintrag, DateIsNormalisedColouredAndCheckedOnOk)
{
    TArchivEintragForm form;
    EXPECT_EQ(form.windowTitle(), "Archiveintrag");
    EXPECT_EQ(form.Datum(), QDate::currentDate());
    EXPECT_TRUE(form.DatumLabeledEdit->styleSheet().contains("#C0DCC0"));
    form.SetDatum(QDate(2024, 2, 29));
    EXPECT_TRUE(form.DatumLabeledEdit->styleSheet().contains("#FFFF00"));
    EXPECT_EQ(form.Datum(), QDate(2024, 2, 29));

    // A date that does not exist keeps the dialog open with the conversion error.
    QString gemeldet;
    // The error reporter is replaced so that the message text ends up in gemeldet, where the test
    // can compare it.
    form.SetFehlerMelder([&](const QString& text) { gemeldet = text; });
    // Both the trailing "x" and 31 February make the text invalid, and the message quotes the
    // typed text exactly as it was entered.
    form.DatumLabeledEdit->setText("31.02.2024x");
    form.Button1Click();
    EXPECT_EQ(gemeldet, "'31.02.2024x' ist kein gültiges Datum");
    // If the result is not Accepted, OK kept the dialog open after the failed conversion.
    EXPECT_NE(form.result(), QDialog::Accepted);

    // German numeric dates whatever the process locale; a short form is normalised on OK.
    form.SetBemerkung("Training");
    EXPECT_EQ(TArchivEintragForm::DatumsText(QDate(2023, 12, 24)), "24.12.2023");
    // The short year 23 becomes 2023. After OK the edit shows "24.12.2023" and Datum() returns
    // that day, so the field is rewritten before the dialog accepts.
    form.DatumLabeledEdit->setText("24.12.23");
    form.Button1Click();
    EXPECT_EQ(form.DatumLabeledEdit->text(), "24.12.2023");
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.Bemerkung(), "Training");
    EXPECT_EQ(form.Datum(), QDate(2023, 12, 24));
}

// The first click takes the prepared file, stores its path under StartUp/Image and shows the
// picture. The second click finds no file left, so the dialog returns an empty string, the program
// asks whether to reset the logo, and Yes stores an empty value.
TEST(StartLogo, ChosenPictureIsStoredAndCancellingCanResetIt)
{
    Programmordner ordner;
    const auto bild = ordner.pfad() / "logo.bmp";
    // The picture is 40 × 30. The intro shows it 420 pixels wide, so it is fitted to the intro
    // picture's place rather than shown at its own size.
    ASSERT_TRUE(savePictureFile(Bitmap32(40, 30, 0xFF2040A0u), bild).ok());
    auto eigene = std::make_unique<TestDienste>();
    TestDienste& dienste = *eigene;
    // The window takes ownership of the TestDienste. The reference dienste stays valid only while
    // form lives.
    TMainForm form({ "RIQ" }, std::move(eigene));
    const TIniFile ini(ordner.pfad() / "Einstellungen.ini");

    dienste.dateien = { QString::fromStdString(bild.string()) };
    form.Einzelscheibenausdruck1Click();
    EXPECT_EQ(ini.ReadString("StartUp", "Image", ""), bild.string());
    EXPECT_EQ(form.IntroSeite().IntroImage->pixmap().width(), 420); // scaled into the intro picture's place

    // The first click already used up dateien, so the file dialog now answers with an empty
    // string. The single true answers the reset question.
    dienste.antworten = { true };
    form.Einzelscheibenausdruck1Click();
    EXPECT_EQ(dienste.von("Frage"), std::vector<QString> { "Möchten Sie das Startlogo zurücksetzen ?" });
    // The key still exists after the reset, and reading it with the default "-" gives "", so the
    // reset writes an empty value instead of removing the key.
    EXPECT_TRUE(ini.ValueExists("StartUp", "Image"));
    EXPECT_EQ(ini.ReadString("StartUp", "Image", "-"), "");
}

TEST(Programmodus, CompetitionModeWithoutCompetitionEvaluatesNothing)
{
    Programmordner ordner;
    auto eigene = std::make_unique<TestDienste>();
    TestDienste& dienste = *eigene;
    TMainForm form({ "RIQ" }, std::move(eigene));
    form.show();
    form.ProgrammodusSetzen(TMainForm::Wettkampf);
    EXPECT_EQ(form.DatenquelleSeite().ModusLabel->text(), "Wettkampf");
    // Without a started competition, the new-card action gives only the hint. It opens no file
    // dialog, as the empty dialogOrdner shows, and it moves the page control to the competition
    // tab.
    form.neueScheibeAction();
    EXPECT_EQ(dienste.von("Hinweis"), std::vector<QString> { "Bitte erst Wettkampf starten" });
    EXPECT_TRUE(dienste.dialogOrdner.empty()); // no picture was asked for
    EXPECT_EQ(form.PageControl1->currentWidget(), form.WettkampfTabSheet);
    EXPECT_EQ(form.AntwortCode(), 100);
}

TEST(Programmstart, QtButtonsSpeakGerman)
{
    // The translation must load first. Qt's standard buttons take their texts from the context
    // QPlatformTheme, so the two lookups below show whether those buttons come out in German.
    ASSERT_TRUE(DeutscheUebersetzungLaden(*qApp));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), "&Ja");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Abbrechen");
}
