/*
 * Shows a test scan with a movable frame and measures the frame in millimetres at 300 dpi. Every
 * change of the frame, whether from a drag of Gummiband, an arrow key or a new picture, goes
 * through setRahmen, which clamps it to the picture. rahmenGeaendert then moves the band, puts the
 * size in the title and redraws the four edge previews. A click on a preview picks the edge that
 * the arrow keys move. OK stores width and height in millimetres, and Auswertungstest runs the
 * evaluation and may replace the picture with the one it wrote.
 */
#include "TTestViewForm.h"

#include "Auswertungstest.h"
#include "BmpFormat.h"
#include "Logger.h"
#include "MessageBox.h"
#include "NumberText.h"
#include "ProgramFolder.h"
#include "QtBild.h"

#include <QFrame>
#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>
#include <filesystem>
#include <functional>

namespace riq::scanner {

namespace {

// For example, a 2000 × 2000 picture starts with its frame at 100,100, sized 1800 × 1800.
constexpr int rand = 100; // the first frame lies this far inside the picture
constexpr int ausschnitt = 75; // picture pixels shown in an edge preview
constexpr int vorschau = 130; // size of an edge preview on screen
// mm() converts at this fixed value, whatever resolution the scan used.
constexpr double dpi = 300;
const char* const kantenNamen[] = { "Links", "Rechts", "Oben", "Unten" };

} // namespace

// The frame over the picture: drag an edge to move it, or the inside to move the whole frame.
class Gummiband : public QGraphicsRectItem {
public:
    explicit Gummiband(std::function<void(const QRectF&)> geaendert)
        : m_geaendert(std::move(geaendert))
    {
        // A cosmetic pen keeps the dashed line one screen pixel wide at any zoom of the view.
        QPen stift(Qt::yellow, 0, Qt::DashLine);
        stift.setCosmetic(true);
        setPen(stift);
        setAcceptedMouseButtons(Qt::LeftButton);
        // Z value 1 puts the band above the picture item, which keeps the default 0, so the band
        // receives the mouse presses.
        setZValue(1);
    }

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* ereignis) override
    {
        // The press records the start point, the rectangle at that moment and which edges are
        // near; each move is measured from these, not from the previous move, so rounding does not
        // add up.
        m_start = ereignis->pos();
        m_anfang = rect();
        m_griff = griff(ereignis->pos());
        ereignis->accept();
    }

    void mouseMoveEvent(QGraphicsSceneMouseEvent* ereignis) override
    {
        const QPointF d = ereignis->pos() - m_start;
        QRectF r = m_anfang;
        // Grip 0, the inside, moves the whole frame; otherwise only the gripped edges move, and a
        // corner moves two of them.
        if (m_griff == 0)
            r.translate(d);
        if (m_griff & links)
            r.setLeft(r.left() + d.x());
        if (m_griff & rechts)
            r.setRight(r.right() + d.x());
        if (m_griff & oben)
            r.setTop(r.top() + d.y());
        if (m_griff & unten)
            r.setBottom(r.bottom() + d.y());
        // The band does not set its own rect: the callback goes through setRahmen, which clamps
        // the frame and sets the rect back. normalized() lets an edge dragged past its opposite
        // one swap sides.
        m_geaendert(r.normalized());
    }

private:
    enum { links = 1, rechts = 2, oben = 4, unten = 8 };

    int griff(const QPointF& p) const
    {
        const QRectF r = rect();
        // The grip zone is a tenth of the shorter side but at least 8 scene units; for example, an
        // 1800 × 1200 frame gives 120.
        const double nah = std::max(8.0, std::min(r.width(), r.height()) / 10);
        int g = 0;
        // Left wins over right, and top over bottom, when both are near, as in a frame narrower
        // than twice the zone.
        if (std::abs(p.x() - r.left()) < nah)
            g |= links;
        else if (std::abs(p.x() - r.right()) < nah)
            g |= rechts;
        if (std::abs(p.y() - r.top()) < nah)
            g |= oben;
        else if (std::abs(p.y() - r.bottom()) < nah)
            g |= unten;
        return g;
    }

