/*
 * Draws passes as QML cards and checks them in two ways: by the properties of the items found by
 * their object names, and by the pixels or barcodes of the grabbed picture. Most tests build or
 * load a Pass, hand it to a CardWindow through render() and look at both; pictureRect() links the
 * two by turning an item's place into device pixels, where inkIn(), pixelsLike() and scan() then
 * look. Other tests run the viewer as a program and judge its exit code, messages and picture
 * file, or load small QML documents. The engine is made once and shared by the tests, while
 * cleanup() puts back the locale and layout direction of the process after every run.
 */
#include "barcodereader.h"
#include "barcodesymbol.h"
#include "cardwindow.h"
#include "itemtree.h"
#include "linkrecorder.h"
#include "packagebuilder.h"
#include "testimage.h"
#include "toolrun.h"

#include <zentrin/fieldformatter.h>
#include <zentrin/pass.h>
#include <zentrin/passes.h>

#include <QBuffer>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimeZone>

#include <memory>
#include <optional>

#include <sys/stat.h>

using namespace Zentrin;

namespace {

// Where the tests leave their pictures for people to look at. initTestCase() makes the folder; the
// tests only save into it and fail when saving does.
const QString screenshotDir = QStringLiteral(ZENTRIN_SCREENSHOT_DIR);

// Image.status of Qt Quick.
enum ImageStatus { Null, Ready, Loading, Error };

// The name comes with its suffix, since both single passes and the bundle lie in the same folder.
QString samplePath(const QString &name)
{
    return QStringLiteral(ZENTRIN_SAMPLE_PASSES_DIR) + QLatin1Char('/') + name;
}

// Searches the tree depth first and stops at the first image in error. Hidden items are searched
// too, so an image that failed to load is found even where the card hides it.
bool hasFailedImage(const QQuickItem *item)
{
    // The class is asked for by name because QQuickImageBase is private to Qt Quick. Its status
    // arrives as a number, so the order of ImageStatus above has to match Image.status: Null is 0,
    // Ready 1, Loading 2 and Error 3. An image without a source is Null and does not count as
    // failed.
    if (item->inherits("QQuickImageBase") && item->property("status").toInt() == Error)
        return true;
    // childItems() returns a new list at each call; the local keeps one list, from which both
    // iterators below are taken.
    const QList<QQuickItem *> children = item->childItems();
    return std::any_of(children.cbegin(), children.cend(), hasFailedImage);
}

// Where an item lies in the window's picture, in device pixels.
QRect pictureRect(const QQuickItem *item, qreal ratio)
{
    // The scene's origin is taken as the picture's top left corner, so scaling by the ratio is all
    // that is left to do.
    const QRectF scene = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    // Rounds outwards, so that no partly covered pixel is lost. An item from 10.25 to 30.25 points
    // at ratio 2 covers 20.5 to 60.5 pixels; the rectangle then runs from pixel 20 to pixel 60, 41
    // pixels wide.
    return QRectF(scene.topLeft() * ratio, scene.size() * ratio).toAlignedRect();
}

// Tells colours apart with a tolerance, because the edges of drawn text blend into the background.
// Alpha is not looked at.
bool differs(QColor a, QColor b)
{
    // The three channel distances are added up. Against rgb(40, 40, 120), the colour rgb(70, 70,
    // 150) gives 30 + 30 + 30 = 90 and still counts as the same; one step more in any channel
    // makes it differ.
    return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) > 90;
}

// The span of what is drawn in an area, found by inkIn(). Both ends are columns of the picture in
// device pixels, not relative to the area, and both hold ink.
struct Ink
{
    int left;
    int right;
    // Both ends are included: ink in column 5 alone has a width of 1, not 0.
    int width() const { return right - left + 1; }
};

// The columns of the area that hold a pixel clearly unlike the background.
std::optional<Ink> inkIn(const QImage &picture, const QRect &area, QColor background)
{
    // Stays empty while only background has been seen, which lets callers tell an empty area from
    // a narrow text.
    std::optional<Ink> ink;
    // Keeps the loops within the picture, as an item may reach beyond it. An area wholly outside
    // gives an empty rectangle, whose right lies before its left, so no column is visited and the
    // result is empty.
    const QRect bounded = area & picture.rect();
    for (int x = bounded.left(); x <= bounded.right(); ++x) {
        for (int y = bounded.top(); y <= bounded.bottom(); ++y) {
            if (differs(picture.pixelColor(x, y), background)) {
                // The first column hit stays as the left end while each later hit moves the right
                // one. Hits in columns 12, 15 and 20 give 12 to 20: gaps between letters belong to
                // the span.
                ink = Ink { ink ? ink->left : x, x };
                // One pixel is enough for a column, so the rest of it need not be read.
                break;
            }
        }
    }
    return ink;
}

// Counts the pixels that differs() cannot tell from the colour, with the same tolerance. The tests
// use it to show that a text or picture is really drawn, or with a result of 0 that a colour
// appears nowhere. It says little where the colour sought lies close to the background, since then
// the background is counted as well.
int pixelsLike(const QImage &picture, const QRect &area, QColor colour)
{
    int count = 0;
    // As in inkIn(), an area outside the picture leaves nothing to count and gives 0.
    const QRect bounded = area & picture.rect();
    for (int y = bounded.top(); y <= bounded.bottom(); ++y) {
        for (int x = bounded.left(); x <= bounded.right(); ++x)
            count += differs(picture.pixelColor(x, y), colour) ? 0 : 1;
    }
    return count;
}

// The text of the barcode that a scanner finds in the picture, or a null string.
QString scan(const QImage &picture, BarcodeSymbology symbology = BarcodeSymbology::Unknown)
{
    // Tests that expect a barcode name its symbology; tests that expect none leave it Unknown. The
    // decoder is told to try harder, which makes finding a symbol in a whole card likelier and
    // also makes a null result a stronger sign that none is there.
    const auto reading = readBarcode(picture, readerFormats(symbology), ZXing::DecodeHints().setTryHarder(true));
    return reading ? reading->text : QString();
}

// A field whose label is its key, for tests that care only about the value or the field's
// presence. The card's items are found by the key, as "value-" or "label-" followed by it.
QJsonObject textField(const char *key, const QString &value)
{
    return { { QStringLiteral("key"), QLatin1String(key) },
             { QStringLiteral("label"), QLatin1String(key) },
             { QStringLiteral("value"), value } };
}

// A generic pass whose only barcode has the given members; a null text leaves its member out.
QByteArray passWithBarcode(const QString &format, const QString &encoding, const QString &message,
                           const QString &altText)
{
    QJsonObject barcode;
    // Kept in a table so that the rule for null texts is written once for all four members.
    const std::pair<const char *, QString> members[]
        = { { "format", format }, { "messageEncoding", encoding }, { "message", message }, { "altText", altText } };
    for (const auto &[name, value] : members) {
        // Null and empty are different here: QString() leaves the member out, while
        // QStringLiteral("") writes it as an empty text. The "empty message" row of
        // barcodeMessages() depends on that, as it needs a message member that is present but
        // holds nothing.
        if (!value.isNull())
            barcode.insert(QLatin1String(name), value);
    }
    QJsonObject json = PackageBuilder::passObject(
        "generic", { { QStringLiteral("primaryFields"), QJsonArray { textField("name", QStringLiteral("Test")) } } });
    json.insert(QStringLiteral("backgroundColor"), QStringLiteral("rgb(40, 40, 120)"));
    json.insert(QStringLiteral("foregroundColor"), QStringLiteral("rgb(255, 255, 255)"));
    // The list holds this one barcode even when its members are unusable, so the card's handling
    // of a bad barcode can be tested rather than that of a missing one.
    json.insert(QStringLiteral("barcodes"), QJsonArray { barcode });
    return PackageBuilder::package(json);
}

// The visible texts of an item's tree, each with the rectangle its glyphs take in the scene.
struct ShownText
{
    // Not owned: the item belongs to the window's scene, so a list of these must not be used after
    // its window has gone.
    QQuickItem *item;
    // In points of the scene, unlike the rectangles of pictureRect(), and only as large as the
    // laid out text, which may be smaller or larger than the item.
    QRectF drawn;
};

// Walks from the item up to the root. Visibility alone would not need the walk, since isVisible()
// already takes the parents into account, but an item's opacity is only its own: a child of a
// fully transparent parent still reports 1. Anything above 0 counts as shown.
bool shownInScene(const QQuickItem *item)
{
    // A null item makes no turn of the loop and counts as shown, so the result of a lookup has to
    // be tested for null before it comes here.
    for (; item; item = item->parentItem()) {
        if (!item->isVisible() || item->opacity() == 0)
            return false;
    }
    return true;
}

// Appends to the list in the order of the tree, a parent before its children. The list is not
// cleared first.
void collectTexts(QQuickItem *item, QList<ShownText> *texts)
{
    // Ends the whole branch: under a hidden or transparent item nothing can be seen.
    if (!shownInScene(item))
        return;
    // Empty texts are left out because they draw nothing, and a rectangle without a size would say
    // nothing about overlaps.
    if (item->inherits("QQuickText") && !item->property("text").toString().isEmpty()) {
        // The width of the laid out text, which can exceed the item's own when the text does not
        // fit. realPassesFit() relies on that to find texts that stick out.
        const qreal width = item->property("contentWidth").toReal();
        // The effective alignment is read rather than the one set: it has the layout direction
        // already worked in, so right-to-left cards are measured on the right side.
        const auto alignment = Qt::Alignment(item->property("effectiveHorizontalAlignment").toInt());
        // Where the text begins within its item. A text 40 wide in an item 100 wide starts at 60
        // when aligned to the right, at 30 when centred and at 0 otherwise.
        const qreal x = alignment & Qt::AlignRight ? item->width() - width
            : alignment & Qt::AlignHCenter         ? (item->width() - width) / 2
                                                   : 0;
        texts->append({ item, item->mapRectToScene(QRectF(x, 0, width, item->property("contentHeight").toReal())) });
    }
    // Children are visited whether or not this item was a text, since any item can hold others.
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children)
        collectTexts(child, texts);
}

QJsonObject field(const QString &key, const QString &label, const QString &value, const QJsonObject &more = {})
{
    // Starts from the extra members and writes the three fixed ones over them, so a key, label or
    // value inside `more` loses to the argument of that name.
    QJsonObject object = more;
    object.insert(QStringLiteral("key"), key);
    object.insert(QStringLiteral("label"), label);
    object.insert(QStringLiteral("value"), value);
    return object;
}

// A pass with readable colours of its own, so tests do not depend on what the card picks when none
// are given. The members are set after the sections are in place; a caller that needs another
// colour inserts it again, which replaces this one, as posterGenericFace() does.
QJsonObject passOfType(const char *type, const QJsonObject &sections)
{
    QJsonObject json = PackageBuilder::passObject(type, sections);
    json.insert(QStringLiteral("backgroundColor"), QStringLiteral("rgb(24, 40, 72)"));
    json.insert(QStringLiteral("foregroundColor"), QStringLiteral("rgb(255, 255, 255)"));
    json.insert(QStringLiteral("labelColor"), QStringLiteral("rgb(170, 200, 230)"));
    return json;
}

} // namespace

// Qt Test runs the private slots as test functions. One with a twin ending in _data runs once for
// each row that the twin adds, and QFETCH reads the row's values by column name, so names and
// types in the two have to agree. initTestCase() runs once before all of them, cleanup() after
// every function and every row.
class tst_View : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void sampleFronts_data();
    void sampleFronts();
    void sampleBacks_data();
    void sampleBacks();
    void picturesByPassType_data();
    void picturesByPassType();
    void cardClippedUnderItsHeader_data();
    void cardClippedUnderItsHeader();
    void germanCatalogShowsGermanLabels();
    void naturalAlignmentFollowsLayoutDirection_data();
    void naturalAlignmentFollowsLayoutDirection();
    void barcodeMessages_data();
    void barcodeMessages();
    void binaryPayloadOnTheCard_data();
    void binaryPayloadOnTheCard();
    void imageAddressesMadeByHand_data();
    void imageAddressesMadeByHand();
    void passImagesLoadOnThePassThread();
    void passImageDensities_data();
    void passImageDensities();
    void viewerScreenshots_data();
    void viewerScreenshots();
    void viewerRefusesWhatIsNoPass();
    void viewerOpensOnlyRegularFiles_data();
    void viewerOpensOnlyRegularFiles();
    void barcodesScanAtEveryRatio_data();
    void barcodesScanAtEveryRatio();
    void barcodeTooLargeForTheCard();
    void realPassesFit_data();
    void realPassesFit();
    void routeEndsShareTheirLines_data();
    void routeEndsShareTheirLines();
    void unreadableColoursGiveWay_data();
    void unreadableColoursGiveWay();
    void backgroundPictureBlurredAndFilling();
    void markupIsShownAsWritten();
    void longTextsAreCut();
    void backLinksOpenWithTheDesktop();
    void additionalInfoFieldsOnTheBack();
    void posterGenericFace();
    void moduleExportsOnlyTheCard_data();
    void moduleExportsOnlyTheCard();
    void valuesFollowTheCardsLocaleAndZone_data();
    void valuesFollowTheCardsLocaleAndZone();

private:
    // The card of the pass in `window`, fully loaded; a null image when it fails.
    QImage render(CardWindow &window, Pass *pass, bool back = false);

    // Shared by the windows and components of the tests, which are locals and therefore gone
    // before it. Sharing also means that whatever the engine caches lasts from one test to the
    // next; tests that mind this turn the image cache off.
    std::unique_ptr<QQmlEngine> m_engine;
    // The default locale at the time the test object is made, before any test has changed it.
    // cleanup() returns to it.
    QLocale m_locale;
};

void tst_View::initTestCase()
{
    // A check that fails in this function makes Qt Test skip all the tests, so nothing below has
    // to handle a missing engine or folder.
    m_engine = std::make_unique<QQmlEngine>();
    // Has to come before the first document that imports ambrel.pkpass.view, or the engine would
    // not find the module in the build folder.
    m_engine->addImportPath(QStringLiteral(ZENTRIN_QML_BUILD_IMPORT_PATH));
    // mkpath() also succeeds when the folder is already there, so repeated runs pass.
    QVERIFY(QDir().mkpath(screenshotDir));
}

void tst_View::cleanup()
{
    // Both settings belong to the process, not to a window. cleanup() runs even when a check has
    // failed and left its function early, so a German locale or a right-to-left layout cannot leak
    // into the next row.
    QLocale::setDefault(m_locale);
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

// Takes the card through three steps that can each go wrong: showing it, waiting for its pictures,
// grabbing the window. QVERIFY can only leave functions that return nothing, so here a failure
// becomes a warning plus a null image, and the callers check for that. The window stays open
// afterwards, and its items can be inspected next to the picture.
QImage tst_View::render(CardWindow &window, Pass *pass, bool back)
{
    // The width of 320 points is what the numbers in the tests rest on: 640 pixels at ratio 2, for
    // instance, and the height expected of a poster.
    if (!window.show(pass, back, QSize(320, 0))) {
        qWarning().noquote() << window.errorString();
        return {};
    }
    // Grabbing earlier could catch the card before its logo or barcode has arrived, and the pixel
    // checks would fail at random.
    if (!window.waitUntilLoaded()) {
        qWarning("The card did not finish loading");
        return {};
    }
    // The grabbed picture is in device pixels, which is why callers scale item positions by the
    // window's ratio before looking into it.
    return window.grab();
}

void tst_View::sampleFronts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("marked");
    // The samples expired in 2025; the coupon is voided as well.
    QTest::newRow("boarding pass, expired") << QStringLiteral("boarding") << true;
    QTest::newRow("event ticket with strip, expired") << QStringLiteral("event") << true;
    QTest::newRow("coupon, voided") << QStringLiteral("coupon") << true;
    QTest::newRow("store card") << QStringLiteral("storecard") << false;
    QTest::newRow("generic pass with thumbnail") << QStringLiteral("generic") << false;
}

