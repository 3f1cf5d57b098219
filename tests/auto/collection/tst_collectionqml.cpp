/*
 * Compiles small QML documents that use the ambrel.pkpass.collection module and reads from C++
 * what their properties show: a folder's passes in a ListView with their logos, the states of a
 * PassLoader, and labels that follow the chosen languages. initTestCase() must add the import path
 * before create() builds the first document; create() gives the caller the root object, or logs
 * the errors and returns null. One engine and one temporary folder serve all tests, so files put
 * there need names of their own. A loader's results are compared right after a property is set,
 * while those of collections and images are waited for.
 */
#include "collectionfixtures.h"
#include "testimage.h"

#include <QJsonArray>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <sys/stat.h>

using namespace CollectionFixtures;

namespace {

// Image.status of Qt Quick.
enum ImageStatus { Null, Ready, Loading, Error };

QString errorText(const QQmlComponent &component)
{
    QStringList lines;
    for (const QQmlError &error : component.errors())
        lines.append(error.toString());
    return lines.join(u'\n');
}

// Counts from the instant walletList() gives the model as referenceTime, where the month is 5
// because JavaScript counts months from 0. isoAt(2) is 2030-06-01T14:00:00Z. Both places have to
// change together.
QString isoAt(int hoursFromReference)
{
    return QDateTime(QDate(2030, 6, 1), QTime(12, 0), Qt::UTC).addSecs(hoursFromReference * 3600).toString(Qt::ISODate);
}

} // namespace

class tst_CollectionQml : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void walletList();
    void loaderOwnsItsPass_data();
    void loaderOwnsItsPass();
    void loaderTakesLanguages();
    void collectionTakesLanguages();

private:
    std::unique_ptr<QObject> create(const QByteArray &document, const QVariantMap &properties = {});

    // Has to outlive the objects made with it, which the tests keep in local variables and so
    // destroy first.
    QQmlEngine m_engine;
    QTemporaryDir m_dir;
};

void tst_CollectionQml::initTestCase()
{
    m_engine.addImportPath(QStringLiteral(ZENTRIN_QML_BUILD_IMPORT_PATH));
    QVERIFY(m_dir.isValid());
}

std::unique_ptr<QObject> tst_CollectionQml::create(const QByteArray &document, const QVariantMap &properties)
{
    QQmlComponent component(&m_engine);
    // The URL names the document in error messages. Nothing waits for the component afterwards, so
    // the document may import only modules that load at once.
    component.setData(document, QUrl(QStringLiteral("test.qml")));
    // Qt 6.4 can crash when a component that did not compile is asked for an object.
    if (!component.isReady()) {
        qWarning().noquote() << errorText(component);
        return nullptr;
    }
    // The properties are set before creation completes. A required property, such as the folder of
    // walletList(), makes creation fail if it is missing here.
    std::unique_ptr<QObject> object(component.createWithInitialProperties(properties));
    if (!object)
        qWarning().noquote() << errorText(component);
    return object;
}