    std::function<void(const QRectF&)> m_geaendert;
    QPointF m_start;
    QRectF m_anfang;
    int m_griff = 0;
};

TTestViewForm::TTestViewForm(QWidget* parent)
    : QDialog(parent)
{
    setWindowFlag(Qt::Tool);
    m_szene = new QGraphicsScene(this);
    m_bildItem = m_szene->addPixmap(QPixmap());
    // Nearest-neighbour scaling keeps single pixels sharp when zoomed in, so edges can be judged
    // exactly.
    m_bildItem->setTransformationMode(Qt::FastTransformation); // nearest neighbour
    auto band = std::make_unique<Gummiband>([this](const QRectF& r) { setRahmen(r.toRect()); });
    m_gummiband = band.get();
    m_szene->addItem(band.release()); // the scene owns its items
    ImgView321 = new QGraphicsView(m_szene, this);
    ImgView321->setRenderHint(QPainter::SmoothPixmapTransform, false);

    TrackBar1 = new QSlider(Qt::Horizontal, this);
    // The slider value divided by 500 is the zoom: 100 gives 0.2, the start value 150 gives 0.3,
    // and 2500 gives 5.
    TrackBar1->setRange(100, 2500);
    TrackBar1->setTickInterval(50);
    TrackBar1->setTickPosition(QSlider::TicksBelow);
    TrackBar1->setValue(150);
    connect(TrackBar1, &QSlider::valueChanged, this,
        [this](int position) { ImgView321->setTransform(QTransform::fromScale(position / 500.0, position / 500.0)); });
    // The starting zoom is set by hand, because setValue(150) ran before the connect.
    ImgView321->setTransform(QTransform::fromScale(150 / 500.0, 150 / 500.0));

    Button1 = new QPushButton(QStringLiteral("&OK = Scheibe ist korrekt erfasst "), this);
    Button2 = new QPushButton(QStringLiteral("A&bbruch"), this);
    Button4 = new QPushButton(QStringLiteral("Auswertungstest"), this);
    connect(Button1, &QPushButton::clicked, this, [this] {
        // The sizes are stored only on OK; Abbruch leaves the values stored before.
        m_breiteMm = mm(m_rahmen.width());
        m_hoeheMm = mm(m_rahmen.height());
        accept();
    });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button4, &QPushButton::clicked, this, [this] { Auswertungstest(); });

    auto* vorschauen = new QVBoxLayout;
    for (int i = 0; i < 4; ++i) {
        Panels[size_t(i)] = new QFrame(this);
        Panels[size_t(i)]->setFrameShape(QFrame::Panel);
        Panels[size_t(i)]->setProperty("tag", i + 1);
        Panels[size_t(i)]->setAutoFillBackground(true);
        auto* titel = new QLabel(QString::fromUtf8(kantenNamen[i]), Panels[size_t(i)]);
        Vorschauen[size_t(i)] = new QLabel(Panels[size_t(i)]);
        Vorschauen[size_t(i)]->setFixedSize(vorschau, vorschau);
        Vorschauen[size_t(i)]->setToolTip(QStringLiteral("Feinabstimmung : Pfeiltasten"));
        Vorschauen[size_t(i)]->installEventFilter(this);
        auto* layout = new QVBoxLayout(Panels[size_t(i)]);
        layout->setContentsMargins(3, 3, 3, 3);
        layout->addWidget(titel);
        layout->addWidget(Vorschauen[size_t(i)]);
        vorschauen->addWidget(Panels[size_t(i)]);
    }
    vorschauen->addStretch();

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(TrackBar1, 1);
    knoepfe->addWidget(Button4);
    knoepfe->addWidget(Button1);
    knoepfe->addWidget(Button2);
    auto* oben = new QHBoxLayout;
    oben->addWidget(ImgView321, 1);
    oben->addLayout(vorschauen);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(oben, 1);
    layout->addLayout(knoepfe);

    // Key preview: the arrow keys tune the frame wherever the focus is.
    for (QWidget* kind : findChildren<QWidget*>())
        kind->installEventFilter(this);
    resize(1000, 760);
}