void tst_View::sampleFronts()
{
    // For each sample, the same card is judged by its colours, its barcode, its mark and its
    // images. The name serves twice, for the sample to load and for the screenshot to save.
    QFETCH(QString, name);
    QFETCH(bool, marked);
    // A pass that cannot be read comes back as null, hence the check. It is declared before the
    // window here and in the other tests that render: locals are destroyed in reverse order, so
    // the card goes before the pass it shows.
    const std::unique_ptr<Pass> pass(Pass::fromFile(samplePath(name + QLatin1String(".pkpass"))));
    QVERIFY(pass);
    CardWindow window(m_engine.get());
    const QImage picture = render(window, pass.get());
    QVERIFY(!picture.isNull());
    QVERIFY(picture.save(screenshotDir + QLatin1Char('/') + name + QLatin1String(".png")));
    const qreal ratio = window.window()->devicePixelRatio();
    // The sizes below are only right at this ratio. On a platform with another one the test stops
    // here with a plain number instead of failing later in some pixel check.
    QCOMPARE(ratio, 2.0);
    QCOMPARE(picture.width(), 640);

    // Beside the barcode the card shows nothing but its background colour.
    const QQuickItem *panel = findItem(window.card(), QStringLiteral("barcode"));
    QVERIFY(panel && panel->isVisible());
    // The item tells where the barcode is, so the test does not need to know how each type of pass
    // is laid out.
    const QRect panelArea = pictureRect(panel, ratio);
    // Six points from the card's left edge, 12 pixels at ratio 2, level with the middle of the
    // barcode panel. The check below makes sure that this is really beside the panel and not on
    // it.
    const QPoint bare(int(6 * ratio), panelArea.center().y());
    QVERIFY(bare.x() < panelArea.left());
    // Compared as 8-bit rgb() values: QColor's own comparison also looks at the colour model, the
    // alpha and finer channel values, in which two colours that look alike may differ.
    QCOMPARE(picture.pixelColor(bare).rgb(), pass->backgroundColor().rgb());

    // Aimed at the barcode, as a scanner would be: elsewhere on the card a thumbnail
    // can look like a finder pattern.
    const Barcode barcode = pass->barcodes().value(0);
    QCOMPARE(scan(picture.copy(panelArea), barcode.symbology()), barcode.message());

    // The item has to exist on every sample; only its visibility depends on the row. Where it
    // should show, its own colour must also turn up among the pixels at its place, so a mark that
    // is visible but not painted fails.
    const QQuickItem *mark = findItem(window.card(), QStringLiteral("mark"));
    QVERIFY(mark);
    QCOMPARE(mark->isVisible(), marked);
    if (marked)
        QVERIFY(pixelsLike(picture, pictureRect(mark, ratio), mark->property("color").value<QColor>()) > 0);
    QVERIFY(!hasFailedImage(window.card()));
}

void tst_View::sampleBacks_data()
{
    QTest::addColumn<QString>("name");
    // The names serve as row tags and file names at once, so a failure names the sample directly.
    for (const char *name : { "boarding", "event", "coupon", "storecard", "generic" })
        QTest::newRow(name) << QLatin1String(name).toString();
}

void tst_View::sampleBacks()
{
    QFETCH(QString, name);
    const std::unique_ptr<Pass> pass(Pass::fromFile(samplePath(name + QLatin1String(".pkpass"))));
    QVERIFY(pass);
    CardWindow window(m_engine.get());
    // The last argument turns the card over; everything else about rendering is the same as for
    // the front.
    const QImage picture = render(window, pass.get(), true);
    QVERIFY(!picture.isNull());
    QVERIFY(picture.save(screenshotDir + QLatin1Char('/') + name + QLatin1String("-back.png")));
    const qreal ratio = window.window()->devicePixelRatio();

    QQuickItem *back = findItem(window.card(), QStringLiteral("back"));
    QVERIFY(back);
    // The first back field stands for the rest. value(0) gives a default-made Field when the list
    // is empty, whose key would then lead to no item that fits.
    const Field field = pass->backFields().value(0);
    const QQuickItem *value = findItem(back, QLatin1String("value-") + field.key());
    QVERIFY(value);
    // The expected text comes from the library's own formatter with its default settings, so the
    // card has to format values just as the library does.
    QCOMPARE(value->property("text").toString(), FieldFormatter().text(field));
    // A correct text property does not prove that anything can be seen. The picture is therefore
    // asked twice: whether something stands out from the background at that place, and whether
    // some of it has the foreground colour.
    const QRect valueArea = pictureRect(value, ratio);
    QVERIFY(inkIn(picture, valueArea, pass->backgroundColor()));
    QVERIFY(pixelsLike(picture, valueArea, pass->foregroundColor()) > 0);

    // The front, barcode and all, is out of sight.
    QVERIFY(scan(picture).isNull());
    // A point in the middle, 8 points above the lower edge, so 16 pixels at ratio 2. On the back
    // it must show the bare background.
    QCOMPARE(picture.pixelColor(picture.width() / 2, picture.height() - int(8 * ratio)).rgb(),
             pass->backgroundColor().rgb());
}

void tst_View::picturesByPassType_data()
{
    QTest::addColumn<QByteArray>("typeMember");
    // Used for two things that have to agree: the picture's file name in the package, without
    // ".png", and the object name of the item that shows it.
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QSize>("size");
    // Whether the card shows the picture; when it does, the picture's item has its name.
    QTest::addColumn<bool>("shown");
    QTest::newRow("logo") << QByteArray("storeCard") << QStringLiteral("logo") << QSize(160, 50) << true;
    QTest::newRow("strip of a coupon") << QByteArray("coupon") << QStringLiteral("strip") << QSize(375, 123) << true;
    QTest::newRow("strip of an event ticket")
        << QByteArray("eventTicket") << QStringLiteral("strip") << QSize(375, 98) << true;
    QTest::newRow("background of an event ticket")
        << QByteArray("eventTicket") << QStringLiteral("background") << QSize(180, 220) << true;
    QTest::newRow("thumbnail of a generic pass")
        << QByteArray("generic") << QStringLiteral("thumbnail") << QSize(90, 90) << true;
    QTest::newRow("thumbnail of an event ticket")
        << QByteArray("eventTicket") << QStringLiteral("thumbnail") << QSize(90, 90) << true;
    QTest::newRow("footer of a boarding pass")
        << QByteArray("boardingPass") << QStringLiteral("footer") << QSize(286, 15) << true;
    // These types have no place for the picture.
    QTest::newRow("no strip on a boarding pass")
        << QByteArray("boardingPass") << QStringLiteral("strip") << QSize(375, 123) << false;
    QTest::newRow("no background on a store card")
        << QByteArray("storeCard") << QStringLiteral("background") << QSize(180, 220) << false;
    QTest::newRow("no thumbnail on a coupon")
        << QByteArray("coupon") << QStringLiteral("thumbnail") << QSize(90, 90) << false;
}

void tst_View::picturesByPassType()
{
    QFETCH(QByteArray, typeMember);
    QFETCH(QString, picture);
    QFETCH(QSize, size);
    QFETCH(bool, shown);
    // A pink found nowhere else in the pass. From the background rgb(30, 90, 40) it is 220 + 70 +
    // 120 = 410 away, far above the 90 of differs(), so every pixel counted below must come from
    // the picture.
    const QColor paint(250, 20, 160);
    const QJsonObject fields { { QStringLiteral("primaryFields"),
                                 QJsonArray { textField("name", QStringLiteral("A")) } } };
    QJsonObject json = PackageBuilder::passObject(typeMember.constData(), fields);
    json.insert(QStringLiteral("backgroundColor"), QStringLiteral("rgb(30, 90, 40)"));
    // The package holds just the pass and this one picture, so nothing else can take the picture's
    // place.
    const std::unique_ptr<Pass> pass(Pass::fromData(
        PackageBuilder().addPassJson(json).addFile(picture + QLatin1String(".png"), filledPng(size, paint)).build()));
    QVERIFY(pass);
    CardWindow window(m_engine.get());
    const QImage card = render(window, pass.get());
    QVERIFY(!card.isNull());
    const qreal ratio = window.window()->devicePixelRatio();

    const QQuickItem *item = findItem(window.card(), picture);
    if (!shown) {
        // A face may lack the item altogether or only hide it; both are right. The count over the
        // whole card then makes sure that the picture is not drawn under some other name either.
        QVERIFY(!item || !item->isVisible());
        QCOMPARE(pixelsLike(card, card.rect(), paint), 0);
        return;
    }
    QVERIFY(item && item->isVisible());
    // Inside the corner of the picture's place, where no text lies over it.
    const QRect area = pictureRect(item, ratio);
    // Six points in from the top right corner, clear of the edge. The colours can be compared
    // exactly, although the picture is scaled and the event ticket's background blurred, because
    // an image of a single colour keeps it under both.
    QCOMPARE(card.pixelColor(area.right() - int(6 * ratio), area.top() + int(6 * ratio)).rgb(), paint.rgb());
}

void tst_View::cardClippedUnderItsHeader_data()
{
    QTest::addColumn<QByteArray>("typeMember");
    QTest::addColumn<QString>("picture");
    // The items under the header that a card clipped by its own parent leaves out.
    QTest::addColumn<QStringList>("leftOut");
    QTest::newRow("event ticket with a strip") << QByteArray("eventTicket") << QStringLiteral("strip")
                                               << QStringList { QStringLiteral("strip"), QStringLiteral("barcode") };
    QTest::newRow("boarding pass with a footer")
        << QByteArray("boardingPass") << QStringLiteral("footer")
        << QStringList { QStringLiteral("route"), QStringLiteral("footer"), QStringLiteral("barcode") };
    // A blurred background fills the whole face, whose height depends on the rows.
    QTest::newRow("event ticket with a background keeps its rows")
        << QByteArray("eventTicket") << QStringLiteral("background") << QStringList();
}

// A stack of cards clips each card but the last under its header. Whether the card's
// own parent clips it (and its other rows are not made) or an item around that parent
// does (and they are), the picture is the same.
void tst_View::cardClippedUnderItsHeader()
{
    // Renders the same pass twice in the same visible area, once clipped by the card's direct
    // parent and once by an item further out, then compares which items exist and how the pictures
    // look.
    QFETCH(QByteArray, typeMember);
    QFETCH(QString, picture);
    QFETCH(QStringList, leftOut);
    QJsonObject json = passOfType(
        typeMember.constData(),
        { { QStringLiteral("headerFields"), QJsonArray { textField("gate", QStringLiteral("B22")) } },
          { QStringLiteral("primaryFields"),
            QJsonArray { textField("from", QStringLiteral("BER")), textField("to", QStringLiteral("LIS")) } },
          { QStringLiteral("secondaryFields"), QJsonArray { textField("seat", QStringLiteral("17C")) } } });
    json.insert(QStringLiteral("barcodes"),
                QJsonArray { QJsonObject { { QStringLiteral("format"), QStringLiteral("PKBarcodeFormatQR") },
                                           { QStringLiteral("message"), QStringLiteral("TICKET-1") },
                                           { QStringLiteral("messageEncoding"), QStringLiteral("iso-8859-1") } } });
    const std::unique_ptr<Pass> pass(
        Pass::fromData(PackageBuilder()
                           .addPassJson(json)
                           .addFile(QStringLiteral("logo.png"), filledPng(QSize(60, 20), QColor(250, 200, 40)))
                           .addFile(picture + QLatin1String(".png"), filledPng(QSize(375, 123), QColor(200, 30, 90)))
                           .build()));
    QVERIFY(pass);

    // Two items are nested around the card. The outer one has the height of the header plus 4 in
    // both runs. The inner one is either as short as that and clips, or as tall as the card and
    // leaves clipping to the outer one. So the visible area stays the same and only the card's
    // direct parent changes. The window's 368 points are the card's 320 with 24 on either side.
    QQmlComponent component(m_engine.get());
    component.setData("import QtQuick\nimport ambrel.pkpass.view\n"
                      "Window {\n"
                      "    id: window\n"
                      "    property var pass\n"
                      "    property bool parentClips\n"
                      "    width: 368; height: 120; color: \"#e8e8ec\"\n"
                      "    Item {\n"
                      "        id: outer\n"
                      "        y: 10; width: parent.width; height: Math.ceil(card.headerHeight) + 4\n"
                      "        clip: !window.parentClips\n"
                      "        Item {\n"
                      "            width: parent.width\n"
                      "            height: window.parentClips ? outer.height : card.height\n"
                      "            clip: window.parentClips\n"
                      "            PassCard { id: card; objectName: \"card\"; x: 24; width: 320; pass: window.pass; "
                      "animated: false }\n"
                      "        }\n"
                      "    }\n"
                      "}\n",
                      QUrl(QStringLiteral("clippedcard.qml")));
    QVERIFY2(component.isReady(), qPrintable(component.errorString()));
    // Indexed by parentClips itself: element 1 is the card clipped by its parent, element 0 the
    // other.
    QImage pictures[2];
    for (const bool parentClips : { true, false }) {
        // The properties are set as part of creation, so the card is built with its pass and its
        // kind of clipping from the start. The created object belongs to the caller, and the smart
        // pointer closes the window at the end of each turn.
        const std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(component.createWithInitialProperties(
            { { QStringLiteral("pass"), QVariant::fromValue(static_cast<QObject *>(pass.get())) },
              { QStringLiteral("parentClips"), parentClips } })));
        QVERIFY(window);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QQuickItem *card = findItem(window->contentItem(), QStringLiteral("card"));
        QVERIFY(card);
        // Both conditions are needed before the picture is taken: the images must be in, and the
        // outer item takes its height from the header, so until that is measured the area shown
        // would be wrong.
        QTRY_VERIFY(!isLoadingPictures(window->contentItem()) && card->property("headerHeight").toReal() > 0);
        QVERIFY(findItem(card, QStringLiteral("logo")));
        // With parentClips true each listed item must be missing; with false it must be there.
        // Without the second half, a card that never made these rows at all would pass.
        for (const QString &name : leftOut)
            QVERIFY2(!parentClips == (findItem(card, name) != nullptr), qPrintable(name));
        // For the background picture nothing is left out, so the list is empty and the loop above
        // checks nothing; this makes sure that the barcode row is made in both runs.
        if (leftOut.isEmpty())
            QVERIFY(findItem(card, QStringLiteral("barcode")));
        pictures[parentClips] = window->grabWindow();
        QVERIFY(!pictures[parentClips].isNull());
    }
    // Not a single pixel may differ, so leaving out the hidden rows has no effect on the header
    // that stays in view.
    QCOMPARE(pictures[true], pictures[false]);
}