// A ListView over the model of a folder's collection shows the passes in the order
// of their relevance at the reference time, with their logos from the image provider.
void tst_CollectionQml::walletList()
{
    // A folder below m_dir, as the collection would also read the packages that other tests write
    // directly into m_dir.
    const QString folder = m_dir.filePath(u"wallet"_qs);
    QVERIFY(QDir().mkpath(folder));
    PackageBuilder withLogo;
    QJsonObject json = PackageBuilder::passObject("eventTicket");
    json.insert(u"serialNumber"_qs, u"1"_qs);
    json.insert(u"description"_qs, u"Concert"_qs);
    json.insert(u"relevantDate"_qs, isoAt(2));
    // The picture's ratio of 20 to 6 is what the scaled logos further down are computed from.
    withLogo.addPassJson(json).addFile(u"logo.png"_qs, filledPng(QSize(20, 6), Qt::red));
    QVERIFY(writeFile(folder + u"/concert.pkpass", withLogo.build()));
    // An hour before the concert, so it must come first, though it is written later and its name
    // sorts after the others.
    QVERIFY(writeFile(folder + u"/film.pkpass", pass(u"2"_qs, u"Film"_qs, { { u"relevantDate"_qs, isoAt(1) } })));
    QVERIFY(writeFile(folder + u"/card.pkpass", pass(u"3"_qs, u"Library card"_qs)));
    QVERIFY(writeFile(folder + u"/coupon.pkpass", pass(u"4"_qs, u"Used coupon"_qs, { { u"voided"_qs, true } })));
    // Five files but four rows: this one may appear only in failedFiles.
    QVERIFY(writeFile(folder + u"/broken.pkpass", "broken"));

    std::unique_ptr<QObject> window = create(R"qml(
        import QtQuick
        import QtQuick.Window
        import ambrel.pkpass.collection

        Window {
            id: root
            required property string folder
            property alias list: list
            width: 200; height: 400; visible: true

            PassCollection { id: wallet; folder: root.folder }
            ListView {
                id: list
                anchors.fill: parent
                model: PassListModel {
                    collection: wallet
                    referenceTime: new Date(Date.UTC(2030, 5, 1, 12, 0, 0))
                }
                delegate: Column {
                    required property string description
                    required property url logoSource
                    required property bool voided
                    property alias logo: logo
                    property alias logoByHeight: logoByHeight
                    property alias logoByWidth: logoByWidth
                    property string text: description + (voided ? " (void)" : "")
                    Text { text: parent.text }
                    // Uncached: Qt 6.4 keeps the texture of a cached picture past its window.
                    Image { id: logo; source: parent.logoSource; cache: false }
                    // One side given: the other follows the picture's aspect ratio.
                    Image { id: logoByHeight; source: parent.logoSource; cache: false; sourceSize.height: 3 }
                    Image { id: logoByWidth; source: parent.logoSource; cache: false; sourceSize.width: 40 }
                }
            }
            readonly property var failed: wallet.failedFiles
        }
    )qml",
                                             { { u"folder"_qs, folder } });
    QVERIFY(window);
    QObject *list = window->property("list").value<QObject *>();
    QVERIFY(list);
    // The folder is still being read when the window has been created, so the rows arrive later.
    QTRY_COMPARE(list->property("count").toInt(), 4);

    QStringList shown;
    QQuickItem *concert = nullptr;
    // Stays null while the view has no delegate for the row, which lets the caller try again.
    const auto itemAt = [list](int row) {
        QQuickItem *item = nullptr;
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, row));
        return item;
    };
    for (int row = 0; row < 4; ++row) {
        // The view makes its delegates when it next lays itself out.
        QTRY_VERIFY(itemAt(row));
        QQuickItem *item = itemAt(row);
        shown.append(item->property("text").toString());
        // The only pass with a logo. The item is used only after the comparison of the texts has
        // shown that row 1 is the concert.
        if (row == 1)
            concert = item;
    }
    QCOMPARE(shown, QStringList({ u"Film"_qs, u"Concert"_qs, u"Library card"_qs, u"Used coupon (void)"_qs }));
    QCOMPARE(window->property("failed").toStringList(), QStringList { folder + u"/broken.pkpass" });

    QObject *logo = concert->property("logo").value<QObject *>();
    QTRY_COMPARE(logo->property("status").toInt(), int(Ready));
    // Decoded at three times, from the only file there is.
    QCOMPARE(logo->property("sourceSize").toSize(), QSize(20, 6));
    // A height of 3 gives a width of 20 * 3 / 6 = 10, and a width of 40 gives a height of 6 * 40 /
    // 20 = 12, so one case shrinks the picture and the other enlarges it. The implicit size is
    // read because it follows the decoded picture, also on the side that was not given.
    for (const auto &[name, size] :
         { std::pair { "logoByHeight", QSize(10, 3) }, std::pair { "logoByWidth", QSize(40, 12) } }) {
        QObject *scaled = concert->property(name).value<QObject *>();
        QVERIFY(scaled);
        QTRY_COMPARE(scaled->property("status").toInt(), int(Ready));
        QCOMPARE(QSize(scaled->property("implicitWidth").toInt(), scaled->property("implicitHeight").toInt()), size);
    }

    // The scene graph frees the textures of pictures that are gone when it next
    // synchronises the window: the list goes, the empty window draws once, then goes.
    delete list;
    // Objects handed to deleteLater() would otherwise wait for an event loop that does not run
    // before the window is drawn.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Renders a frame before it returns, which brings about the synchronisation; the image itself
    // is not needed.
    qobject_cast<QQuickWindow *>(window.get())->grabWindow();
    window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void tst_CollectionQml::loaderOwnsItsPass_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // 0 is the state without a source, 1 equals PassLoader.Ready, and 2 comes with an error text.
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("fifo"); // the file is a FIFO that nothing writes to

    QTest::addRow("a pass") << pass(u"1"_qs, u"Loaded"_qs) << 1 << u"Loaded"_qs << QString() << false;
    QTest::addRow("not a pass") << QByteArray("nothing") << 2 << QString() << u"not a pass.pkpass: not a ZIP archive"_qs
                                << false;
    // Empty bytes mean that no file is written, which this row and the next one rely on.
    QTest::addRow("no file") << QByteArray() << 2 << QString() << u"Cannot open"_qs << false;
    QTest::addRow("FIFO") << QByteArray() << 2 << QString() << u"FIFO.pkpass: not a regular file"_qs << true;
}