TTestViewForm::~TTestViewForm() = default;

double TTestViewForm::mm(int pixel) const
{
    // Pixels to millimetres, rounded to a tenth: 1800 pixels / 300 × 25.4 = 152.4 mm.
    return std::round(pixel / dpi * 25.4 * 10) / 10;
}

void TTestViewForm::setBild(const Bitmap32& bild)
{
    m_bild = bild;
    m_qbild = qtBild(bild);
    m_bildItem->setPixmap(QPixmap::fromImage(m_qbild));
    m_szene->setSceneRect(QRectF(0, 0, bild.width(), bild.height()));
    // Only the first picture gets the default frame set 100 pixels in; later pictures keep the
    // current frame, clamped to their size.
    if (!m_rahmenGesetzt) {
        m_rahmenGesetzt = true;
        setRahmen(QRect(rand, rand, bild.width() - 2 * rand, bild.height() - 2 * rand));
    } else {
        setRahmen(m_rahmen);
    }
}

void TTestViewForm::setRahmen(const QRect& rahmen)
{
    // The frame stays on the picture and keeps at least one pixel.
    QRect r = rahmen.normalized().intersected(QRect(0, 0, m_bild.width(), m_bild.height()));
    if (r.width() < 1 || r.height() < 1)
        r = QRect(0, 0, std::max(m_bild.width(), 1), std::max(m_bild.height(), 1));
    m_rahmen = r;
    rahmenGeaendert();
}

void TTestViewForm::rahmenGeaendert()
{
    m_gummiband->setRect(QRectF(m_rahmen));
    setWindowTitle(QString::fromStdString(FloatToStr(mm(m_rahmen.width())) + "/" + FloatToStr(mm(m_rahmen.height()))));
    for (int k = 1; k <= 4; ++k)
        vorschauZeichnen(k);
}

void TTestViewForm::vorschauZeichnen(int kante)
{
    const QRect& r = m_rahmen;
    QPoint mitte;
    switch (kante) {
    case 1:
        mitte = QPoint(r.left(), r.top() + r.height() / 2);
        break;
    case 2:
        // Right and bottom use left + width and top + height, one pixel past QRect's right() and
        // bottom().
        mitte = QPoint(r.left() + r.width(), r.top() + r.height() / 2);
        break;
    case 3:
        mitte = QPoint(r.left() + r.width() / 2, r.top());
        break;
    default:
        mitte = QPoint(r.left() + r.width() / 2, r.top() + r.height());
        break;
    }
    QPixmap bild(vorschau, vorschau);
    bild.fill(Qt::darkGray);
    QPainter maler(&bild);
    if (!m_qbild.isNull()) {
        // 75 picture pixels around the edge's middle, twice as large, centred in the preview.
        const QImage teil = m_qbild.copy(mitte.x() - ausschnitt / 2, mitte.y() - ausschnitt / 2, ausschnitt, ausschnitt)
                                .scaled(2 * ausschnitt, 2 * ausschnitt, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        maler.drawImage(QPoint((vorschau - teil.width()) / 2, (vorschau - teil.height()) / 2), teil);
    }
    // Green: where the edge lies now; red: two pixels either side, for judging the distance.
    const int m = vorschau / 2 + 1;
    const bool senkrecht = kante <= 2;
    const auto linie = [&](const QColor& farbe, int versatz) {
        maler.setPen(farbe);
        if (senkrecht)
            maler.drawLine(m + versatz, 0, m + versatz, vorschau);
        else
            maler.drawLine(0, m + versatz, vorschau, m + versatz);
    };
    linie(Qt::green, 0);
    linie(Qt::red, -4);
    linie(Qt::red, 4);
    maler.end();
    Vorschauen[size_t(kante - 1)]->setPixmap(bild);
}

void TTestViewForm::kanteWaehlen(int kante)
{
    m_kante = kante;
    for (int i = 0; i < 4; ++i) {
        QPalette farben = palette();
        // The chosen panel's background turns red, and the others get the dialog's palette back.
        if (i + 1 == kante)
            farben.setColor(QPalette::Window, Qt::red);
        Panels[size_t(i)]->setPalette(farben);
    }
}

void TTestViewForm::tasteGedrueckt(int taste, const QString& text)
{
    QRect r = m_rahmen;
    switch (taste) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        // Left and right move only edge 1 (left) or edge 2 (right), by one picture pixel. With a
        // top or bottom edge chosen they change nothing, but the frame is still redrawn.
        const int d = taste == Qt::Key_Left ? -1 : 1;
        if (m_kante == 1)
            r.setLeft(r.left() + d);
        else if (m_kante == 2)
            r.setRight(r.right() + d);
        break;
    }
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // Up and down likewise move only edge 3 or 4.
        const int d = taste == Qt::Key_Up ? -1 : 1;
        if (m_kante == 3)
            r.setTop(r.top() + d);
        else if (m_kante == 4)
            r.setBottom(r.bottom() + d);
        break;
    }
    default:
        // Any other printable key is echoed in a message box and leaves the frame untouched.
        if (!text.isEmpty() && text.at(0).isPrint())
            MessageBox::information(this, text);
        return;
    }
    setRahmen(r);
}