void tst_View::germanCatalogShowsGermanLabels()
{
    // The catalog is chosen from the default locale's interface languages when the pass loads.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const std::unique_ptr<Pass> german(Pass::fromFile(samplePath(QStringLiteral("boarding.pkpass"))));
    // The German pass is already loaded and keeps its texts, though its card is only rendered
    // after this switch. The checks below would see it if the card chose the language instead.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const std::unique_ptr<Pass> english(Pass::fromFile(samplePath(QStringLiteral("boarding.pkpass"))));
    QVERIFY(german && english);

    CardWindow germanWindow(m_engine.get());
    const QImage germanPicture = render(germanWindow, german.get());
    QVERIFY(!germanPicture.isNull());
    QVERIFY(germanPicture.save(screenshotDir + QLatin1String("/boarding-de.png")));
    CardWindow englishWindow(m_engine.get());
    const QImage englishPicture = render(englishWindow, english.get());
    QVERIFY(!englishPicture.isNull());

    // Both passes come from one file, so the same key leads to the same field in either language.
    const QQuickItem *germanLabel = findItem(germanWindow.card(), QStringLiteral("label-gate"));
    const QQuickItem *englishLabel = findItem(englishWindow.card(), QStringLiteral("label-gate"));
    QVERIFY(germanLabel && englishLabel);
    QCOMPARE(germanLabel->property("text").toString(), QStringLiteral("Flugsteig"));
    QCOMPARE(englishLabel->property("text").toString(), QStringLiteral("Gate"));

    // What the picture shows there is as wide as the German word, not the English one.
    const qreal ratio = germanWindow.window()->devicePixelRatio();
    // Each picture is measured against its own pass's background, within the label's own
    // rectangle, so neighbouring fields do not count.
    const auto germanInk = inkIn(germanPicture, pictureRect(germanLabel, ratio), german->backgroundColor());
    const auto englishInk = inkIn(englishPicture, pictureRect(englishLabel, ratio), english->backgroundColor());
    QVERIFY(germanInk && englishInk);
    // contentWidth is in points and has to be scaled before it can be compared with a count of
    // pixels.
    const qreal germanWidth = germanLabel->property("contentWidth").toReal() * ratio;
    // Letters do not quite fill the width laid out for them, so up to 4 points are allowed, 8
    // pixels at ratio 2.
    QVERIFY2(qAbs(germanInk->width() - germanWidth) < 4 * ratio,
             qPrintable(QStringLiteral("ink %1, text %2").arg(germanInk->width()).arg(germanWidth)));
    // This catches a picture that still shows the shorter word. If the English ink were 40 pixels
    // wide, the German would have to be more than 60.
    QVERIFY(germanInk->width() > englishInk->width() * 3 / 2);
}

void tst_View::naturalAlignmentFollowsLayoutDirection_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("left to right") << Qt::LeftToRight;
    QTest::newRow("right to left") << Qt::RightToLeft;
}

void tst_View::naturalAlignmentFollowsLayoutDirection()
{
    QFETCH(Qt::LayoutDirection, direction);
    // Set before the window is made, so the card is laid out in this direction from the start.
    // cleanup() sets it back.
    QGuiApplication::setLayoutDirection(direction);
    const std::unique_ptr<Pass> pass(Pass::fromFile(samplePath(QStringLiteral("boarding.pkpass"))));
    QVERIFY(pass);
    CardWindow window(m_engine.get());
    const QImage picture = render(window, pass.get());
    QVERIFY(!picture.isNull());
    const qreal ratio = window.window()->devicePixelRatio();
    if (direction == Qt::RightToLeft)
        QVERIFY(picture.save(screenshotDir + QLatin1String("/boarding-rtl.png")));

    // "passenger" has no alignment of its own; "seat" asks for the right.
    const QQuickItem *natural = findItem(window.card(), QStringLiteral("value-passenger"));
    const QQuickItem *right = findItem(window.card(), QStringLiteral("value-seat"));
    QVERIFY(natural && right);
    const QRect naturalArea = pictureRect(natural, ratio);
    const auto naturalInk = inkIn(picture, naturalArea, pass->backgroundColor());
    QVERIFY(naturalInk);
    // Both gaps are counted from the item's edges to the ink. With an area from 20 to 219 and ink
    // from 22 to 90, the left gap is 2 and the right one 129.
    const int leftGap = naturalInk->left - naturalArea.left();
    const int rightGap = naturalArea.right() - naturalInk->right;
    // The field is wider than its text, so the side the text keeps to can be seen.
    QVERIFY(leftGap + rightGap > 20 * ratio);
    // Leading is the side where reading starts, so it swaps with the direction and a single check
    // covers both rows.
    const int leadingGap = direction == Qt::LeftToRight ? leftGap : rightGap;
    const int trailingGap = direction == Qt::LeftToRight ? rightGap : leftGap;
    // Less than 3 points before the text and more than 20 after it: the text has to hug its
    // leading side, and a centred one would fail.
    QVERIFY2(leadingGap < 3 * ratio && trailingGap > 20 * ratio,
             qPrintable(QStringLiteral("left gap %1, right gap %2").arg(leftGap).arg(rightGap)));

    // An alignment that the pass asks for is taken literally: the right stays the right in a
    // right-to-left layout too.
    const QRect rightArea = pictureRect(right, ratio);
    const auto rightInk = inkIn(picture, rightArea, pass->backgroundColor());
    QVERIFY(rightInk);
    QVERIFY(rightArea.right() - rightInk->right < 3 * ratio);
}

void tst_View::barcodeMessages_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("altText");
    // Null when the barcode is drawn; otherwise the text shown in its place.
    QTest::addColumn<QString>("shownText");

    const QString qr = QStringLiteral("PKBarcodeFormatQR");
    const QString latin1 = QStringLiteral("iso-8859-1");
    const QString utf8 = QStringLiteral("utf-8");
    // A null string, which does double duty: as alternative text it leaves the member out of the
    // JSON, and as shown text it means that the barcode itself is drawn.
    const QString none;
    QTest::newRow("QR, Latin-1 letters in ISO-8859-1")
        << qr << latin1 << QStringLiteral("Grüße aus Köln") << none << none;
    QTest::newRow("QR, Cyrillic and euro sign in UTF-8") << qr << utf8 << QStringLiteral("Привет, 5 €") << none << none;
    QTest::newRow("QR, encoding named in capitals")
        << qr << QStringLiteral("UTF-8") << QStringLiteral("Øresund ✓") << none << none;
    // The null encoding leaves out the messageEncoding member, which is not the same as naming an
    // empty one.
    QTest::newRow("QR, no encoding means ISO-8859-1") << qr << QString() << QStringLiteral("Café") << none << none;
    QTest::newRow("PDF417") << QStringLiteral("PKBarcodeFormatPDF417") << latin1
                            << QStringLiteral("M1DOE/JANE EXA123 BERLIS") << none << none;
    QTest::newRow("Aztec") << QStringLiteral("PKBarcodeFormatAztec") << latin1 << QStringLiteral("LIB-0042/1234")
                           << none << none;
    QTest::newRow("Code128") << QStringLiteral("PKBarcodeFormatCode128") << latin1 << QStringLiteral("CPN-2025-0815")
                             << none << none;
    QTest::newRow("Code39") << QStringLiteral("PKBarcodeFormatCode39") << latin1 << QStringLiteral("LOT 42-A") << none
                            << none;
    QTest::newRow("Codabar") << QStringLiteral("PKBarcodeFormatCodabar") << latin1 << QStringLiteral("40156-21") << none
                             << none;
    // A valid number: the first twelve digits, weighted 1 and 3 in turn, add up to 89, and 1 more
    // makes 90, so the check digit is 1.
    QTest::newRow("EAN13") << QStringLiteral("PKBarcodeFormatEAN13") << latin1 << QStringLiteral("4006381333931")
                           << none << none;
    // Interleaved 2 of 5 codes digits in pairs, so the message has an even number of them, here
    // 14.
    QTest::newRow("ITF") << QStringLiteral("PKBarcodeFormatI2of5") << latin1 << QStringLiteral("15400141288763") << none
                         << none;
    QTest::newRow("euro sign that ISO-8859-1 cannot hold, shown as the message")
        << qr << latin1 << QStringLiteral("Price 5 €") << none << QStringLiteral("Price 5 €");
    // The alternative text is given here but must not replace the symbol: an encoding that is not
    // known does not stop the barcode from being drawn.
    QTest::newRow("a name of no character set means ISO-8859-1")
        << qr << QStringLiteral("x-unknown-charset") << QStringLiteral("Café ABC") << QStringLiteral("Ticket ABC")
        << none;
    QTest::newRow("Code128 cannot hold umlauts") << QStringLiteral("PKBarcodeFormatCode128") << latin1
                                                 << QStringLiteral("Größe") << none << QStringLiteral("Größe");
    // The same digits as in the valid row above but ending in 2 instead of 1. The barcode must not
    // be drawn with a corrected digit; the message is shown as text.
    QTest::newRow("EAN13 with a wrong check digit")
        << QStringLiteral("PKBarcodeFormatEAN13") << latin1 << QStringLiteral("4006381333932") << none
        << QStringLiteral("4006381333932");
    // Looks like a real format but is not one of those used above. With both texts at hand, the
    // alternative one is preferred to the message.
    QTest::newRow("unknown format") << QStringLiteral("PKBarcodeFormatQRCode") << latin1 << QStringLiteral("XYZ")
                                    << QStringLiteral("Code XYZ") << QStringLiteral("Code XYZ");
    // Nothing can be coded from an empty message, so the alternative text takes the symbol's
    // place.
    QTest::newRow("empty message") << qr << utf8 << QStringLiteral("") << QStringLiteral("Nothing to scan")
                                   << QStringLiteral("Nothing to scan");
}

void tst_View::barcodeMessages()
{
    QFETCH(QString, format);
    QFETCH(QString, encoding);
    QFETCH(QString, message);
    QFETCH(QString, altText);
    QFETCH(QString, shownText);
    const std::unique_ptr<Pass> pass(Pass::fromData(passWithBarcode(format, encoding, message, altText)));
    QVERIFY(pass);
    CardWindow window(m_engine.get());
    const QImage picture = render(window, pass.get());
    QVERIFY(!picture.isNull());

    const QQuickItem *symbol = findItem(window.card(), QStringLiteral("symbol"));
    const QQuickItem *text = findItem(window.card(), QStringLiteral("barcodeText"));
    QVERIFY(symbol && text);
    // Only a null text means drawn, so this must not become a test for an empty one.
    const bool drawn = shownText.isNull();
    // Both items always exist, and their visibility tells which of the two the card has chosen.
    QCOMPARE(symbol->isVisible(), drawn);
    if (drawn) {
        // Read back from the card's picture and compared as text, so a wrong choice of encoding
        // shows up as wrong letters.
        QCOMPARE(scan(picture, pass->barcodes().value(0).symbology()), message);
    } else {
        QVERIFY(text->isVisible());
        QCOMPARE(text->property("text").toString(), shownText);
        // Searched for every kind of symbol, so no half drawn or altered barcode is left beside
        // the text.
        QVERIFY(scan(picture).isNull());
    }
    // A message that cannot be coded must not leave an image in error behind, even a hidden one;
    // hasFailedImage() would find it.
    QVERIFY(!hasFailedImage(window.card()));
}

void tst_View::binaryPayloadOnTheCard_data()
{
    QTest::addColumn<QString>("format");
    QTest::addRow("QR") << QStringLiteral("PKBarcodeFormatQR");
    QTest::addRow("PDF417") << QStringLiteral("PKBarcodeFormatPDF417");
    QTest::addRow("Aztec") << QStringLiteral("PKBarcodeFormatAztec");
}

// Transport tickets carry binary payloads as Latin-1 text: from pass.json to the card's
// picture, every byte stays as it is, with no ECI marker in front.
void tst_View::binaryPayloadOnTheCard()
{
    QFETCH(QString, format);
    QByteArray payload;
    // Every byte value but zero, 255 in all. The counter is an int because an unsigned char would
    // wrap from 0xff to 0 and never end the loop.
    for (int byte = 0x01; byte <= 0xff; ++byte)
        payload.append(char(byte));
    // fromLatin1() turns each byte into the character of the same number, so the JSON carries
    // U+0001 to U+00FF, and encoding them in ISO-8859-1 has to give the same bytes again.
    const std::unique_ptr<Pass> pass(
        Pass::fromData(passWithBarcode(format, QStringLiteral("iso-8859-1"), QString::fromLatin1(payload), QString())));
    QVERIFY(pass);
    CardWindow window(m_engine.get());
    const QImage picture = render(window, pass.get());
    QVERIFY(!picture.isNull());
    const QQuickItem *symbol = findItem(window.card(), QStringLiteral("symbol"));
    QVERIFY(symbol && symbol->isVisible());

    // scan() returns only the decoded text, in which bytes may have been interpreted on the way.
    // Here the raw bytes and the ECI flag matter, so the whole reading is fetched.
    const auto reading = readBarcode(picture, readerFormats(pass->barcodes().value(0).symbology()),
                                     ZXing::DecodeHints().setTryHarder(true));
    QVERIFY(reading);
    // In hexadecimal a failure can be read; many of the raw bytes are control characters.
    QCOMPARE(reading->bytes.toHex(' '), payload.toHex(' '));
    QVERIFY(!reading->hasEci);
}

void tst_View::imageAddressesMadeByHand_data()
{
    // The barcode addresses consist of a size in pixels, a number for the format, the encoding and
    // the message, the last two in Base64. Each failing row spoils one of these parts or drops
    // some, and the provider has to answer with an error instead of a picture.
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("status");
    // "QUJD" is "ABC" and "VVRGLTg" is "UTF-8", as the card writes them.
    QTest::newRow("as the card writes it")
        << QStringLiteral("image://zentrin-barcode/200x200/1/VVRGLTg/QUJD") << int(Ready);
    QTest::newRow("larger than any card")
        << QStringLiteral("image://zentrin-barcode/100000x100000/1/VVRGLTg/QUJD") << int(Error);
    QTest::newRow("no size") << QStringLiteral("image://zentrin-barcode/0x0/1/VVRGLTg/QUJD") << int(Error);
    QTest::newRow("format out of range") << QStringLiteral("image://zentrin-barcode/200x200/77/VVRGLTg/QUJD")
                                         << int(Error);
    QTest::newRow("parts missing") << QStringLiteral("image://zentrin-barcode/200x200/1") << int(Error);
    QTest::newRow("a pass that was never named") << QStringLiteral("image://zentrin-pass/999/icon/1") << int(Error);
    QTest::newRow("a pass address without ratio") << QStringLiteral("image://zentrin-pass/1/icon") << int(Error);
}

void tst_View::imageAddressesMadeByHand()
{
    QFETCH(QString, address);
    QFETCH(int, status);
    // The document is little more than an Image. Its cache is off so that a row cannot be answered
    // with a picture kept from elsewhere.
    QQmlComponent component(m_engine.get());
    component.setData("import QtQuick\nimport ambrel.pkpass.view\nImage { cache: false }\n",
                      QUrl(QStringLiteral("byhand.qml")));
    QVERIFY2(component.isReady(), qPrintable(component.errorString()));
    // A failed load prints a warning that names the document. Expecting it keeps the log quiet and
    // is a check as well, since Qt Test fails the function when an announced message does not
    // come. It has to be announced before the image is created, as loading starts there.
    if (status == Error)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("byhand.qml")));
    const std::unique_ptr<QObject> image(
        component.createWithInitialProperties({ { QStringLiteral("source"), QUrl(address) } }));
    QVERIFY(image);
    // Loading may end later than creation, so the test waits for any final status first and only
    // then compares it with the expected one.
    QTRY_VERIFY(image->property("status").toInt() != Loading);
    QCOMPARE(image->property("status").toInt(), status);
}