void tst_CollectionQml::loaderOwnsItsPass()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, status);
    QFETCH(QString, description);
    QFETCH(QString, error);
    QFETCH(bool, fifo);

    // The row's name becomes the file's name. This keeps the rows apart in the shared folder, but
    // the expected errors "not a pass.pkpass: ..." and "FIFO.pkpass: ..." have to follow when a
    // row is renamed.
    const QString fileName = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()) + u".pkpass");
    if (!bytes.isEmpty())
        QVERIFY(writeFile(fileName, bytes));
    // Opening a FIFO to read normally blocks until a writer comes, so a loader that did so would
    // hang here. mkfifo() fails on an existing path, hence no bytes in this row.
    if (fifo)
        QVERIFY(::mkfifo(QFile::encodeName(fileName).constData(), 0600) == 0);
    const std::unique_ptr<QObject> object = create(R"qml(
        import QtQml
        import ambrel.pkpass.collection
        PassLoader {
            readonly property string description: pass ? pass.description : ""
            readonly property bool ready: status === PassLoader.Ready
        }
    )qml");
    QVERIFY(object);
    QCOMPARE(object->property("status").toInt(), 0);
    object->setProperty("source", QUrl::fromLocalFile(fileName));
    // Compared without waiting: setting the source has to finish the load, or the failure, before
    // it returns.
    QCOMPARE(object->property("status").toInt(), status);
    // The document compares with PassLoader.Ready by name, so this also checks that QML can reach
    // the enum and that its value is 1.
    QCOMPARE(object->property("ready").toBool(), status == 1);
    QCOMPARE(object->property("description").toString(), description);
    QVERIFY2(object->property("errorString").toString().contains(error),
             qPrintable(object->property("errorString").toString()));
    // Needed beside contains(), which is true for an empty text: without it a loaded pass could
    // carry an error unnoticed.
    QCOMPARE(object->property("errorString").toString().isEmpty(), error.isEmpty());

    // Clearing the source must also announce that the pass is gone, or the binding would go on
    // showing "Loaded".
    object->setProperty("source", QUrl());
    QCOMPARE(object->property("status").toInt(), 0);
    QCOMPARE(object->property("description").toString(), QString());
}

