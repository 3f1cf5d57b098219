/*
 * Builds a pass package in memory, loads it through the C++ library and checks what QML documents
 * that import ambrel.pkpass can and cannot do with it. initTestCase has to run first: it adds the
 * import path to the shared engine and fills m_pass, which later data and test functions
 * dereference. Snippets go through create(), which wraps them in a QtObject; tests that expect a
 * document not to compile call compile() directly. Results come back as properties of the created
 * object and are compared with C++ values. The last test leaves the engine aside and loads the
 * plugin file itself.
 */
#include <zentrin/pass.h>

#include "packagebuilder.h"
#include "testimage.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QPluginLoader>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>
#include <QRegularExpression>
#include <QResource>
#include <QTest>

#include <memory>

using namespace Zentrin;

namespace {

// The qmldir in the resource system. initTestCase expects it to be absent, and qmldirResource
// expects it to be there once a document has imported the module.
const QString qmldirPath = QStringLiteral(":/qt/qml/ambrel/pkpass/qmldir");

// Builds one field entry of the pass dictionary. The label is the key in upper case, so the key
// "seat" gives the label "SEAT", which the "field label" row expects.
QJsonObject field(const char *key, const QJsonValue &value)
{
    return { { QStringLiteral("key"), QLatin1String(key) },
             { QStringLiteral("label"), QLatin1String(key).toString().toUpper() },
             { QStringLiteral("value"), value } };
}

// A train ticket with two header fields, two barcodes, a location and an icon in two densities.
QByteArray trainTicket()
{
    // The order of the header fields matters: index 1 is "seat" in the rows that read
    // headerFields[1], and the iteration row expects "coach,seat".
    const QJsonObject boardingPass {
        { QStringLiteral("transitType"), QStringLiteral("PKTransitTypeTrain") },
        { QStringLiteral("headerFields"), QJsonArray { field("coach", QStringLiteral("12")), field("seat", 42) } },
        { QStringLiteral("primaryFields"), QJsonArray { field("from", QStringLiteral("Basel")) } },
    };
    QJsonObject passJson = PackageBuilder::passObject("boardingPass", boardingPass);
    passJson.insert(QStringLiteral("description"), QStringLiteral("Train to Milan"));
    // QR comes first and Code 128 second; the rows for barcodes[0] and barcodes[1] depend on it.
    passJson.insert(QStringLiteral("barcodes"),
                    QJsonArray {
                        QJsonObject { { QStringLiteral("format"), QStringLiteral("PKBarcodeFormatQR") },
                                      { QStringLiteral("message"), QStringLiteral("TICKET-1") },
                                      { QStringLiteral("messageEncoding"), QStringLiteral("iso-8859-1") } },
                        QJsonObject { { QStringLiteral("format"), QStringLiteral("PKBarcodeFormatCode128") },
                                      { QStringLiteral("message"), QStringLiteral("1234") },
                                      { QStringLiteral("messageEncoding"), QStringLiteral("iso-8859-1") } },
                    });
    passJson.insert(QStringLiteral("locations"),
                    QJsonArray { QJsonObject { { QStringLiteral("latitude"), 47.5 },
                                               { QStringLiteral("longitude"), 7.6 },
                                               { QStringLiteral("relevantText"), QStringLiteral("Platform 7") } } });
    PackageBuilder builder;
    builder.addPassJson(passJson);
    // The densities differ in size as well as in colour, 3x2 against 6x4, so an image loaded at
    // the wrong ratio cannot compare equal to the right one.
    builder.addFile(QStringLiteral("icon.png"), filledPng(QSize(3, 2), Qt::red));
    builder.addFile(QStringLiteral("icon@2x.png"), filledPng(QSize(6, 4), Qt::blue));
    return builder.build();
}

// Joins the component's errors with line breaks; a component without errors gives an empty string.
QString errorText(const QQmlComponent &component)
{
    QStringList lines;
    for (const QQmlError &error : component.errors())
        lines.append(error.toString());
    return lines.join(u'\n');
}

} // namespace

// One instance runs all the slots, so the tests share the engine and the pass. Qt Test calls
// initTestCase before the other slots and a slot ending in _data before the test function it
// feeds.
class tst_Qml : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void readsPassFromApplication_data();
    void readsPassFromApplication();
    void declaredValueTypesAreEmpty();
    void valueTypesNotMadeFromScript_data();
    void valueTypesNotMadeFromScript();
    void objectTypesNotCreatable_data();
    void objectTypesNotCreatable();
    void noLocationType_data();
    void noLocationType();
    void qmldirResource();
    void registeredMetaTypes();
    void pluginMetaData();