void tst_View::passImagesLoadOnThePassThread()
{
    // The engine loads this image on its own thread; the pass lives on a third one.
    QQmlComponent component(m_engine.get());
    // Asynchronous, so that loading does not hold up the test's own thread, which has to go on
    // while the picture is blocked.
    component.setData("import QtQuick\nimport ambrel.pkpass.view\nImage { asynchronous: true }\n",
                      QUrl(QStringLiteral("passthread.qml")));
    QVERIFY2(component.isReady(), qPrintable(component.errorString()));
    // The type is looked up by name. The document above imports the module and has to come first:
    // before that, the type would not be registered and the result would be -1.
    const int imagesType = qmlTypeId("ambrel.pkpass.view", 1, 0, "PassImages");
    QVERIFY(imagesType >= 0);
    QObject *images = m_engine->singletonInstance<QObject *>(imagesType);
    QVERIFY(images);

    // Two files of one picture with clearly different sizes, 10 and 30 pixels wide, so the width
    // of what was loaded tells which file it came from.
    const QByteArray package = PackageBuilder()
                                   .addPassJson(PackageBuilder::passObject("generic"))
                                   .addFile(QStringLiteral("icon.png"), filledPng(QSize(10, 10), Qt::red))
                                   .addFile(QStringLiteral("icon@2x.png"), filledPng(QSize(30, 30), Qt::blue))
                                   .build();
    QThread passThread;
    passThread.start();
    // Holds the pass's thread: that thread waits on it until the test or the guard below releases
    // it.
    QSemaphore resume;
    // Remembers whether the test has already let the thread go, so that the guard releases it only
    // after an early exit.
    bool resumed = false;
    // Also when a check fails: the thread must be free to end.
    const auto finish = qScopeGuard([&] {
        // If a check fails while the thread waits on the semaphore, quit() alone would not reach
        // it and wait() would never return. The guard is declared after the thread, the semaphore
        // and the flag, so it runs before they are destroyed; a QThread must not be destroyed
        // while it runs.
        if (!resumed)
            resume.release();
        passThread.quit();
        passThread.wait();
    });
    // Does nothing itself. Functions invoked with it as their context run in the event loop of the
    // thread it has been moved to.
    QObject onPassThread;
    onPassThread.moveToThread(&passThread);
    // Filled and emptied only by functions that run on the pass's thread, so that the pass is
    // created there and belongs to it.
    std::unique_ptr<Pass> pass;
    QUrl dense;
    QUrl plain;
    // Asks the singleton for an address by method name, with no need for its class. The connection
    // is direct because the lambda is called on the pass's thread and the call has to run right
    // there, whatever thread the singleton belongs to.
    auto source = [images](Pass *pass, qreal ratio) {
        QUrl url;
        QMetaObject::invokeMethod(images, "source", Qt::DirectConnection, Q_RETURN_ARG(QUrl, url),
                                  Q_ARG(Zentrin::Pass *, pass), Q_ARG(QString, QStringLiteral("icon")),
                                  Q_ARG(qreal, ratio));
        return url;
    };
    // Blocks until the function has run on the other thread. That is why it may use this
    // function's locals by reference, and why the pass and both addresses are ready in the next
    // line.
    QMetaObject::invokeMethod(
        &onPassThread,
        [&] {
            pass.reset(Pass::fromData(package));
            dense = source(pass.get(), 2);
            plain = source(pass.get(), 1);
        },
        Qt::BlockingQueuedConnection);
    QVERIFY(pass);
    QVERIFY(dense.isValid() && plain.isValid());

    // While the pass's thread is busy the picture cannot arrive.
    QSemaphore busy;
    // Only queued, not blocking: this function stops in resume.acquire(), and a blocking call
    // would wait for it forever.
    QMetaObject::invokeMethod(
        &onPassThread,
        [&] {
            busy.release();
            resume.acquire();
        },
        Qt::QueuedConnection);
    // Waits until the other thread has really entered the function. Without this the image could
    // be requested while that thread is still free, and it might load at once.
    busy.acquire();
    const std::unique_ptr<QObject> image(
        component.createWithInitialProperties({ { QStringLiteral("source"), dense } }));
    QVERIFY(image);
    // Keeps the event loop going for a while, so a picture that could be had without the pass's
    // thread would have time to arrive. It must still be loading.
    QTest::qWait(200);
    QCOMPARE(image->property("status").toInt(), int(Loading));
    // From here on the thread goes back to its event loop and can serve the request. The flag
    // follows so that the guard does not release a second time.
    resume.release();
    resumed = true;
    QTRY_COMPARE(image->property("status").toInt(), int(Ready));
    // The denser of the two files, whatever size the item gives it in points.
    QVERIFY(image->property("sourceSize").toSize().width() > 10);

    // Once the pass is gone, its addresses give nothing, and nothing crashes.
    QMetaObject::invokeMethod(
        &onPassThread, [&] { pass.reset(); }, Qt::BlockingQueuedConnection);
    // Uses the address for ratio 1, which has not been loaded yet. The other one already gave a
    // picture, and the image cache might answer for it without asking for the pass.
    const std::unique_ptr<QObject> orphan(
        component.createWithInitialProperties({ { QStringLiteral("source"), plain } }));
    QVERIFY(orphan);
    QTRY_COMPARE(orphan->property("status").toInt(), int(Error));
}

void tst_View::passImageDensities_data()
{
    QTest::addColumn<QList<int>>("ratios");
    QTest::addColumn<qreal>("windowRatio");
    // The image's sourceSize: the size it is drawn at, in points.
    QTest::addColumn<QSize>("drawnSize");
    // The width of the file shown; each density's file is 10 pixels wide per ratio, plus one.
    QTest::addColumn<int>("pixelWidth");
    // An empty QSize() has a width and height of -1 and is not valid, which here stands for no
    // size asked for.
    QTest::newRow("the window's density") << QList<int> { 1, 2, 3 } << 2.0 << QSize() << 21;
    QTest::newRow("a fractional ratio takes the next denser file") << QList<int> { 1, 2, 3 } << 1.5 << QSize() << 21;
    QTest::newRow("the densest file below the window's") << QList<int> { 1, 2 } << 3.0 << QSize() << 21;
    // With nothing at or below the window's ratio the denser file is still used, rather than
    // showing no picture.
    QTest::newRow("only denser files than the window's") << QList<int> { 3 } << 1.0 << QSize() << 31;
    QTest::newRow("drawn smaller: decoded at the drawn size") << QList<int> { 1, 2, 3 } << 2.0 << QSize(4, 4) << 21;
    // A width of 0 leaves only the height to go by. Such a size still counts as valid, unlike the
    // one made by QSize().
    QTest::newRow("drawn by its height") << QList<int> { 1, 2, 3 } << 3.0 << QSize(0, 5) << 31;
    QTest::newRow("drawn larger: never scaled up") << QList<int> { 1, 2, 3 } << 2.0 << QSize(60, 60) << 21;
}

void tst_View::passImageDensities()
{
    QFETCH(QList<int>, ratios);
    QFETCH(qreal, windowRatio);
    QFETCH(QSize, drawnSize);
    QFETCH(int, pixelWidth);
    PackageBuilder builder;
    builder.addPassJson(PackageBuilder::passObject("generic"));
    for (int ratio : ratios) {
        const QString name
            = ratio == 1 ? QStringLiteral("thumbnail.png") : QStringLiteral("thumbnail@%1x.png").arg(ratio);
        // The widths are 11, 21 and 31. The extra pixel keeps them from being multiples of each
        // other, so a file scaled from another density would not have the expected width.
        builder.addFile(name, filledPng(QSize(10 * ratio + 1, 10 * ratio + 1), Qt::green));
    }
    const std::unique_ptr<Pass> pass(Pass::fromData(builder.build()));
    QVERIFY(pass);

    QQmlComponent component(m_engine.get());
    // The address comes from PassImages.source(), just as a card would ask for it, and the
    // window's ratio is passed in by hand, so the rows do not depend on the screen of the machine.
    component.setData("import QtQuick\nimport ambrel.pkpass.view\n"
                      "Image { property var pass; property real ratio; property size drawn; cache: false; "
                      "source: PassImages.source(pass, \"thumbnail\", ratio); sourceSize: drawn }\n",
                      QUrl(QStringLiteral("densities.qml")));
    QVERIFY2(component.isReady(), qPrintable(component.errorString()));
    const std::unique_ptr<QObject> image(component.createWithInitialProperties(
        { { QStringLiteral("pass"), QVariant::fromValue(static_cast<QObject *>(pass.get())) },
          { QStringLiteral("ratio"), windowRatio },
          { QStringLiteral("drawn"), QSizeF(drawnSize) } }));
    QVERIFY(image);
    QTRY_COMPARE(image->property("status").toInt(), int(Ready));
    // Outside a window an image is loaded for the application's ratio: a sourceSize of
    // that many pixels per point, and an implicit size of the picture's pixels over it.
    const qreal appRatio = qGuiApp->devicePixelRatio();
    // The larger side is taken so that a size with only a height works: (0, 5) at an application
    // ratio of 2 gives 10 pixels. The files are square, so one number stands for both sides.
    const int drawnPixels = qRound(std::max(drawnSize.width(), drawnSize.height()) * appRatio);
    // At an application ratio of 2, a drawn size of 4 points allows 8 pixels and the file of 21
    // shrinks to 8; 60 points allow 120, and the file stays at 21. Without a drawn size the file's
    // own width is expected.
    const int shownPixels = drawnSize.isValid() ? std::min(pixelWidth, drawnPixels) : pixelWidth;
    QCOMPARE(qRound(image->property("implicitWidth").toReal() * appRatio), shownPixels);
    QCOMPARE(qRound(image->property("implicitHeight").toReal() * appRatio), shownPixels);
    // With no size asked for, sourceSize reports the file's own pixels, which shows directly which
    // density was chosen.
    if (!drawnSize.isValid())
        QCOMPARE(image->property("sourceSize").toSize().width(), pixelWidth);
}

void tst_View::viewerScreenshots_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<bool>("back");
    // Entries count from 1, as the viewer's --entry option does. Each gives two rows, one per
    // side.
    for (int entry = 1; entry <= 5; ++entry) {
        QTest::addRow("bundle entry %d, front", entry) << entry << false;
        QTest::addRow("bundle entry %d, back", entry) << entry << true;
    }
}

void tst_View::viewerScreenshots()
{
    QFETCH(int, entry);
    QFETCH(bool, back);
    // The bundle is opened here as well, through the library, so that colour and barcode can be
    // expected from the pass itself and need not be repeated in the rows.
    const QString bundlePath = samplePath(QStringLiteral("samples.pkpasses"));
    QFile bundleFile(bundlePath);
    QVERIFY(bundleFile.open(QIODevice::ReadOnly));
    const std::unique_ptr<Passes> bundle(Passes::fromData(bundleFile.readAll()));
    QVERIFY(bundle);
    // The list counts from 0, hence the minus one. An entry that does not exist gives a
    // default-made value, and the check below then stops the test if no pass comes of it.
    const std::unique_ptr<Pass> pass(Pass::fromData(bundle->passData(bundle->entries().value(entry - 1))));
    QVERIFY(pass);

    const QString output
        = screenshotDir + QStringLiteral("/viewer-%1%2.png").arg(entry).arg(back ? QStringLiteral("-back") : QString());
    // A picture left from an earlier run would otherwise be found and checked even if the viewer
    // wrote nothing this time.
    QFile::remove(output);
    // A size of 300 points at ratio 1 makes the picture exactly 300 pixels wide, which is checked
    // below.
    QStringList arguments { QStringLiteral("--screenshot"),
                            output,
                            QStringLiteral("--ratio"),
                            QStringLiteral("1"),
                            QStringLiteral("--size"),
                            QStringLiteral("300"),
                            QStringLiteral("--entry"),
                            QString::number(entry),
                            bundlePath };
    if (back)
        arguments.prepend(QStringLiteral("--back"));
    // The viewer runs as a program of its own, and all that comes back is its exit code, its
    // output and the file. On failure its error output becomes the test's message.
    const ToolRun viewer = runTool(QStringLiteral(ZENTRIN_VIEWER), arguments);
    QVERIFY2(viewer.exitCode == 0, viewer.err.constData());
    // It says where the picture is.
    QCOMPARE(QString::fromLocal8Bit(viewer.out).trimmed(), QFileInfo(output).absoluteFilePath());

    const QImage picture(output);
    QVERIFY(!picture.isNull());
    QCOMPARE(picture.width(), 300);
    // Six pixels in from the lower left corner: inside the rounding, and on the bare background on
    // either side of the card.
    QCOMPARE(picture.pixelColor(6, picture.height() - 6).rgb(), pass->backgroundColor().rgb());
    // Outside the rounded corners the picture is transparent.
    for (const QPoint corner : { QPoint(0, 0), QPoint(picture.width() - 1, 0), QPoint(0, picture.height() - 1),
                                 QPoint(picture.width() - 1, picture.height() - 1) })
        QCOMPARE(picture.pixelColor(corner).alpha(), 0);
    // The barcode sits in the lower half of the front, away from a thumbnail that can
    // look like a finder pattern.
    const Barcode barcode = pass->barcodes().value(0);
    // With an odd height the halves are rounded down, and the last row of pixels is left out,
    // which is of no matter to the barcode.
    const QImage lowerHalf = picture.copy(0, picture.height() / 2, picture.width(), picture.height() / 2);
    if (back)
        QVERIFY(scan(picture).isNull());
    else
        QCOMPARE(scan(lowerHalf, barcode.symbology()), barcode.message());
}

void tst_View::barcodesScanAtEveryRatio_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("message");
    // zbar's name of the symbology; none for those zbar does not read.
    QTest::addColumn<QByteArray>("zbarSymbology");
    QTest::addColumn<int>("cardWidth");
    QTest::addColumn<int>("ratio");

    // One entry per symbology, combined below with every size, so each symbol is tested at small
    // and large modules. The Codabar message includes its start and stop letters, A and B.
    const struct
    {
        const char *name;
        const char *format;
        const char *message;
        const char *zbar;
    } symbols[] = {
        { "Code 128 of 32 characters", "PKBarcodeFormatCode128", "TKT-2027-0103-ABCD-EFGH-JKLM-NP7", "code128" },
        { "Code 39", "PKBarcodeFormatCode39", "LOT 42-A 2027", "code39" },
        { "Codabar", "PKBarcodeFormatCodabar", "A40156-21B", "codabar" },
        { "EAN-13", "PKBarcodeFormatEAN13", "4006381333931", "ean13" },
        { "ITF", "PKBarcodeFormatI2of5", "15400141288763", "i25" },
        { "QR", "PKBarcodeFormatQR", "M1DOE/JANE EXA123 BER FRA 0815", "qrcode" },
        { "PDF417", "PKBarcodeFormatPDF417", "M1DOE/JANE EXA123 BER FRA 0815", nullptr },
        { "Aztec", "PKBarcodeFormatAztec", "M1DOE/JANE EXA123 BER FRA 0815", nullptr },
    };
    // Card widths in points and ratios: pictures 640, 960 and again 640 pixels wide. The last has
    // the same pixels as the first but a card twice as wide at ratio 1.
    const std::pair<int, int> sizes[] = { { 320, 2 }, { 320, 3 }, { 640, 1 } };
    for (const auto &symbol : symbols) {
        for (const auto &[width, ratio] : sizes) {
            // A null zbar name becomes an empty QByteArray, which the test takes as a sign to skip
            // that reader.
            QTest::addRow("%s, %d points at ratio %d", symbol.name, width, ratio)
                << QString::fromLatin1(symbol.format) << QString::fromLatin1(symbol.message) << QByteArray(symbol.zbar)
                << width << ratio;
        }
    }
}