namespace {

// A pass whose one label is translated to German, French and English.
QByteArray languagesPass(const QJsonObject &json)
{
    return PackageBuilder()
        .addPassJson(json)
        .addFile(u"en.lproj/pass.strings"_qs, "\"TICKET\" = \"Ticket\";\n")
        .addFile(u"de.lproj/pass.strings"_qs, "\"TICKET\" = \"Fahrkarte\";\n")
        .addFile(u"fr.lproj/pass.strings"_qs, "\"TICKET\" = \"Billet\";\n")
        .build();
}

// The label is the key of the pass.strings files, so the text shown tells which language was
// taken; "TICKET" itself would mean that none was. Both language tests use this object, and the
// collection's test also takes the identity to look for from it.
const QJsonObject labelledPass = PackageBuilder::passObject(
    "generic",
    { { u"primaryFields"_qs,
        QJsonArray {
            QJsonObject { { u"key"_qs, u"kind"_qs }, { u"label"_qs, u"TICKET"_qs }, { u"value"_qs, u"1"_qs } } } } });

} // namespace

void tst_CollectionQml::loaderTakesLanguages()
{
    const QString fileName = m_dir.filePath(u"languages.pkpass"_qs);
    QVERIFY(writeFile(fileName, languagesPass(labelledPass)));
    const std::unique_ptr<QObject> object = create(R"qml(
        import QtQml
        import ambrel.pkpass.collection
        PassLoader {
            languages: ["de-AT", "fr"]
            readonly property string description: pass ? pass.primaryFields[0].label : ""
        }
    )qml");
    QVERIFY(object);
    object->setProperty("source", QUrl::fromLocalFile(fileName));
    // There is no de-AT.lproj, so de-AT falls back to de. It still comes before fr, which has an
    // exact match: the order of the list decides.
    QCOMPARE(object->property("description").toString(), u"Fahrkarte"_qs);
    // A change loads the pass again in the new languages.
    object->setProperty("languages", QStringList { u"fr-CA"_qs });
    // The loader is ready again as soon as the languages are set, without the source being set
    // anew.
    QCOMPARE(object->property("status").toInt(), 1);
    QCOMPARE(object->property("description").toString(), u"Billet"_qs);
    // None: the system's, English here.
    object->setProperty("languages", QStringList());
    QCOMPARE(object->property("description").toString(), u"Ticket"_qs);
}

void tst_CollectionQml::collectionTakesLanguages()
{
    // Not m_dir, whose other packages the collection would read as well.
    QTemporaryDir folder;
    QVERIFY(writeFile(folder.filePath(u"languages.pkpass"_qs), languagesPass(labelledPass)));
    // find() is a plain call that a binding does not follow. Reading count first makes the binding
    // run again when passes arrive, and keeps shown null until then.
    const std::unique_ptr<QObject> object = create(QStringLiteral(R"qml(
        import QtQml
        import ambrel.pkpass.collection
        PassCollection {
            languages: ["de-AT", "fr"]
            readonly property var shown: count > 0 ? find("%1", "%2") : null
            readonly property string label: shown ? shown.primaryFields[0].label : ""
        }
    )qml")
                                                       .arg(labelledPass.value(u"passTypeIdentifier"_qs).toString(),
                                                            labelledPass.value(u"serialNumber"_qs).toString())
                                                       .toUtf8());
    QVERIFY(object);
    // Set after creation, when the languages are already in place for the first reading.
    object->setProperty("folder", folder.path());
    // Waited for, unlike the loader's label, since a collection reads its folder in the
    // background.
    QTRY_COMPARE(object->property("label").toString(), u"Fahrkarte"_qs);
    // A change reads every pass again in the new languages.
    object->setProperty("languages", QStringList { u"fr-CA"_qs });
    QTRY_COMPARE(object->property("label").toString(), u"Billet"_qs);
    object->setProperty("languages", QStringList());
    QTRY_COMPARE(object->property("label").toString(), u"Ticket"_qs);
}

// The window and its images need a GUI application, which the guiless variant does not create.
QTEST_MAIN(tst_CollectionQml)
#include "tst_collectionqml.moc"
