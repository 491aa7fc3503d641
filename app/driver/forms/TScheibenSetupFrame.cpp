/*
 * Builds the sheet-setting controls, keeps them disabled unless editing, and notifies observers
 * each time the editing flag is set. Choosing a type or setting the several-cards flag runs
 * TypGewaehlt, which shows either the "Scheiben pro scan" combo or the "Einzelscheibe" label in
 * the same grid cell. While editing, it also proposes a layout through the optional callback.
 * Merken snapshots the controls into m_Gemerkt and Wiederherstellen writes them back, while
 * Eingaben reads them out for the strip. LayoutsFuellen swaps the layout list and reports when the
 * previous index no longer fits.
 */
#include "TScheibenSetupFrame.h"

#include "ScheibenCodes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

namespace riq {

TScheibenSetupFrame::TScheibenSetupFrame(QWidget* parent)
    : QFrame(parent)
{
    setObjectName("ScheibenSetupFrame");
    setFrameShape(QFrame::StyledPanel);
    SSCEdit = new QSpinBox(this);
    SSCEdit->setObjectName("SSCEdit");
    SSCEdit->setRange(0, 99);
    SSCEdit->setValue(5);
    ScheibenTypComboBox = new QComboBox(this);
    ScheibenTypComboBox->setObjectName("ScheibenTypComboBox");
    LGScheibenComboBox = new QComboBox(this);
    LGScheibenComboBox->setObjectName("LGScheibenComboBox");
    EinzelscheibeLabel = new QLabel("Einzelscheibe", this);
    RingauswertungComboBox = new QComboBox(this);
    RingauswertungComboBox->setObjectName("RingauswertungComboBox");
    RingauswertungComboBox->addItems({ "ganze Ringe", "zehntel Ringe" });
    NachmessenCheckBox = new QCheckBox("Treffer nachmessen", this);
    NachmessenCheckBox->setObjectName("NachmessenCheckBox");
    NachmessenCheckBox->setToolTip("jede Auswertung übernimmt die nachgemessenen Trefferwerte");

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel("Schüße pro Scheibe", this), 0, 0);
    layout->addWidget(SSCEdit, 0, 1);
    layout->addWidget(new QLabel("Scheibentyp", this), 1, 0);
    layout->addWidget(ScheibenTypComboBox, 1, 1);
    layout->addWidget(new QLabel("Scheiben pro scan", this), 2, 0);
    layout->addWidget(LGScheibenComboBox, 2, 1);
    // The combo and the label share cell (2,1); TypGewaehlt keeps exactly one of them visible.
    layout->addWidget(EinzelscheibeLabel, 2, 1);
    layout->addWidget(new QLabel("Ringauswertung", this), 3, 0);
    layout->addWidget(RingauswertungComboBox, 3, 1);
    layout->addWidget(NachmessenCheckBox, 4, 0, 1, 2);
    layout->setColumnStretch(1, 1);

    connect(ScheibenTypComboBox, &QComboBox::currentIndexChanged, this, [this] { TypGewaehlt(); });
    // Order matters here: the list is filled first with nothing chosen, then TypGewaehlt runs
    // through SetMehrereScheiben, then the controls are disabled and the observers notified.
    LayoutsFuellen(false);
    SetMehrereScheiben(false);
    SetBearbeiten(false);
}

TScheibenSetupFrame::~TScheibenSetupFrame() = default;

void TScheibenSetupFrame::SetBearbeiten(bool bearbeiten)
{
    m_Bearbeiten = bearbeiten;
    for (QWidget* w :
        std::initializer_list<QWidget*> { SSCEdit, ScheibenTypComboBox, LGScheibenComboBox, RingauswertungComboBox,
            NachmessenCheckBox })
        w->setEnabled(bearbeiten);
    m_Beobachter.Notify();
}

void TScheibenSetupFrame::Merken()
{
    m_Gemerkt = { SSCEdit->value(), ScheibenTypComboBox->currentIndex(), LGScheibenComboBox->currentIndex(),
        RingauswertungComboBox->currentIndex(), NachmessenCheckBox->isChecked() };
}

void TScheibenSetupFrame::Wiederherstellen()
{
    // Without an earlier Merken this writes the defaults (0 shots, index -1). The type index
    // change fires TypGewaehlt through the signal.
    SSCEdit->setValue(m_Gemerkt.schuss);
    ScheibenTypComboBox->setCurrentIndex(m_Gemerkt.typ);
    LGScheibenComboBox->setCurrentIndex(m_Gemerkt.layout);
    RingauswertungComboBox->setCurrentIndex(m_Gemerkt.ring);
    NachmessenCheckBox->setChecked(m_Gemerkt.nachmessen);
}