// Drawn by the viewer at the window's ratio and read by two scanners, byte for byte.
void tst_View::barcodesScanAtEveryRatio()
{
    QFETCH(QString, format);
    QFETCH(QString, message);
    QFETCH(QByteArray, zbarSymbology);
    QFETCH(int, cardWidth);
    QFETCH(int, ratio);
    // Holds both the pass and the picture and is removed with them when the function ends, so
    // nothing of this test stays among the screenshots.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString passFile = writeFixtureFile(dir.filePath(QStringLiteral("scan.pkpass")),
                                              passWithBarcode(format, QStringLiteral("iso-8859-1"), message, {}));
    QVERIFY(!passFile.isEmpty());
    const QString output = dir.filePath(QStringLiteral("card.png"));
    const ToolRun viewer
        = runTool(QStringLiteral(ZENTRIN_VIEWER),
                  { QStringLiteral("--screenshot"), output, QStringLiteral("--ratio"), QString::number(ratio),
                    QStringLiteral("--size"), QString::number(cardWidth), passFile });
    QVERIFY2(viewer.exitCode == 0, viewer.err.constData());
    const QImage picture(output);
    QCOMPARE(picture.width(), cardWidth * ratio);

    // The symbology is read from the pass that was written, so the test needs no table of its own
    // from format names to symbologies.
    const std::unique_ptr<Pass> pass(Pass::fromFile(passFile));
    QVERIFY(pass);
    const BarcodeSymbology symbology = pass->barcodes().value(0).symbology();
    // Without the hint to try harder that scan() gives: the symbols must be clear enough for an
    // ordinary reading.
    const auto zxing = readBarcode(picture, readerFormats(symbology));
    QVERIFY2(zxing, "ZXing reads nothing");
    // ZXing leaves out the start and stop characters of Codabar, which zbar keeps.
    const QByteArray expected = message.toLatin1();
    // Takes one character off each end for Codabar: "A40156-21B" has 10 characters, and 8 of them
    // from the second on give "40156-21".
    QCOMPARE(zxing->bytes, symbology == BarcodeSymbology::Codabar ? expected.mid(1, expected.size() - 2) : expected);
    if (!zbarSymbology.isEmpty()) {
        // A second, independent reader, so that a mistake shared by the encoder and one decoder
        // does not go unnoticed. It must give the message in full, start and stop characters
        // included.
        const auto zbar = readWithZbar(picture, zbarSymbology.constData());
        QVERIFY2(zbar, "zbar reads nothing");
        QCOMPARE(*zbar, expected);
    }

    // Bars of a linear symbol are whole modules of one width, the widest that the card holds.
    if (symbology == BarcodeSymbology::QR || symbology == BarcodeSymbology::PDF417
        || symbology == BarcodeSymbology::Aztec)
        return;
    // The row across the bars changes between dark and light most often; its runs are
    // the card's edge, the panel's margin with the quiet zone, the bars and spaces, the
    // margin again and the other edge.
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    // Will hold the run lengths of the row with the most changes between dark and light, which is
    // a row through the bars.
    QList<int> runs;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar *line = grey.constScanLine(y);
        // Begins with a run of one for the first pixel; the loop starts at the second and either
        // lengthens the last run or opens a new one.
        QList<int> lineRuns { 1 };
        for (int x = 1; x < grey.width(); ++x) {
            // Splits grey values at the middle, so each pixel counts as plainly dark or light.
            // Whether a run is dark is not recorded, only its length.
            if ((line[x] < 128) == (line[x - 1] < 128))
                ++lineRuns.last();
            else
                lineRuns.append(1);
        }
        // Only a strictly longer list replaces the old one, so of several equal rows the first is
        // kept.
        if (lineRuns.size() > runs.size())
            runs = lineRuns;
    }
    // A row that misses the symbol has just a few runs. This makes sure that bars were found
    // before their widths are judged.
    QVERIFY(runs.size() > 10);
    // Takes away two runs at either end, the card's edge and the light margin. Of 40 runs, those
    // at 2 to 37 stay: 36 runs that start and end with a bar.
    runs = runs.mid(2, runs.size() - 4);
    // The narrowest bar or space is taken as one module, and the others must then be whole
    // multiples of it. With a module of 3 pixels, runs of 3, 6 and 9 pass; a run of 4, as smooth
    // scaling would leave behind, does not.
    const int module = *std::min_element(runs.cbegin(), runs.cend());
    for (int run : std::as_const(runs))
        QVERIFY2(run % module == 0, qPrintable(QStringLiteral("a bar or space of %1 pixels").arg(run)));
    // One more pixel per module and the symbol, with its quiet zone, would not fit in the
    // card's width inside its margins and the panel's white border (40 of 320 points).
    const int symbolModules = BarcodeSymbol::encode(pass->barcodes().value(0)).moduleSize().width();
    QVERIFY(symbolModules > 0);
    QVERIFY(symbolModules * module <= cardWidth * ratio);
    // At 320 points and ratio 2 the room is 640 * 280 / 320 = 560 pixels. A symbol of 200 modules
    // drawn at 2 pixels passes, because 3 would need 600. One of 180 modules at 2 pixels would
    // fail, because 3 need only 540.
    QVERIFY2(symbolModules * (module + 1) > cardWidth * ratio * 280 / 320,
             qPrintable(QStringLiteral("modules of %1 pixels leave room for wider ones").arg(module)));
}

void tst_View::barcodeTooLargeForTheCard()
{
    // Eighty characters of Code 39 need more modules than a card has device pixels.
    const QString message = QStringLiteral("ABCDEFGHIJ").repeated(8);
    const std::unique_ptr<Pass> pass(Pass::fromData(
        passWithBarcode(QStringLiteral("PKBarcodeFormatCode39"), QStringLiteral("iso-8859-1"), message, {})));
    QVERIFY(pass);
    // Shows that the message itself can be coded. What keeps the symbol off the card is then its
    // size alone, unlike in the rows of barcodeMessages() that cannot be coded.
    QVERIFY(!BarcodeSymbol::encode(pass->barcodes().value(0)).isNull());
    CardWindow window(m_engine.get());
    const QImage picture = render(window, pass.get());
    QVERIFY(!picture.isNull());
    const QQuickItem *symbol = findItem(window.card(), QStringLiteral("symbol"));
    const QQuickItem *note = findItem(window.card(), QStringLiteral("barcodeNote"));
    const QQuickItem *text = findItem(window.card(), QStringLiteral("barcodeText"));
    QVERIFY(symbol && note && text);
    QVERIFY(!symbol->isVisible());
    QVERIFY(note->isVisible());
    // Any wording will do; only that the card says something is fixed here. The message itself
    // must be there in full beside it.
    QVERIFY(!note->property("text").toString().isEmpty());
    QCOMPARE(text->property("text").toString(), message);
    QVERIFY(scan(picture).isNull());
}

void tst_View::viewerRefusesWhatIsNoPass()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The name has the right suffix while the content is plain text, so the viewer can only refuse
    // it by looking inside.
    const QString notAPass = writeFixtureFile(dir.filePath(QStringLiteral("notes.pkpass")), "not a ZIP archive");
    QVERIFY(!notAPass.isEmpty());
    const QString output = dir.filePath(QStringLiteral("card.png"));

    const ToolRun viewer
        = runTool(QStringLiteral(ZENTRIN_VIEWER), { QStringLiteral("--screenshot"), output, notAPass });
    QCOMPARE(viewer.exitCode, 1);
    QVERIFY(viewer.err.contains("neither a pass nor a bundle"));
    // A refused file must leave no picture behind that a caller could take for a result.
    QVERIFY(!QFile::exists(output));
}

void tst_View::viewerOpensOnlyRegularFiles_data()
{
    QTest::addColumn<QString>("fileName"); // in the test's folder, where it makes "pipe"
    QTest::addRow("FIFO") << QStringLiteral("pipe");
    QTest::addRow("symbolic link to a FIFO") << QStringLiteral("pipe-link.pkpass");
    QTest::addRow("device") << QStringLiteral("/dev/zero");
}

// What the viewer opens is looked at, not its name: the run ends at once with the reason.
void tst_View::viewerOpensOnlyRegularFiles()
{
    QFETCH(QString, fileName);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Nothing writes to the FIFO: read the usual way, it would be waited on forever.
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    // Made fresh in the test's folder and readable by its owner, so the viewer's refusal cannot
    // come from missing permissions.
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    // The link carries the suffix of a pass and points to the full path of the FIFO, so it
    // resolves from any working directory.
    QVERIFY(QFile::link(fifo, dir.filePath(QStringLiteral("pipe-link.pkpass"))));
    // Names within the folder get its path in front; one that is already absolute, such as
    // /dev/zero, is returned as it is.
    const QString path = QDir(dir.path()).absoluteFilePath(fileName);
    const QString output = dir.filePath(QStringLiteral("card.png"));
    const ToolRun viewer = runTool(QStringLiteral(ZENTRIN_VIEWER), { QStringLiteral("--screenshot"), output, path });
    QCOMPARE(viewer.exitCode, 1);
    // The path goes through encodeName() because the viewer's error output is compared as bytes.
    // Naming the reason keeps the test from passing on some other failure that also exits with 1.
    const QByteArray reason = "cannot open " + QFile::encodeName(path) + ": not a regular file";
    QVERIFY2(viewer.err.contains(reason), viewer.err.constData());
    QVERIFY(!QFile::exists(output));
}

void tst_View::realPassesFit_data()
{
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<bool>("back");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    // Whether texts beyond any real pass's may elide; they still may not overlap.
    QTest::addColumn<bool>("mayElide");

    // Handed to field() as its extra members, for values that keep to the right edge.
    const QJsonObject right { { QStringLiteral("textAlignment"), QStringLiteral("PKTextAlignmentRight") } };
    // Builds a complete boarding pass in which only the two ends of the route change, so the rows
    // differ in just the texts that compete for width.
    const auto boarding = [&](const QString &origin, const QString &from, const QString &destination,
                              const QString &to) {
        QJsonObject json = passOfType(
            "boardingPass",
            { { QStringLiteral("transitType"), QStringLiteral("PKTransitTypeAir") },
              { QStringLiteral("headerFields"),
                QJsonArray { field(QStringLiteral("gate"), QStringLiteral("Gate"), QStringLiteral("A12")),
                             field(QStringLiteral("flight"), QStringLiteral("Flight"), QStringLiteral("LH 455")) } },
              { QStringLiteral("primaryFields"),
                QJsonArray { field(QStringLiteral("origin"), origin, from),
                             field(QStringLiteral("destination"), destination, to) } },
              { QStringLiteral("secondaryFields"),
                QJsonArray { field(QStringLiteral("passenger"), QStringLiteral("Passenger"),
                                   QStringLiteral("Alexandra Montgomery-Smith")),
                             field(QStringLiteral("seat"), QStringLiteral("Seat"), QStringLiteral("34K"), right) } },
              { QStringLiteral("auxiliaryFields"),
                QJsonArray {
                    field(QStringLiteral("boards"), QStringLiteral("Boarding"), QStringLiteral("07:35")),
                    field(QStringLiteral("group"), QStringLiteral("Group"), QStringLiteral("B")),
                    field(QStringLiteral("class"), QStringLiteral("Class"), QStringLiteral("Business"), right) } } });
        json.insert(QStringLiteral("logoText"), QStringLiteral("Example Air"));
        return json;
    };
    QTest::newRow("boarding pass with long airport labels")
        << boarding(QStringLiteral("San Francisco International"), QStringLiteral("SFO"),
                    QStringLiteral("Frankfurt am Main International"), QStringLiteral("FRA"))
        << false << Qt::LeftToRight << false;
    // 280 and 480 characters of label and twelve of the widest letters as values. Nothing could
    // show these in full, so this row allows an ellipsis and tests only that nothing overlaps or
    // leaves the card.
    QTest::newRow("boarding pass with labels longer than any airport's")
        << boarding(QStringLiteral("Origin ").repeated(40), QStringLiteral("WWWWWWWWWWWW"),
                    QStringLiteral("Destination ").repeated(40), QStringLiteral("MMMMMMMMMMMM"))
        << false << Qt::LeftToRight << true;
    QTest::newRow("boarding pass with city names as values") << boarding(
        QStringLiteral("From"), QStringLiteral("Amsterdam"), QStringLiteral("To"), QStringLiteral("Copenhagen"))
                                                             << false << Qt::LeftToRight << false;

    QJsonObject event = passOfType(
        "eventTicket",
        { { QStringLiteral("headerFields"),
            QJsonArray { field(QStringLiteral("row"), QStringLiteral("Row"), QStringLiteral("14")) } },
          { QStringLiteral("primaryFields"),
            QJsonArray { field(QStringLiteral("event"), QStringLiteral("Event"),
                               QStringLiteral("Beethoven: Symphony No. 9")) } },
          { QStringLiteral("secondaryFields"),
            QJsonArray {
                field(QStringLiteral("date"), QStringLiteral("Date"), QStringLiteral("2025-09-20T19:30:00+02:00"),
                      { { QStringLiteral("dateStyle"), QStringLiteral("PKDateStyleFull") },
                        { QStringLiteral("timeStyle"), QStringLiteral("PKDateStyleShort") } }),
                field(QStringLiteral("venue"), QStringLiteral("Venue"), QStringLiteral("Konzerthaus"), right) } } });
    event.insert(QStringLiteral("logoText"), QStringLiteral("Konzerthaus Berlin"));
    QTest::newRow("event ticket with a full-style date") << event << false << Qt::LeftToRight << false;

    // Back fields with a phone number, a mail address, a link with its own text and a long
    // paragraph, which together show whether linked and plain texts wrap within the card.
    QJsonObject links = passOfType(
        "generic",
        { { QStringLiteral("primaryFields"),
            QJsonArray { field(QStringLiteral("member"), QStringLiteral("Member"), QStringLiteral("Jane Doe")) } },
          { QStringLiteral("backFields"),
            QJsonArray { field(QStringLiteral("help"), QStringLiteral("Help"),
                               QStringLiteral("Call +1 415 555 0100 or write to help@example.org, day and night.")),
                         field(QStringLiteral("site"), QStringLiteral("Website"),
                               QStringLiteral("https://example.org/help"),
                               { { QStringLiteral("attributedValue"),
                                   QStringLiteral("<a href='https://example.org/help'>Our help pages</a>") } }),
                         field(QStringLiteral("terms"), QStringLiteral("Terms and conditions"),
                               QStringLiteral("This card stays the property of Example Club. ").repeated(12)) } } });
    QTest::newRow("back with links and a phone number") << links << true << Qt::LeftToRight << false;

    const QJsonObject rtl = boarding(QStringLiteral("תל אביב"), QStringLiteral("TLV"), QStringLiteral("القاهرة الدولي"),
                                     QStringLiteral("CAI"));
    QTest::newRow("right-to-left boarding pass") << rtl << false << Qt::RightToLeft << false;
    QJsonObject rtlBack = rtl;
    // toObject() returns a copy. The back field is added to that copy, which then has to be put
    // back under the type's key below, or the pass would stay as it was.
    QJsonObject rtlSections = rtlBack.value(QStringLiteral("boardingPass")).toObject();
    rtlSections.insert(QStringLiteral("backFields"),
                       QJsonArray { field(QStringLiteral("note"), QStringLiteral("הערה"),
                                          QStringLiteral("יש להגיע לשער שלושים דקות לפני ההמראה.")) });
    rtlBack.insert(QStringLiteral("boardingPass"), rtlSections);
    QTest::newRow("right-to-left back") << rtlBack << true << Qt::RightToLeft << false;

    // Three header fields beside a wide logo text, and dates with a time of day in
    // narrow secondary fields: each keeps its AM/PM.
    const QJsonObject medium { { QStringLiteral("dateStyle"), QStringLiteral("PKDateStyleMedium") },
                               { QStringLiteral("timeStyle"), QStringLiteral("PKDateStyleShort") } };
    QJsonObject crowded = passOfType(
        "eventTicket",
        { { QStringLiteral("headerFields"),
            QJsonArray { field(QStringLiteral("section"), QStringLiteral("Section"), QStringLiteral("Upper 214")),
                         field(QStringLiteral("entrance"), QStringLiteral("Entrance"), QStringLiteral("North B")),
                         field(QStringLiteral("gate"), QStringLiteral("Gate"), QStringLiteral("12")) } },
          { QStringLiteral("primaryFields"),
            QJsonArray { field(QStringLiteral("event"), QStringLiteral("Event"), QStringLiteral("Finals")) } },
          { QStringLiteral("secondaryFields"),
            QJsonArray { field(QStringLiteral("doors"), QStringLiteral("Doors"),
                               QStringLiteral("2025-09-20T18:30:00-07:00"), medium),
                         field(QStringLiteral("starts"), QStringLiteral("Starts"),
                               QStringLiteral("2025-09-20T19:30:00-07:00"), medium),
                         field(QStringLiteral("ends"), QStringLiteral("Ends"),
                               QStringLiteral("2025-09-20T22:45:00-07:00"), medium) } } });
    crowded.insert(QStringLiteral("logoText"), QStringLiteral("Arena"));
    QTest::newRow("three header fields and three medium date-times") << crowded << false << Qt::LeftToRight << false;
}