private:
    // A component with `body` inside a QtObject, or with `document` as a whole.
    std::unique_ptr<QObject> create(const QByteArray &body, const QVariantMap &initialProperties = {});
    // The component may hold errors; the caller has to look at isReady() or isError() before it
    // goes on.
    std::unique_ptr<QQmlComponent> compile(const QByteArray &document);

    // Shared by all components, so that the import path is added only once.
    QQmlEngine m_engine;
    // Owned here. QML gets the raw pointer only, and the engine must not take the object over, or
    // its garbage collector could delete what this pointer deletes too.
    std::unique_ptr<Pass> m_pass;
};

// Qt Test runs no test function after a failed initTestCase, so the checks on m_pass made here let
// the later tests dereference it without looking again.
void tst_Qml::initTestCase()
{
    // The resource comes with the plugin, which nothing has loaded yet.
    QVERIFY(!QFile::exists(qmldirPath));
    // Without this the engine would search only its default import paths and not find the module
    // in the build directory.
    m_engine.addImportPath(QStringLiteral(ZENTRIN_QML_BUILD_IMPORT_PATH));
    m_pass.reset(Pass::fromData(trainTicket()));
    QVERIFY(m_pass);
    QCOMPARE(m_pass->type(), Pass::BoardingPass);
    // The image rows compare QML's result with the accessor's, so the two densities must differ.
    QVERIFY(!m_pass->icon(1).isNull());
    QVERIFY(m_pass->icon(1) != m_pass->icon(2));
}

// Compiles a whole document from memory under the URL test.qml. The component refers to m_engine,
// so it must not outlive the test object.
std::unique_ptr<QQmlComponent> tst_Qml::compile(const QByteArray &document)
{
    auto component = std::make_unique<QQmlComponent>(&m_engine);
    component->setData(document, QUrl(QStringLiteral("test.qml")));
    return component;
}

// Wraps `body` in a QtObject, compiles it and creates the object. Both a failed compilation and a
// failed creation log the errors and return null, so callers verify the pointer. A required
// property that `body` declares has to be in `initialProperties`, or creation fails.
std::unique_ptr<QObject> tst_Qml::create(const QByteArray &body, const QVariantMap &initialProperties)
{
    const std::unique_ptr<QQmlComponent> component
        = compile("import QtQml\nimport ambrel.pkpass\nQtObject {\n" + body + "\n}\n");
    // Qt 6.4 dereferences the missing object creator when a component that failed
    // to compile is asked for an object with initial properties.
    if (!component->isReady()) {
        // noquote() keeps the line breaks between the errors instead of escaping them.
        qWarning().noquote() << errorText(*component);
        return nullptr;
    }
    // The object does not depend on the component, which is deleted on return; the caller owns the
    // object.
    std::unique_ptr<QObject> object(component->createWithInitialProperties(initialProperties));
    if (!object)
        qWarning().noquote() << errorText(*component);
    return object;
}