TZielStreifen::TEingaben TScheibenSetupFrame::Eingaben() const
{
    TZielStreifen::TEingaben e;
    // Shots are taken as the spin box text and the type as its shown name, not as numbers or
    // indexes.
    e.SchussProScheibe = SSCEdit->text().toStdString();
    e.Scheibentyp = ScheibenTypComboBox->currentText().toStdString();
    e.ScheibenProScanIndex = LGScheibenComboBox->currentIndex();
    e.RingauswertungIndex = RingauswertungComboBox->currentIndex();
    return e;
}

void TScheibenSetupFrame::SetTypen(const std::vector<std::string>& namen)
{
    // The blocker stops clear and each addItem from firing TypGewaehlt; it runs once after the
    // list is complete.
    const QSignalBlocker sperre(ScheibenTypComboBox);
    ScheibenTypComboBox->clear();
    for (const auto& name : namen)
        ScheibenTypComboBox->addItem(QString::fromStdString(name));
    TypGewaehlt();
}

void TScheibenSetupFrame::ZeigeEinstellungen(int typ, int ringAuswertung, int schussProScheibe)
{
    const QString name = QString::fromStdString(ModulnameVonTyp(typ));
    // An unknown code gives an empty name and no selection; a name missing from the list also
    // gives -1 through findText.
    ScheibenTypComboBox->setCurrentIndex(name.isEmpty() ? -1 : ScheibenTypComboBox->findText(name));
    // The mapping is inverted: code 0 selects index 1 "zehntel Ringe", any other code selects
    // index 0 "ganze Ringe".
    RingauswertungComboBox->setCurrentIndex(ringAuswertung == 0 ? 1 : 0);
    SSCEdit->setValue(schussProScheibe);
}

void TScheibenSetupFrame::SetMehrereScheiben(bool mehrere)
{
    m_MehrereScheiben = mehrere;
    TypGewaehlt();
}

void TScheibenSetupFrame::TypGewaehlt()
{
    // The layout choice belongs to the air-rifle module, registered as the second type.
    const bool lg = ScheibenTypComboBox->currentIndex() == 1 || m_MehrereScheiben;
    LGScheibenComboBox->setVisible(lg);
    EinzelscheibeLabel->setVisible(!lg);
    // A layout is proposed only while editing, with nothing chosen and a non-empty list, so an
    // existing choice is never overwritten.
    if (lg && m_Bearbeiten && LGScheibenComboBox->currentIndex() < 0 && LGScheibenComboBox->count() > 0) {
        const int vorschlag = m_LayoutVorschlag ? m_LayoutVorschlag() : 0;
        // A suggestion outside the list, such as -1 or 9 with six entries, falls back to the first
        // entry.
        LGScheibenComboBox->setCurrentIndex(vorschlag >= 0 && vorschlag < LGScheibenComboBox->count() ? vorschlag : 0);
    }
}

bool TScheibenSetupFrame::LayoutFehlt() const
{
    // Only type index 1 counts here; the several-cards flag does not.
    return ScheibenTypComboBox->currentIndex() == 1 && LGScheibenComboBox->currentIndex() < 0;
}

bool TScheibenSetupFrame::LayoutsFuellen(bool symmetrisch)
{
    static const QStringList symmetrische { "(1) Einzel", "(5) 5-er Band", "(10) 10-er Band" };
    static const QStringList andere { "Einzelscheibe", "(5) =1x5-er Band", "(10)=2x5-er Band", "(15)=3x5-er Band",
        "(20)=4x5-er Band", "(5)=5-er Band Wettk." };
    const QStringList& liste = symmetrisch ? symmetrische : andere;
    // The index is read before clear, because clearing resets it.
    const int vorher = LGScheibenComboBox->currentIndex();
    const QSignalBlocker sperre(LGScheibenComboBox);
    LGScheibenComboBox->clear();
    LGScheibenComboBox->addItems(liste);
    if (vorher < 0) {
        LGScheibenComboBox->setCurrentIndex(-1);
        return false;
    }
    if (vorher < liste.size()) {
        LGScheibenComboBox->setCurrentIndex(vorher);
        return false;
    }
    // Example: index 4 "(20)=4x5-er Band" in the other list, refilled with the three symmetric
    // entries, becomes index 2 "(10) 10-er Band" and returns true.
    LGScheibenComboBox->setCurrentIndex(static_cast<int>(liste.size()) - 1);
    return true;
}

void TScheibenSetupFrame::SetLayoutIndex(int index)
{
    // An index at or beyond the count clears the choice; a smaller one is passed through as given.
    LGScheibenComboBox->setCurrentIndex(index < LGScheibenComboBox->count() ? index : -1);
}

} // namespace riq