void tst_View::realPassesFit()
{
    QFETCH(QJsonObject, json);
    QFETCH(bool, back);
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(bool, mayElide);
    // Both the layout and the side on which texts start depend on this, so it comes before the
    // window is made.
    QGuiApplication::setLayoutDirection(direction);
    const std::unique_ptr<Pass> pass(Pass::fromData(PackageBuilder::package(json)));
    QVERIFY(pass);
    CardWindow window(m_engine.get());
    const QImage picture = render(window, pass.get(), back);
    QVERIFY(!picture.isNull());
    // The row's tag becomes part of the file name, with hyphens for its spaces, so each row keeps
    // a screenshot of its own.
    const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
    QVERIFY(picture.save(screenshotDir + QLatin1String("/fit-") + name + QLatin1String(".png")));

    QList<ShownText> texts;
    collectTexts(window.card(), &texts);
    // Guards the loops below: with no texts found they would check nothing and the test would pass
    // on an empty card.
    QVERIFY(texts.size() >= 3);
    // The card is taken to start at the scene's origin, so its size alone describes the area that
    // the texts must stay in.
    const QRectF card(QPointF(0, 0), QSizeF(window.card()->width(), window.card()->height()));
    for (const ShownText &text : std::as_const(texts)) {
        // Used in all the messages below, so a failure names the item and quotes its text.
        const QString what = text.item->objectName() + QLatin1String(" \"") + text.item->property("text").toString()
            + QLatin1Char('"');
        // An ellipsis means that something of the pass cannot be read, which is only accepted in
        // rows that ask for it.
        QVERIFY2(mayElide || !text.item->property("truncated").toBool(),
                 qPrintable(what + QLatin1String(" is elided")));
        // Uses the rectangle of the laid out text, not of its item, so a text that runs out of an
        // item that itself lies within the card is found.
        QVERIFY2(card.contains(text.drawn), qPrintable(what + QLatin1String(" leaves the card")));
        // A text wider than its item is cut off unless it ends in an ellipsis.
        QVERIFY2(text.item->property("truncated").toBool()
                     || text.item->property("contentWidth").toReal() <= text.item->width() + 0.5,
                 qPrintable(what + QLatin1String(" is clipped")));
        // Compares each text with all the others, the text itself excepted. Rectangles that only
        // touch do not intersect, so lines may follow one another without a gap.
        for (const ShownText &other : std::as_const(texts)) {
            if (other.item != text.item && other.drawn.intersects(text.drawn))
                QFAIL(qPrintable(what + QLatin1String(" overlaps ") + other.item->objectName()));
        }
    }
    // No field of the side shown is left out.
    QList<Field> shownFields = pass->backFields();
    // The checks above only see texts that are there. A field that the card dropped would pass
    // them, so the pass's own fields of the side shown are looked up one by one below.
    if (!back)
        shownFields = pass->headerFields() + pass->primaryFields() + pass->secondaryFields() + pass->auxiliaryFields();
    for (const Field &shown : std::as_const(shownFields)) {
        const QQuickItem *value = findItem(window.card(), QLatin1String("value-") + shown.key());
        QVERIFY2(value && shownInScene(value) && value->width() > 0, qPrintable(shown.key()));
    }
    // The transport symbol between the two ends is no text and would not be missed by the loops
    // above.
    if (pass->type() == Pass::BoardingPass && !back) {
        const QQuickItem *transit = findItem(window.card(), QStringLiteral("transit"));
        QVERIFY(transit && shownInScene(transit));
    }
}

void tst_View::routeEndsShareTheirLines_data()
{
    QTest::addColumn<QString>("originLabel");
    QTest::addColumn<QString>("origin");
    QTest::addColumn<QString>("destinationLabel");
    QTest::addColumn<QString>("destination");

    QTest::newRow("a long origin label") << QStringLiteral("San Francisco International") << QStringLiteral("SFO")
                                         << QStringLiteral("Berlin") << QStringLiteral("BER");
    QTest::newRow("a long destination label")
        << QStringLiteral("From") << QStringLiteral("AMS") << QStringLiteral("Frankfurt am Main International Airport")
        << QStringLiteral("FRA");
    QTest::newRow("station names of different lengths")
        << QStringLiteral("From") << QStringLiteral("Bern") << QStringLiteral("To") << QStringLiteral("Rotterdam");
}

// Origin and destination stand on shared lines: the last lines of their labels on one,
// their values on another, in one size, however long either is.
void tst_View::routeEndsShareTheirLines()
{
    QFETCH(QString, originLabel);
    QFETCH(QString, origin);
    QFETCH(QString, destinationLabel);
    QFETCH(QString, destination);
    const QJsonObject json
        = passOfType("boardingPass",
                     { { QStringLiteral("transitType"), QStringLiteral("PKTransitTypeTrain") },
                       { QStringLiteral("primaryFields"),
                         QJsonArray { field(QStringLiteral("from"), originLabel, origin),
                                      field(QStringLiteral("to"), destinationLabel, destination) } } });
    const std::unique_ptr<Pass> pass(Pass::fromData(PackageBuilder::package(json)));
    QVERIFY(pass);
    CardWindow window(m_engine.get());
    // The picture itself is not needed; rendering brings the card to its final layout, and the
    // items are then measured.
    QVERIFY(!render(window, pass.get()).isNull());

    const auto sceneRect
        = [](const QQuickItem *item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); };
    // The size drawn: a shared size is set on both, not fitted by either.
    const auto fontSize = [](const QQuickItem *item) {
        // With a mode other than 0, Text.FixedSize, the font property holds only the upper limit
        // and not the size drawn. Such an item, or one without a pixel size, gives -1.
        const QFont font = item->property("font").value<QFont>();
        return item->property("fontSizeMode").toInt() == 0 && font.pixelSize() > 0 ? font.pixelSize() : -1;
    };
    QQuickItem *labels[2] = { findItem(window.card(), QStringLiteral("label-from")),
                              findItem(window.card(), QStringLiteral("label-to")) };
    QQuickItem *values[2] = { findItem(window.card(), QStringLiteral("value-from")),
                              findItem(window.card(), QStringLiteral("value-to")) };
    // Makes sure that all four items exist and are shown before the comparisons below use them. An
    // elided text would also make it too easy to share a line.
    for (QQuickItem *item : { labels[0], labels[1], values[0], values[1] }) {
        QVERIFY(item && shownInScene(item));
        QVERIFY2(!item->property("truncated").toBool(), qPrintable(item->property("text").toString()));
    }
    // Labels are aligned at their bottom, so their last lines share a baseline.
    QCOMPARE(sceneRect(labels[0]).bottom(), sceneRect(labels[1]).bottom());
    // Equal bottoms of the items are not enough: only with the text standing at the bottom of each
    // item do the last lines meet, when one label has two lines and the other one.
    QCOMPARE(labels[0]->property("verticalAlignment").toInt(), int(Qt::AlignBottom));
    // Without this, two items that both give -1 would count as having the same size.
    QVERIFY(fontSize(labels[0]) > 0 && fontSize(values[0]) > 0);
    QCOMPARE(fontSize(labels[0]), fontSize(labels[1]));
    // The second rectangle is moved sideways onto the first. If they are then equal, top, width
    // and height agree and only the horizontal place differs.
    QCOMPARE(sceneRect(values[0]),
             sceneRect(values[1]).translated(sceneRect(values[0]).left() - sceneRect(values[1]).left(), 0));
    QCOMPARE(fontSize(values[0]), fontSize(values[1]));
}

void tst_View::unreadableColoursGiveWay_data()
{
    QTest::addColumn<QString>("background");
    QTest::addColumn<QString>("foreground");
    QTest::addColumn<QString>("label"); // null: the pass has none
    QTest::addColumn<QColor>("shownForeground");
    QTest::addColumn<QColor>("shownLabel");

    const QColor black(0, 0, 0);
    const QColor white(255, 255, 255);
    // With no label colour in the pass, the labels are expected in the same colour as the values,
    // replaced or not.
    QTest::newRow("white on white") << QStringLiteral("rgb(255, 255, 255)") << QStringLiteral("rgb(255, 255, 255)")
                                    << QString() << black << black;
    QTest::newRow("black on almost black")
        << QStringLiteral("rgb(20, 20, 20)") << QStringLiteral("rgb(0, 0, 0)") << QString() << white << white;
    // Only the label colour is unreadable here. It gives way by itself, while the white of the
    // values stays.
    QTest::newRow("labels in the background's red")
        << QStringLiteral("rgb(200, 30, 30)") << QStringLiteral("rgb(255, 255, 255)")
        << QStringLiteral("rgb(200, 30, 30)") << white << white;
    // Three colours that can be told apart must come through unchanged, so the card does not
    // replace more than it has to.
    QTest::newRow("readable colours stand") << QStringLiteral("rgb(24, 40, 72)") << QStringLiteral("rgb(255, 255, 255)")
                                            << QStringLiteral("rgb(170, 200, 230)") << white << QColor(170, 200, 230);
    QTest::newRow("grey on white stands, a contrast of 1.6")
        << QStringLiteral("rgb(255, 255, 255)") << QStringLiteral("rgb(210, 210, 210)") << QString()
        << QColor(210, 210, 210) << QColor(210, 210, 210);
}

void tst_View::unreadableColoursGiveWay()
{
    QFETCH(QString, background);
    QFETCH(QString, foreground);
    QFETCH(QString, label);
    QFETCH(QColor, shownForeground);
    QFETCH(QColor, shownLabel);
    // passOfType() is not used because it always sets a label colour, and some rows need a pass
    // without one.
    QJsonObject json = PackageBuilder::passObject(
        "storeCard",
        { { QStringLiteral("primaryFields"),
            QJsonArray { field(QStringLiteral("balance"), QStringLiteral("Balance"), QStringLiteral("WWWWWW")) } } });
    json.insert(QStringLiteral("backgroundColor"), background);
    json.insert(QStringLiteral("foregroundColor"), foreground);
    // A null label leaves the member out, which is a different case from a label colour that
    // cannot be read.
    if (!label.isNull())
        json.insert(QStringLiteral("labelColor"), label);
    const std::unique_ptr<Pass> pass(Pass::fromData(PackageBuilder::package(json)));
    QVERIFY(pass);
    CardWindow window(m_engine.get());
    const QImage picture = render(window, pass.get());
    QVERIFY(!picture.isNull());
    // First what the card has decided, then, further down, what it has painted; the two could
    // differ if an item did not follow the card's property.
    QCOMPARE(window.card()->property("foregroundColor").value<QColor>().rgb(), shownForeground.rgb());
    QCOMPARE(window.card()->property("labelColor").value<QColor>().rgb(), shownLabel.rgb());
    // The text is drawn in it.
    const qreal ratio = window.window()->devicePixelRatio();
    const QQuickItem *value = findItem(window.card(), QStringLiteral("value-balance"));
    QVERIFY(value);
    // The value is a row of wide letters, so far more than 50 of its pixels have the full colour,
    // while stray pixels of a blended edge would not reach that number.
    QVERIFY(pixelsLike(picture, pictureRect(value, ratio), shownForeground) > 50);
}