// Each row pairs a QML expression with the value it must give. The expression can use `pass` and
// the names the module exports, and it becomes the binding of a property in the test.
void tst_Qml::readsPassFromApplication_data()
{
    QTest::addColumn<QByteArray>("expression");
    QTest::addColumn<QVariant>("expected");

    // Expected values come from the accessors, which other tests pin down; here what
    // counts is that QML reaches them.
    const Pass &pass = *m_pass;
    const Field seat = pass.headerFields().at(1);
    QTest::addRow("text") << QByteArray("pass.description") << QVariant(QStringLiteral("Train to Milan"));
    QTest::addRow("organization") << QByteArray("pass.organizationName") << QVariant(pass.organizationName());
    // The operator === converts nothing, so pass.type and the enum key have to reach script as the
    // same kind of value.
    QTest::addRow("type is the Pass key") << QByteArray("pass.type === Pass.BoardingPass") << QVariant(true);
    QTest::addRow("headerFields length") << QByteArray("pass.headerFields.length") << QVariant(2);
    QTest::addRow("headerFields index access") << QByteArray("pass.headerFields[1].key") << QVariant(seat.key());
    QTest::addRow("field label") << QByteArray("pass.headerFields[1].label") << QVariant(QStringLiteral("SEAT"));
    QTest::addRow("field valueDisplayString")
        << QByteArray("pass.headerFields[1].valueDisplayString") << QVariant(seat.valueDisplayString());
    QTest::addRow("field by key") << QByteArray("pass.field.from.valueDisplayString")
                                  << QVariant(QStringLiteral("Basel"));
    // The joined keys check length, index access and order in one go: a missing, repeated or
    // swapped element would change "coach,seat".
    QTest::addRow("sequence iteration") << QByteArray(
        "(function() { var keys = []; for (var i = 0; i < pass.headerFields.length; ++i) "
        "keys.push(pass.headerFields[i].key); return keys.join(','); })()")
                                        << QVariant(QStringLiteral("coach,seat"));
    QTest::addRow("barcode format is QR") << QByteArray("pass.barcodes[0].format === Barcode.QR") << QVariant(true);
    QTest::addRow("second barcode is Code128")
        << QByteArray("pass.barcodes[1].format === Barcode.Code128") << QVariant(true);
    QTest::addRow("barcode message") << QByteArray("pass.barcodes[0].message") << QVariant(QStringLiteral("TICKET-1"));
    // From here on bare numbers pin the values of the keys. "Generic" is 3 in Pass but 4 in
    // BoardingPass, so a lookup that ended up in the wrong enumeration would show.
    QTest::addRow("Barcode.QR") << QByteArray("Barcode.QR") << QVariant(1);
    QTest::addRow("Barcode.Code128") << QByteArray("Barcode.Code128") << QVariant(4);
    QTest::addRow("Pass.StoreCard") << QByteArray("Pass.StoreCard") << QVariant(4);
    QTest::addRow("Pass.Generic") << QByteArray("Pass.Generic") << QVariant(3);
    QTest::addRow("BoardingPass.Train") << QByteArray("BoardingPass.Train") << QVariant(3);
    QTest::addRow("BoardingPass.Generic") << QByteArray("BoardingPass.Generic") << QVariant(4);
    QTest::addRow("transitType") << QByteArray("pass.transitType") << QVariant(3);
    QTest::addRow("transitType is Train") << QByteArray("pass.transitType === BoardingPass.Train") << QVariant(true);
    QTest::addRow("location inside locations")
        << QByteArray("pass.locations[0].relevantText") << QVariant(QStringLiteral("Platform 7"));
    // A call without an argument must act like ratio 1. The variants hold QImage values, which are
    // compared by their content.
    QTest::addRow("image without argument") << QByteArray("pass.icon()") << QVariant(pass.icon(1));
    QTest::addRow("image at ratio 2") << QByteArray("pass.icon(2)") << QVariant(pass.icon(2));
}

// The application loads the pass and hands it over; QML reads it through the
// module's types, which a typed property ("Pass") and enum lookups need.
void tst_Qml::readsPassFromApplication()
{
    QFETCH(QByteArray, expression);
    QFETCH(QVariant, expected);

    // `pass` is set as an initial property, so it is there when the binding of `result` is
    // evaluated. `result` is a var and takes whatever type the expression gives.
    const std::unique_ptr<QObject> object
        = create("required property Pass pass\nreadonly property var result: " + expression,
                 { { QStringLiteral("pass"), QVariant::fromValue(m_pass.get()) } });
    QVERIFY(object);
    QCOMPARE(object->property("result"), expected);
    // QML reads the pass but does not take it over.
    QCOMPARE(QQmlEngine::objectOwnership(m_pass.get()), QQmlEngine::CppOwnership);
}

// A property of a value type that is declared without a value holds an empty one. The test looks
// from both sides: it unpacks the C++ values from the object and then reads what bindings made of
// their members.
void tst_Qml::declaredValueTypesAreEmpty()
{
    const std::unique_ptr<QObject> object = create(R"(
        property barcode code
        property field entry
        readonly property bool formatInvalid: code.format === Barcode.Invalid
        readonly property int format: code.format
        readonly property string message: code.message
        readonly property string key: entry.key
        readonly property string display: entry.valueDisplayString
    )");
    QVERIFY(object);
    QCOMPARE(object->property("code").value<Barcode>().format(), Barcode::Invalid);
    QVERIFY(object->property("entry").value<Field>().key().isEmpty());
    QCOMPARE(object->property("formatInvalid"), QVariant(true));
    // Barcode::Invalid has the value 0, which is what a plain int property receives.
    QCOMPARE(object->property("format"), QVariant(0));
    QCOMPARE(object->property("message"), QVariant(QString()));
    QCOMPARE(object->property("key"), QVariant(QString()));
    QCOMPARE(object->property("display"), QVariant(QString()));
}