bool TTestViewForm::eventFilter(QObject* objekt, QEvent* ereignis)
{
    // A press on a preview picks its edge and is consumed.
    if (ereignis->type() == QEvent::MouseButtonPress) {
        for (int i = 0; i < 4; ++i)
            if (objekt == Vorschauen[size_t(i)]) {
                kanteWaehlen(i + 1);
                return true;
            }
    }
    if (ereignis->type() == QEvent::KeyPress) {
        const auto* taste = static_cast<QKeyEvent*>(ereignis);
        const int k = taste->key();
        const bool pfeil = k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Up || k == Qt::Key_Down;
        const bool zeichen = !taste->text().isEmpty() && taste->text().at(0).isPrint();
        // Arrows and printable characters are taken from whichever filtered child has focus, so,
        // for example, arrows do not move the slider or the focus.
        if (pfeil || zeichen) {
            tasteGedrueckt(k, taste->text());
            return true;
        }
    }
    return QDialog::eventFilter(objekt, ereignis);
}

// Handles keys the dialog receives itself; other keys, such as Escape, go on to QDialog.
void TTestViewForm::keyPressEvent(QKeyEvent* ereignis)
{
    const int k = ereignis->key();
    if (k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Up || k == Qt::Key_Down
        || (!ereignis->text().isEmpty() && ereignis->text().at(0).isPrint())) {
        tasteGedrueckt(k, ereignis->text());
        return;
    }
    QDialog::keyPressEvent(ereignis);
}

void TTestViewForm::Auswertungstest()
{
    const AuswertungstestErgebnis ergebnis = scanner::Auswertungstest(m_bild);
    // A non-empty error text ends the test with a message and no log line.
    if (!ergebnis.fehler.empty()) {
        MessageBox::fehler(this, QString::fromStdString(ergebnis.fehler));
        return;
    }
    doLog("Auswertungstest: " + std::to_string(ergebnis.treffer) + " Treffer, " + ergebnis.versatz);
    // files.so leaves its working picture beside the program; show what it worked on.
    const auto arbeitsbild = programFolder() / "work.bmp";
    std::error_code fehler;
    // The picture from work.bmp replaces the shown one and m_bild through setBild, keeping the
    // frame; a missing or unreadable file leaves the scan shown.
    if (std::filesystem::exists(arbeitsbild, fehler)) {
        const ImageResult geladen = readBmpFile(arbeitsbild);
        if (geladen.ok())
            setBild(geladen.bitmap);
    }
    // The hit count is shown whether or not work.bmp was loaded.
    MessageBox::information(this, QString::number(ergebnis.treffer) + QStringLiteral(" Treffer gefunden"));
}

} // namespace riq::scanner