// A small sharp picture, black and white squares of four pixels, behind an event
// ticket: drawn, it fills the whole card and shows no square.
void tst_View::backgroundPictureBlurredAndFilling()
{
    // A quarter of 180 by 220 on each side, so the picture has to be enlarged a great deal, and
    // squares of four pixels would be plain to see without the blur.
    QImage checkers(45, 55, QImage::Format_RGB32);
    for (int y = 0; y < checkers.height(); ++y) {
        for (int x = 0; x < checkers.width(); ++x)
            checkers.setPixel(x, y, (x / 4 + y / 4) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    }
    QBuffer png;
    QVERIFY(png.open(QIODevice::WriteOnly) && checkers.save(&png, "PNG"));
    QJsonObject json = passOfType(
        "eventTicket",
        { { QStringLiteral("primaryFields"),
            QJsonArray { field(QStringLiteral("event"), QStringLiteral("Event"), QStringLiteral("Gala")) } } });
    const std::unique_ptr<Pass> pass(
        Pass::fromData(PackageBuilder()
                           .addPassJson(json)
                           .addFile(QStringLiteral("icon.png"), filledPng(QSize(29, 29), Qt::red))
                           .addFile(QStringLiteral("background.png"), png.data())
                           .build()));
    QVERIFY(pass);
    CardWindow window(m_engine.get());
    const QImage picture = render(window, pass.get());
    QVERIFY(!picture.isNull());
    QVERIFY(picture.save(screenshotDir + QLatin1String("/background-blurred.png")));
    const QQuickItem *background = findItem(window.card(), QStringLiteral("background"));
    QVERIFY(background && background->isVisible());
    // An image that had not loaded would leave the card in its plain background colour, so this
    // tells that case apart from a wrong blur.
    QCOMPARE(background->property("status").toInt(), int(Ready));

    // A band along the leading edge, where no text is: mid greys that change smoothly.
    const qreal ratio = window.window()->devicePixelRatio();
    // One byte for each pixel, so differences in brightness can be taken straight from the rows.
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    // From 3 to 10 points, pixels 6 to 20 at ratio 2: clear of the card's very edge and before the
    // texts begin.
    const int left = int(3 * ratio);
    const int right = int(10 * ratio);
    int steepest = 0;
    // Leaves out 14 points at the top and bottom, where the rounded corners would add other
    // colours. It also keeps the look at the next row below within the image.
    for (int y = int(14 * ratio); y < grey.height() - int(14 * ratio); ++y) {
        const uchar *line = grey.constScanLine(y);
        for (int x = left; x <= right; ++x) {
            // Black and white squares blurred together come to a middle grey. A sharp square would
            // show values near 0 or 255 and fail.
            QVERIFY2(line[x] > 40 && line[x] < 215,
                     qPrintable(QStringLiteral("%1 at %2,%3").arg(line[x]).arg(x).arg(y)));
            // Compares each pixel with its right and its lower neighbour. At the edge of a sharp
            // square that step would be 255; after the blur it has to stay below 24.
            steepest = std::max(steepest, qAbs(line[x] - line[x + 1]));
            steepest = std::max(steepest, qAbs(line[x] - grey.constScanLine(y + 1)[x]));
        }
    }
    QVERIFY2(steepest < 24, qPrintable(QString::number(steepest)));
    // The picture reaches the card's lower edge, not only the area of its own shape.
    QVERIFY(
        differs(picture.pixelColor(picture.width() / 2, picture.height() - int(2 * ratio)), pass->backgroundColor()));
}

void tst_View::markupIsShownAsWritten()
{
    // Stands in for the host of the image named in the markup. Every connection is counted, so any
    // attempt to load that image is noticed.
    QTcpServer server;
    // No port is given, so the system picks a free one, and the markup below asks the server for
    // its number.
    QVERIFY(server.listen(QHostAddress::LocalHost));
    int requests = 0;
    connect(&server, &QTcpServer::newConnection, this, [&] {
        // One signal may stand for several connections, so all the waiting ones are taken until
        // none is left.
        while (QTcpSocket *socket = server.nextPendingConnection()) {
            ++requests;
            // No answer is needed: that the connection was made is all the test wants to know.
            socket->abort();
            socket->deleteLater();
        }
    });
    // One text with an image, bold letters and a font size, so that loading, styling and layout
    // would each give away that it was read as markup.
    const QString markup
        = QStringLiteral("<img src=\"http://127.0.0.1:%1/pixel.png\"><b>bold</b> <font size=7>big</font>")
              .arg(server.serverPort());
    const QStringList markupFields { QStringLiteral("label"), QStringLiteral("value") };
    // The same markup goes into each kind of text: labels and values of every row, the logo text,
    // the organization's name, and the barcode's message and caption.
    QJsonObject json = passOfType(
        "storeCard",
        { { QStringLiteral("headerFields"), QJsonArray { field(QStringLiteral("header"), markup, markup) } },
          { QStringLiteral("primaryFields"), QJsonArray { field(QStringLiteral("primary"), markup, markup) } },
          { QStringLiteral("secondaryFields"), QJsonArray { field(QStringLiteral("secondary"), markup, markup) } },
          { QStringLiteral("auxiliaryFields"), QJsonArray { field(QStringLiteral("auxiliary"), markup, markup) } },
          { QStringLiteral("backFields"),
            QJsonArray { field(QStringLiteral("back"), markup, markup),
                         field(QStringLiteral("attributed"), QStringLiteral("Link"), QStringLiteral("x"),
                               { { QStringLiteral("attributedValue"), markup } }) } } });
    json.insert(QStringLiteral("logoText"), markup);
    json.insert(QStringLiteral("organizationName"), markup);
    json.insert(QStringLiteral("barcodes"),
                QJsonArray { QJsonObject { { QStringLiteral("format"), QStringLiteral("PKBarcodeFormatCode128") },
                                           { QStringLiteral("message"), markup },
                                           { QStringLiteral("messageEncoding"), QStringLiteral("iso-8859-1") },
                                           { QStringLiteral("altText"), markup } } });
    const std::unique_ptr<Pass> pass(Pass::fromData(PackageBuilder::package(json)));
    QVERIFY(pass);

    for (const bool back : { false, true }) {
        CardWindow window(m_engine.get());
        QVERIFY(!render(window, pass.get(), back).isNull());
        QList<ShownText> texts;
        collectTexts(window.card(), &texts);
        // Counts the texts that show the markup as written. On the front that is 1 logo text, 4
        // fields with label and value each, and 1 caption: 1 + 8 + 1 = 10. A text that went
        // missing would otherwise go unnoticed.
        int shown = 0;
        for (const ShownText &text : std::as_const(texts)) {
            const QString written = text.item->property("text").toString();
            // Skips unrelated texts, and also the two rich values of the back, whose text no
            // longer holds "<img" because it is escaped or dropped. Those are checked by
            // themselves below.
            if (!written.contains(QLatin1String("<img")))
                continue;
            ++shown;
            QCOMPARE(written, markup);
            // Laid out as characters, tags and all.
            QCOMPARE(text.item->property("textFormat").toInt(), 0); // Text.PlainText
        }
        // Front: logo text, header, primary, secondary, auxiliary (labels and values), barcode caption;
        // back: organization name and label.
        QCOMPARE(shown, back ? 2 : 10);
        if (back) {
            // The back value holds a web address, so it comes as the formatter's rich form:
            // the tags escaped, the address a link that is only followed when clicked.
            const QQuickItem *value = findItem(window.card(), QStringLiteral("value-back"));
            QVERIFY(value);
            QCOMPARE(value->property("textFormat").toInt(), 4); // Text.StyledText
            const QString rich = value->property("text").toString();
            // The angle brackets have become entities, so the rich text shows the tags as
            // characters and does not act on them.
            QVERIFY2(rich.contains(QLatin1String("&lt;b&gt;bold&lt;/b&gt; &lt;font size=7&gt;big&lt;/font&gt;")),
                     qPrintable(rich));
            QVERIFY2(rich.contains(QLatin1String("<a href=\"http://127.0.0.1:")), qPrintable(rich));
            // An attributed value is read for its links only: the formatter drops its other tags.
            const QQuickItem *attributed = findItem(window.card(), QStringLiteral("value-attributed"));
            QVERIFY(attributed);
            QCOMPARE(attributed->property("text").toString(), QStringLiteral("bold big"));
        }
        // A request would need the event loop to reach the server, so the loop runs for a while
        // before the count is read. The count must still be 0 after either side.
        QTest::qWait(300);
        QCOMPARE(requests, 0);
    }

    // The same text in rich form does reach the server: the check above can see a request.
    QQmlComponent component(m_engine.get());
    // A control: the same markup in a text that does read it. If this made no request either, a
    // count of 0 above would prove nothing.
    component.setData("import QtQuick\nText { textFormat: Text.RichText }\n", QUrl(QStringLiteral("rich.qml")));
    QVERIFY2(component.isReady(), qPrintable(component.errorString()));
    const std::unique_ptr<QObject> rich(component.createWithInitialProperties({ { QStringLiteral("text"), markup } }));
    QVERIFY(rich);
    QTRY_VERIFY(requests > 0);
}

void tst_View::longTextsAreCut()
{
    // One long text in the catalog, shared by the label and value of 200 fields: the card
    // lays out each at most once at the documented lengths.
    const QString longText = QStringLiteral("Lorem ipsum ").repeated(350000);
    QJsonArray backFields;
    // Label and value are both just the catalog's key, so the package stays small while each of
    // the 200 fields stands for the whole text twice.
    for (int index = 0; index < 200; ++index)
        backFields.append(field(QStringLiteral("f%1").arg(index), QStringLiteral("long"), QStringLiteral("long")));
    const QJsonObject json = passOfType(
        "generic",
        { { QStringLiteral("primaryFields"),
            QJsonArray { field(QStringLiteral("primary"), QStringLiteral("long"), QStringLiteral("long")) } },
          { QStringLiteral("backFields"), backFields } });
    // One line of a strings file, which translates "long" into the long text for labels and values
    // alike.
    const QByteArray catalog = QByteArray("\"long\" = \"") + longText.toUtf8() + QByteArray("\";\n");
    const std::unique_ptr<Pass> pass(Pass::fromData(
        PackageBuilder().addPassJson(json).addFile(QStringLiteral("en.lproj/pass.strings"), catalog).build()));
    QVERIFY(pass);
    // The pass itself hands out the text in full, even for its last field. The cutting found below
    // is therefore the card's doing.
    QCOMPARE(pass->backFields().value(199).label().size(), longText.size());

    for (const bool back : { false, true }) {
        CardWindow window(m_engine.get());
        QVERIFY(!render(window, pass.get(), back).isNull());
        // The picture of the back keeps to its bound; the rest scrolls.
        QVERIFY(window.window()->height() <= CardWindow::maximumHeight);
        // On the back the last field is looked at, far below what the window shows, so the cut has
        // to apply to every field and not only to those in view.
        const QString key = back ? QStringLiteral("f199") : QStringLiteral("primary");
        const QQuickItem *label = findItem(window.card(), QLatin1String("label-") + key);
        const QQuickItem *value = findItem(window.card(), QLatin1String("value-") + key);
        QVERIFY(label && value);
        const QString labelText = label->property("text").toString();
        const QString valueText = value->property("text").toString();
        // 500 is the length with the ellipsis, so 499 characters of the label are left. For the
        // value it is 9,999 characters of the text, compared below, and one more.
        QCOMPARE(labelText.size(), 500);
        QCOMPARE(valueText.size(), 10000);
        // The horizontal ellipsis, a single character, which tells the reader that the text goes
        // on.
        QCOMPARE(labelText.back(), QChar(0x2026));
        QCOMPARE(valueText.left(9999), longText.left(9999));
    }
}

void tst_View::backLinksOpenWithTheDesktop()
{
    // Receives the addresses in place of the desktop's programs. It is declared before the guard
    // below, so the handlers are unset while it still exists.
    LinkRecorder recorder;
    const QStringList schemes { QStringLiteral("https"), QStringLiteral("tel"), QStringLiteral("mailto") };
    // Handlers are registered by scheme and for the whole process. A click on the card then ends
    // in the recorder, and no browser, telephone or mail program is started.
    for (const QString &scheme : schemes)
        QDesktopServices::setUrlHandler(scheme, &recorder, "open");
    // Runs even when a check fails; otherwise later tests would hand links to a recorder that is
    // gone.
    const auto unset = qScopeGuard([&] {
        for (const QString &scheme : schemes)
            QDesktopServices::unsetUrlHandler(scheme);
    });
    // Each back field is one way to write a link, or a text that must not become one: an
    // attributed value, a bare phone number, a bare mail address, a tag in the value, plain text
    // and a script address.
    const QJsonObject json = passOfType(
        "generic",
        { { QStringLiteral("backFields"),
            QJsonArray { field(QStringLiteral("site"), QStringLiteral("Website"), QStringLiteral("x"),
                               { { QStringLiteral("attributedValue"),
                                   QStringLiteral("<a href='https://example.org/help'>Help pages</a>") } }),
                         field(QStringLiteral("phone"), QStringLiteral("Phone"), QStringLiteral("+1 415 555 0100")),
                         field(QStringLiteral("mail"), QStringLiteral("Mail"), QStringLiteral("help@example.org")),
                         field(QStringLiteral("plain"), QStringLiteral("Note"), QStringLiteral("No link here")),
                         // Older passes put their links into the value.
                         field(QStringLiteral("older"), QStringLiteral("Older"),
                               QStringLiteral("<a href='https://example.org/older'>Older pages</a>")),
                         field(QStringLiteral("script"), QStringLiteral("Script"),
                               QStringLiteral("<a href='javascript:alert(1)'>Not a link</a>")) } },
          { QStringLiteral("primaryFields"),
            QJsonArray { field(QStringLiteral("front"), QStringLiteral("Front"),
                               QStringLiteral("<a href='https://example.org/front'>x</a>")) } } });
    const std::unique_ptr<Pass> pass(Pass::fromData(PackageBuilder::package(json)));
    QVERIFY(pass);
    CardWindow frontWindow(m_engine.get());
    QVERIFY(!render(frontWindow, pass.get(), false).isNull());
    // On the front the tags of a value are shown as characters, so nothing there can be clicked.
    const QQuickItem *front = findItem(frontWindow.card(), QStringLiteral("value-front"));
    QVERIFY(front);
    QCOMPARE(front->property("textFormat").toInt(), 0); // Text.PlainText, as written
    QCOMPARE(front->property("text").toString(), QStringLiteral("<a href='https://example.org/front'>x</a>"));

    CardWindow window(m_engine.get());
    const QImage picture = render(window, pass.get(), true);
    QVERIFY(!picture.isNull());
    QVERIFY(picture.save(screenshotDir + QLatin1String("/back-links.png")));
    const QQuickItem *script = findItem(window.card(), QStringLiteral("value-script"));
    QVERIFY(script);
    QCOMPARE(script->property("textFormat").toInt(), 4); // Text.StyledText
    // The value goes through the same rich form as the others, but only its text is left: an
    // address with the javascript scheme is dropped.
    QCOMPARE(script->property("text").toString(), QStringLiteral("Not a link"));
    const QQuickItem *older = findItem(window.card(), QStringLiteral("value-older"));
    QVERIFY(older);
    QCOMPARE(older->property("text").toString(),
             QStringLiteral("<a href=\"https://example.org/older\">Older pages</a>"));

    const QQuickItem *plain = findItem(window.card(), QStringLiteral("value-plain"));
    QVERIFY(plain);
    QCOMPARE(plain->property("textFormat").toInt(), 0); // Text.PlainText

    // The expected addresses, complete with what the card adds: the phone number loses its spaces
    // and gets "tel:", and the mail address gets "mailto:".
    const std::pair<const char *, QUrl> links[] = {
        { "value-site", QUrl(QStringLiteral("https://example.org/help")) },
        { "value-phone", QUrl(QStringLiteral("tel:+14155550100")) },
        { "value-mail", QUrl(QStringLiteral("mailto:help@example.org")) },
        { "value-older", QUrl(QStringLiteral("https://example.org/older")) },
    };
    for (const auto &[name, url] : links) {
        QQuickItem *value = findItem(window.card(), QLatin1String(name));
        QVERIFY(value);
        QCOMPARE(value->property("textFormat").toInt(), 4); // Text.StyledText
        // The middle of the first line is on the link.
        const QPointF local(value->property("contentWidth").toReal() / 2,
                            value->property("font").value<QFont>().pixelSize() / 2.0);
        // Asks the text which link lies at that point before clicking there. If the place were
        // wrong, the test would fail here and not with an unexplained missing click.
        QString link;
        QMetaObject::invokeMethod(value, "linkAt", Q_RETURN_ARG(QString, link), Q_ARG(qreal, local.x()),
                                  Q_ARG(qreal, local.y()));
        QVERIFY2(!link.isEmpty(), name);
        // Emptied before each click, so the comparison below shows exactly one opened address and
        // none left from the link before.
        recorder.opened.clear();
        // The click needs window coordinates in whole points, so the item's point is mapped to the
        // scene and rounded.
        QTest::mouseClick(window.window(), Qt::LeftButton, {}, value->mapToScene(local).toPoint());
        QTRY_COMPARE(recorder.opened, QList<QUrl> { url });
    }
}

void tst_View::additionalInfoFieldsOnTheBack()
{
    const QJsonObject json = passOfType(
        "eventTicket",
        { { QStringLiteral("backFields"),
            QJsonArray { field(QStringLiteral("terms"), QStringLiteral("Terms"), QStringLiteral("No refunds.")) } },
          { QStringLiteral("additionalInfoFields"),
            QJsonArray {
                field(QStringLiteral("parking"), QStringLiteral("Parking"), QStringLiteral("Garage B")),
                field(QStringLiteral("doors"), QStringLiteral("Doors"), QStringLiteral("Open at 18:30")) } } });
    const std::unique_ptr<Pass> pass(Pass::fromData(PackageBuilder::package(json)));
    QVERIFY(pass);
    QCOMPARE(pass->additionalInfoFields().size(), 2);
    CardWindow window(m_engine.get());
    QVERIFY(!render(window, pass.get(), true).isNull());
    // Starts at the top of the card and moves down with each field, so the check covers the order
    // as well as overlaps.
    qreal previousBottom = 0;
    // The order in which they must appear: the pass's back field first, then the additional ones
    // as the pass lists them.
    for (const char *key : { "terms", "parking", "doors" }) {
        const QQuickItem *value = findItem(window.card(), QLatin1String("value-") + QLatin1String(key));
        QVERIFY2(value && shownInScene(value), key);
        const QRectF area = value->mapRectToScene(QRectF(0, 0, value->width(), value->height()));
        // One under the other, within the card's height.
        QVERIFY(area.top() >= previousBottom);
        QVERIFY(area.bottom() <= window.card()->height());
        previousBottom = area.bottom();
    }
    QCOMPARE(findItem(window.card(), QStringLiteral("value-doors"))->property("text").toString(),
             QStringLiteral("Open at 18:30"));
}

namespace {

// Used both to paint the sun and to look for it on the card, so the two cannot drift apart.
const QColor sunColour(255, 209, 102);

// The image as the bytes of a PNG file, ready to be added to a package without a file on disk.
QByteArray png(const QImage &image)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

// Poster art at 2x: a dusk sky with a sun, as a membership card's artwork might be.
QByteArray posterArtwork()
{
    // 358 by 448 points at 2x, the shape that the poster's height is checked against.
    QImage art(716, 896, QImage::Format_ARGB32);
    QPainter painter(&art);
    QLinearGradient sky(0, 0, 0, art.height());
    sky.setColorAt(0, QColor(40, 24, 90));
    sky.setColorAt(0.6, QColor(190, 70, 90));
    sky.setColorAt(1, QColor(240, 140, 40));
    painter.fillRect(art.rect(), sky);
    painter.setPen(Qt::NoPen);
    painter.setBrush(sunColour);
    // The centre lies at 65 percent of the width and 38 percent of the height, which
    // posterGenericFace() looks up again. With a radius of about 143 pixels, a small shift in
    // scaling still hits the sun.
    painter.drawEllipse(QPointF(0.65 * art.width(), 0.38 * art.height()), 0.2 * art.width(), 0.2 * art.width());
    painter.setBrush(QColor(30, 20, 50));
    painter.drawRect(QRectF(0, 0.78 * art.height(), art.width(), 0.22 * art.height()));
    return png(art);
}

// A white word mark at 2x, 126 by 30 points at most.
QByteArray posterLogo()
{
    // 120 by 30 points at 2x, just within the 126 by 30 that the card may give it.
    QImage logo(240, 60, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it has to be cleared before the outline and text are
    // drawn on it.
    logo.fill(Qt::transparent);
    QPainter painter(&logo);
    painter.setPen(Qt::white);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(2, 2, 236, 56), 12, 12);
    QFont font = painter.font();
    font.setPixelSize(30);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(logo.rect(), Qt::AlignCenter, QStringLiteral("DUSK CLUB"));
    return png(logo);
}

} // namespace

// A Poster Generic membership card beside its classic fallback, as issuers write one.
void tst_View::posterGenericFace()
{
    QJsonArray primary;
    // Five fields, one more than the poster has room for; the last must not appear.
    const char *const names[][2] = { { "member", "Ada Lovelace" },
                                     { "tier", "Gold" },
                                     { "since", "2019" },
                                     { "number", "0042 1815" },
                                     { "fifth", "not shown" } };
    // The first field gets an empty label. The comparison is between pointers, not texts, and
    // holds just for the first row because `key` refers to that very element of the table.
    for (const auto &[key, value] : names)
        primary.append(
            field(QLatin1String(key), key == names[0][0] ? QString() : QLatin1String(key), QLatin1String(value)));
    // The classic sections stand beside the poster's and have keys of their own, so the checks can
    // tell which of the two the card took its fields from.
    QJsonObject json = passOfType(
        "storeCard",
        { { QStringLiteral("primaryFields"),
            QJsonArray { field(QStringLiteral("classic"), QStringLiteral("Balance"), QStringLiteral("25")) } },
          { QStringLiteral("backFields"),
            QJsonArray {
                field(QStringLiteral("classicTerms"), QStringLiteral("Terms"), QStringLiteral("Old terms")) } } });
    json.insert(QStringLiteral("backgroundColor"), QStringLiteral("rgb(30, 20, 50)"));
    json.insert(QStringLiteral("labelColor"), QStringLiteral("rgb(255, 220, 170)"));
    // Holds more than the poster shows, a second header field and a fifth primary one, to see that
    // the surplus is left out and not squeezed in.
    json.insert(
        QStringLiteral("posterGeneric"),
        QJsonObject {
            { QStringLiteral("headerFields"),
              QJsonArray { field(QStringLiteral("points"), QStringLiteral("Points"), QStringLiteral("1200")),
                           field(QStringLiteral("second"), QStringLiteral("Second"), QStringLiteral("x")) } },
            { QStringLiteral("primaryFields"), primary },
            { QStringLiteral("footerFields"),
              QJsonArray { field(QStringLiteral("foot"), QString(), QStringLiteral("Valid at every club")) } },
            { QStringLiteral("backFields"),
              QJsonArray { field(QStringLiteral("help"), QStringLiteral("Help"), QStringLiteral("Ask at the desk")) } },
            { QStringLiteral("additionalInfoFields"),
              QJsonArray { field(QStringLiteral("perks"), QStringLiteral("Perks"), QStringLiteral("Lounge")) } } });
    json.insert(QStringLiteral("barcodes"),
                QJsonArray { QJsonObject { { QStringLiteral("format"), QStringLiteral("PKBarcodeFormatQR") },
                                           { QStringLiteral("message"), QStringLiteral("DUSK-0042-1815") },
                                           { QStringLiteral("messageEncoding"), QStringLiteral("iso-8859-1") } } });
    const std::unique_ptr<Pass> pass(
        Pass::fromData(PackageBuilder()
                           .addPassJson(json)
                           .addFile(QStringLiteral("icon@2x.png"), filledPng({ 58, 58 }, Qt::white))
                           .addFile(QStringLiteral("artwork@2x.png"), posterArtwork())
                           .addFile(QStringLiteral("primaryLogo@2x.png"), posterLogo())
                           .build()));
    QVERIFY(pass);
    CardWindow window(m_engine.get());
    const QImage picture = render(window, pass.get());
    QVERIFY(!picture.isNull());
    QVERIFY(!hasFailedImage(window.card()));
    QVERIFY(picture.save(screenshotDir + QLatin1String("/poster-generic.png")));

    const QQuickItem *face = findItem(window.card(), QStringLiteral("posterFront"));
    QVERIFY(face && shownInScene(face));
    // The artwork fills the poster, edge to edge, in the poster's shape.
    const QQuickItem *artwork = findItem(window.card(), QStringLiteral("artwork"));
    QVERIFY(artwork && shownInScene(artwork));
    QCOMPARE(artwork->property("status").toInt(), int(Ready));
    // Taken from the grabbed picture, which carries the ratio it was made with.
    const qreal ratio = picture.devicePixelRatio();
    const QRect art = pictureRect(artwork, ratio);
    QCOMPARE(art.width(), picture.width());
    // The artwork's shape applied to the card's width: 320 * 448 / 358 is about 400.4, so 400
    // after rounding.
    QCOMPARE(qRound(artwork->height()), qRound(320 * 448 / 358.0));
    // The sun's centre by the same fractions as in posterArtwork(). It is only found there if the
    // artwork is neither cropped nor stretched.
    const QColor sun = picture.pixelColor(art.left() + int(0.65 * art.width()), art.top() + int(0.38 * art.height()));
    QVERIFY2(!differs(sun, sunColour), qPrintable(sun.name()));
    const QQuickItem *logo = findItem(window.card(), QStringLiteral("primaryLogo"));
    QVERIFY(logo && shownInScene(logo));
    QCOMPARE(logo->property("status").toInt(), int(Ready));
    // Upper limits only: the logo may be drawn smaller, but not beyond its place.
    QVERIFY(logo->width() <= 126 && logo->height() <= 30);

    // One header field, four primary fields, the footer; not the classic key's fields.
    const auto shown = [&](const char *key) {
        // Gives an empty string for a field that is missing or hidden. QString's comparison treats
        // null and empty alike, so comparing with QString() below means "not shown".
        const QQuickItem *value = findItem(window.card(), QLatin1String("value-") + QLatin1String(key));
        return value && shownInScene(value) ? value->property("text").toString() : QString();
    };
    QCOMPARE(shown("points"), QStringLiteral("1200"));
    QCOMPARE(shown("second"), QString());
    QCOMPARE(shown("member"), QStringLiteral("Ada Lovelace"));
    QCOMPARE(shown("number"), QStringLiteral("0042 1815"));
    QCOMPARE(shown("fifth"), QString());
    QCOMPARE(shown("foot"), QStringLiteral("Valid at every club"));
    QCOMPARE(shown("classic"), QString());
    // The texts stand on the poster, the footer at its foot, the primary fields above it.
    const QQuickItem *foot = findItem(window.card(), QStringLiteral("value-foot"));
    const QQuickItem *number = findItem(window.card(), QStringLiteral("value-number"));
    // Measured as whole items in the scene. The footer has to end within the artwork and the
    // primary field above the footer, so the two cannot lie over each other.
    const QRectF footArea = foot->mapRectToScene(QRectF(0, 0, foot->width(), foot->height()));
    const QRectF numberArea = number->mapRectToScene(QRectF(0, 0, number->width(), number->height()));
    QVERIFY(footArea.bottom() <= artwork->height());
    QVERIFY(numberArea.bottom() <= footArea.top());
    // The barcode under the poster still scans.
    QCOMPARE(scan(picture, BarcodeSymbology::QR), QStringLiteral("DUSK-0042-1815"));

    // Behind the poster, the poster's back and additional information.
    CardWindow backWindow(m_engine.get());
    QVERIFY(!render(backWindow, pass.get(), true).isNull());
    const auto onBack = [&](const char *key) {
        const QQuickItem *value = findItem(backWindow.card(), QLatin1String("value-") + QLatin1String(key));
        return value && shownInScene(value) ? value->property("text").toString() : QString();
    };
    QCOMPARE(onBack("help"), QStringLiteral("Ask at the desk"));
    QCOMPARE(onBack("perks"), QStringLiteral("Lounge"));
    // The classic back fields belong to the classic face and must not be mixed into the poster's
    // back.
    QCOMPARE(onBack("classicTerms"), QString());

    // A classic pass keeps its classic face.
    const std::unique_ptr<Pass> classic(Pass::fromFile(samplePath(QStringLiteral("storecard.pkpass"))));
    QVERIFY(classic);
    CardWindow classicWindow(m_engine.get());
    QVERIFY(!render(classicWindow, classic.get()).isNull());
    QVERIFY(!findItem(classicWindow.card(), QStringLiteral("posterFront")));
    QVERIFY(shownInScene(findItem(classicWindow.card(), QStringLiteral("front"))));
}

void tst_View::moduleExportsOnlyTheCard_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<bool>("ready");
    QTest::newRow("unversioned import") << QByteArray("import ambrel.pkpass.view\nPassCard {}\n") << true;
    QTest::newRow("version 1.0") << QByteArray("import ambrel.pkpass.view 1.0\nPassCard {}\n") << true;
    QTest::newRow("no version 2") << QByteArray("import ambrel.pkpass.view 2.0\nPassCard {}\n") << false;
    // Each of these names would be found if the module exported it. They get no import of their
    // own, so a document that uses one must fail to compile.
    for (const char *part :
         { "CardFace", "CardBack", "FieldRow", "FieldCell", "BarcodePanel", "CardValues", "CardMark", "PosterFace" })
        QTest::addRow("internal %s", part)
            << QByteArray("import ambrel.pkpass.view\n").append(part).append(" {}\n") << false;
}