// Each row declares a property called `value` and gives an expression that reads one of its
// strings. Had a conversion taken place, that string would not be empty: the first row would give
// "seat".
void tst_Qml::valueTypesNotMadeFromScript_data()
{
    QTest::addColumn<QByteArray>("declaration");
    QTest::addColumn<QByteArray>("check");

    QTest::addRow("field from an object literal")
        << QByteArray("property field value: ({ key: \"seat\", label: \"Seat\" })") << QByteArray("value.key");
    QTest::addRow("barcode from an object literal")
        << QByteArray("property barcode value: ({ format: Barcode.QR, message: \"M\" })")
        << QByteArray("value.message");
    // Through a var the type of the source is known only when the binding runs, so the document
    // compiles and the refusal comes at run time.
    QTest::addRow("field from a string held in a var")
        << QByteArray("property var source: \"seat\"\nproperty field value: source") << QByteArray("value.key");
    // A gadget of another type is no better than a plain object, although both types belong to the
    // module.
    QTest::addRow("barcode from a field")
        << QByteArray("required property Pass pass\nproperty barcode value: pass.headerFields[0]")
        << QByteArray("value.message");
}

// The value types offer no conversion from script values: such a binding is refused
// at run time and the property keeps its empty value.
void tst_Qml::valueTypesNotMadeFromScript()
{
    QFETCH(QByteArray, declaration);
    QFETCH(QByteArray, check);

    // The message has to be announced before create(), because the binding runs during creation.
    // Qt Test also fails the test when an announced message does not come, so the warning itself
    // is checked.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("Unable to assign .* to Zentrin::(Field|Barcode)$")));
    const std::unique_ptr<QObject> object = create(declaration + "\nreadonly property string result: " + check,
                                                   { { QStringLiteral("pass"), QVariant::fromValue(m_pass.get()) } });
    // The refused binding does not stop the creation; the object exists and its property can be
    // read.
    QVERIFY(object);
    QCOMPARE(object->property("result"), QVariant(QString()));
}

// The rows name types that documents may use for typed properties and enum lookups, but may not
// instantiate.
void tst_Qml::objectTypesNotCreatable_data()
{
    QTest::addColumn<QByteArray>("typeName");
    QTest::addRow("Pass") << QByteArray("Pass");
    QTest::addRow("BoardingPass") << QByteArray("BoardingPass");
}

void tst_Qml::objectTypesNotCreatable()
{
    QFETCH(QByteArray, typeName);
    const std::unique_ptr<QQmlComponent> component = compile("import ambrel.pkpass\n" + typeName + " {}\n");
    QVERIFY(component->isError());
    const QList<QQmlError> errors = component->errors();
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors.first().line(), 2);
    // The engine's own text, which it uses only when the registration gives no reason.
    QCOMPARE(errors.first().description(), QStringLiteral("Type cannot be created in QML."));
}

// The module exports no type of this name, although script can read the elements of
// pass.locations. The rows try it as an object, as a property type and, in lower case, as a value
// type.
void tst_Qml::noLocationType_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addRow("object") << QByteArray("import ambrel.pkpass\nLocation {}\n");
    QTest::addRow("property type") << QByteArray(
        "import QtQml\nimport ambrel.pkpass\nQtObject { property Location l }\n");
    QTest::addRow("value type") << QByteArray("import QtQml\nimport ambrel.pkpass\nQtObject { property location l }\n");
}

void tst_Qml::noLocationType()
{
    QFETCH(QByteArray, document);
    const std::unique_ptr<QQmlComponent> component = compile(document);
    QVERIFY(component->isError());
    // The first letter is left out so that the search finds both "Location" and "location".
    QVERIFY2(errorText(*component).contains(QLatin1String("ocation")), qPrintable(errorText(*component)));

    // The rest of the module is there, so the error is about that name alone.
    QVERIFY(create("property barcode b"));
}

void tst_Qml::qmldirResource()
{
    // Importing the module loads the plugin and with it the resource, so the test also works when
    // it is run alone.
    QVERIFY(create("property Pass pass"));
    // Stored as it is, so that the engine reads it without inflating.
    QCOMPARE(QResource(qmldirPath).compressionAlgorithm(), QResource::NoCompression);
    QFile file(qmldirPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The comparison is byte for byte, so the order of the lines and the empty line at the end
    // count as well.
    QCOMPARE(file.readAll(),
             QByteArray("module ambrel.pkpass\n"
                        "linktarget zentrinqmlplugin\n"
                        "optional plugin qml_ambrel_pkpass_zentrinqmlplugin\n"
                        "classname ambrel_pkpassPlugin\n"
                        "typeinfo zentrinqmlplugin.qmltypes\n"
                        "depends QtCore\n"
                        "depends QtQml\n"
                        "prefer :/qt/qml/ambrel/pkpass/\n"
                        "\n"));
}

void tst_Qml::registeredMetaTypes()
{
    // The module has to be imported before the lookups, since QMetaType::fromName() finds
    // registered types only.
    QVERIFY(create("property Pass pass"));
    const char *const names[] = { "Zentrin::Pass*",
                                  "Zentrin::BoardingPass*",
                                  "QQmlListProperty<Zentrin::Pass>",
                                  "QQmlListProperty<Zentrin::BoardingPass>",
                                  "Zentrin::Field",
                                  "Zentrin::Barcode",
                                  "QList<Zentrin::Field>",
                                  "QList<Zentrin::Barcode>" };
    for (const char *name : names)
        QVERIFY2(QMetaType::fromName(name).isValid(), name);
    // A valid result shows only that the name is taken; comparing it with fromType() shows that it
    // leads to the C++ type itself.
    QCOMPARE(QMetaType::fromName("Zentrin::Pass*"), QMetaType::fromType<Pass *>());
    QCOMPARE(QMetaType::fromName("QList<Zentrin::Field>"), QMetaType::fromType<QList<Field>>());

    // The meta-object behind the enumeration namespace "Barcode": a barcode in all but name.
    const QMetaType derived = QMetaType::fromName("BarcodeDerived");
    QVERIFY(derived.isValid());
    QVERIFY(derived.metaObject());
    QCOMPARE(derived.metaObject()->className(), "BarcodeDerived");
    QCOMPARE(derived.metaObject()->superClass(), &Barcode::staticMetaObject);
    QCOMPARE(derived.sizeOf(), QMetaType::fromType<Barcode>().sizeOf());
    // create() puts the value on the heap, and destroy() has to be called on the same meta-type to
    // end it. Reading it as a Barcode relies on the superclass and the size checked just above.
    void *value = derived.create();
    QVERIFY(value);
    QCOMPARE(static_cast<const Barcode *>(value)->format(), Barcode::Invalid);
    derived.destroy(value);
}

// The metadata can be read before the plugin is instantiated, so those checks come first and
// instance() follows.
void tst_Qml::pluginMetaData()
{
    QPluginLoader loader(QStringLiteral(ZENTRIN_QML_PLUGIN_FILE));
    const QJsonObject metaData = loader.metaData();
    QCOMPARE(metaData.value(QLatin1String("IID")).toString(), QStringLiteral(QQmlEngineExtensionInterface_iid));
    QCOMPARE(metaData.value(QLatin1String("className")).toString(), QStringLiteral("ambrel_pkpassPlugin"));
    QCOMPARE(metaData.value(QLatin1String("uri")).toArray(), QJsonArray { QStringLiteral("ambrel.pkpass") });
    // Built against the Qt it runs with, to the minor version.
    QCOMPARE(metaData.value(QLatin1String("version")).toInt() >> 8, QT_VERSION >> 8);

    // The root object belongs to the loaded plugin, so the test does not delete it.
    QObject *plugin = loader.instance();
    QVERIFY2(plugin, qPrintable(loader.errorString()));
    QCOMPARE(plugin->metaObject()->className(), "ambrel_pkpassPlugin");
    QVERIFY(qobject_cast<QQmlEngineExtensionPlugin *>(plugin));
    // The same object on every request.
    QCOMPARE(loader.instance(), plugin);
}

// The class with Q_OBJECT is defined in a source file, so the moc output has to be included after
// it.
QTEST_MAIN(tst_Qml)
#include "tst_qml.moc"