void tst_View::moduleExportsOnlyTheCard()
{
    QFETCH(QByteArray, document);
    QFETCH(bool, ready);
    // The document is only compiled and no card is created, as whether the name and version are
    // known is settled by then.
    QQmlComponent component(m_engine.get());
    component.setData(document, QUrl(QStringLiteral("exports.qml")));
    // On a wrong result the message holds the component's errors; it is empty when a document
    // compiled that should not have.
    QVERIFY2(component.isReady() == ready, qPrintable(component.errorString()));
}

void tst_View::valuesFollowTheCardsLocaleAndZone_data()
{
    QTest::addColumn<QString>("localeName");
    QTest::addColumn<QByteArray>("zone");
    QTest::newRow("German in Tokyo") << QStringLiteral("de_DE") << QByteArray("Asia/Tokyo");
    QTest::newRow("English in New York") << QStringLiteral("en_US") << QByteArray("America/New_York");
    // The empty zone means that none is set, in which case the card and the formatter have to
    // agree on the default.
    QTest::newRow("French in the system's zone") << QStringLiteral("fr_FR") << QByteArray();
}

void tst_View::valuesFollowTheCardsLocaleAndZone()
{
    QFETCH(QString, localeName);
    QFETCH(QByteArray, zone);
    const std::unique_ptr<Pass> pass(Pass::fromFile(samplePath(QStringLiteral("boarding.pkpass"))));
    QVERIFY(pass);
    CardWindow window(m_engine.get());
    // Rendered with the defaults first, so the change below meets a card whose values are already
    // shown.
    QVERIFY(!render(window, pass.get()).isNull());
    // Set on the card shown: its values follow.
    window.card()->setProperty("locale", QVariant::fromValue(QLocale(localeName)));
    // An empty zone becomes an empty string here, while the formatter below is then left without a
    // zone.
    window.card()->setProperty("timeZone", QString::fromLatin1(zone));

    // The expected text comes from the library's formatter with the same locale and zone, so the
    // test does not depend on the wording of one version of the locale data.
    FieldFormatter formatter { QLocale(localeName) };
    if (!zone.isEmpty())
        formatter.setTimeZone(QTimeZone(zone));
    const QQuickItem *boarding = findItem(window.card(), QStringLiteral("value-boarding"));
    QVERIFY(boarding);
    const QString expected = formatter.text(pass->field(QStringLiteral("boarding")));
    // Compared at once and without waiting: the text must already have followed the two properties
    // when setProperty() returns.
    QCOMPARE(boarding->property("text").toString(), expected);
    // Two zones nine or six hours apart from the pass's own give different times.
    if (!zone.isEmpty())
        QVERIFY(expected != FieldFormatter(QLocale(localeName)).text(pass->field(QStringLiteral("boarding"))));
}

// Provides main() with the application object, which the windows, the locale and the layout
// direction need. The test class is defined in a source file, so the generated meta-object code is
// included right after it.
QTEST_MAIN(tst_View)
#include "tst_view.moc"
