/*
 * Checks what Qt's meta-object and meta-type systems report about the library's classes, and that
 * access by name agrees with the C++ accessors. initTestCase has to run first, because it expects
 * the types to be unregistered before anything uses them; it then loads a shared pass. The fixture
 * is a package built in memory, whose data are read back as properties, through invoked methods
 * and as generic sequences. One table of expected properties serves both the class and the
 * property tests, and one index ties image names, loader functions and sizes together.
 */
#include <zentrin/barcode.h>
#include <zentrin/field.h>
#include <zentrin/location.h>
#include <zentrin/pass.h>

#include "packagebuilder.h"
#include "testimage.h"

#include <QDataStream>
#include <QImage>
#include <QJsonArray>
#include <QMetaEnum>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QSequentialIterable>
#include <QTest>

#include <functional>
#include <memory>

using namespace Zentrin;

namespace {

// Data rows carry a class as text, and this leads from the text to the meta-object. An unknown
// name gives null; classes() checks for that, and the other callers use names from the same set of
// five.
const QMetaObject *metaObjectOf(const QByteArray &className)
{
    static const QHash<QByteArray, const QMetaObject *> classes = {
        { "Zentrin::Pass", &Pass::staticMetaObject },
        { "Zentrin::BoardingPass", &BoardingPass::staticMetaObject },
        { "Zentrin::Field", &Field::staticMetaObject },
        { "Zentrin::Barcode", &Barcode::staticMetaObject },
        { "Zentrin::Location", &Location::staticMetaObject },
    };
    return classes.value(className);
}

// One entry of the expected table. The type is compared with what the meta-object reports, so a
// property that changed from an enum to an int, for instance, would fail.
struct ExpectedProperty
{
    const char *name;
    QMetaType type;
};

// The reflected properties of each class in declaration order, which fixes their indices.
QList<ExpectedProperty> expectedProperties(const QByteArray &className)
{
    // Short names for the types that occur more than once below.
    const QMetaType string = QMetaType::fromType<QString>();
    const QMetaType dateTime = QMetaType::fromType<QDateTime>();
    const QMetaType boolean = QMetaType::fromType<bool>();
    const QMetaType color = QMetaType::fromType<QColor>();
    const QMetaType fields = QMetaType::fromType<QList<Field>>();
    // These are the class's own 27 properties. QObject's objectName has index 0, so they take the
    // absolute indices 1 to 27. A property added or moved here has to be added or moved in the
    // class as well.
    if (className == "Zentrin::Pass") {
        return {
            { "type", QMetaType::fromType<Pass::Type>() },
            { "description", string },
            { "organizationName", string },
            { "passTypeIdentifier", string },
            { "serialNumber", string },
            { "expirationDate", dateTime },
            { "isVoided", boolean },
            { "relevantDate", dateTime },
            { "backgroundColor", color },
            { "foregroundColor", color },
            { "groupingIdentifier", string },
            { "labelColor", color },
            { "logoText", string },
            { "hasIcon", boolean },
            { "hasLogo", boolean },
            { "hasStrip", boolean },
            { "hasBackground", boolean },
            { "hasFooter", boolean },
            { "hasThumbnail", boolean },
            { "barcodes", QMetaType::fromType<QList<Barcode>>() },
            { "auxiliaryFields", fields },
            { "backFields", fields },
            { "headerFields", fields },
            { "primaryFields", fields },
            { "secondaryFields", fields },
            { "locations", QMetaType::fromType<QList<Location>>() },
            { "field", QMetaType::fromType<QVariantMap>() },
        };
    }
    if (className == "Zentrin::BoardingPass")
        return { { "transitType", QMetaType::fromType<BoardingPass::TransitType>() } };
    if (className == "Zentrin::Field") {
        return {
            { "key", string },
            { "label", string },
            { "value", QMetaType::fromType<QVariant>() },
            { "valueDisplayString", string },
            { "changeMessage", string },
            { "textAlignment", QMetaType::fromType<Qt::Alignment>() },
            { "currencyCode", string },
        };
    }
    if (className == "Zentrin::Barcode") {
        return {
            { "alternativeText", string },
            { "format", QMetaType::fromType<Barcode::Format>() },
            { "message", string },
            { "messageEncoding", string },
        };
    }
    // Whatever is not matched above gets the table of Zentrin::Location, the last of the five
    // classes; callers pass no other names.
    return {
        { "altitude", QMetaType::fromType<double>() },
        { "latitude", QMetaType::fromType<double>() },
        { "longitude", QMetaType::fromType<double>() },
        { "relevantText", string },
    };
}

// Drives properties_data. A name added here needs an entry in metaObjectOf() and a branch in
// expectedProperties().
const QByteArrayList reflectedClasses
    = { "Zentrin::Pass", "Zentrin::BoardingPass", "Zentrin::Field", "Zentrin::Barcode", "Zentrin::Location" };

// The order is that in which Pass declares the loaders, which imageMethods() checks, and it must
// match imageLoaders.
const char *const imageNames[] = { "icon", "logo", "strip", "background", "footer", "thumbnail" };
using ImageLoader = QImage (Pass::*)(unsigned int) const;
// Entry i is the function called imageNames[i]. Tests use these pointers to call a loader directly
// and compare the result with that of a call by name.
const ImageLoader imageLoaders[]
    = { &Pass::icon, &Pass::logo, &Pass::strip, &Pass::background, &Pass::footer, &Pass::thumbnail };

// The size of the image "<name>.png" (index i of imageNames) at ratio 1; @2x is twice that.
QSize imageSize(int i)
{
    // Each image has a width of its own, from 4 for "icon" at index 0 to 9 for "thumbnail" at
    // index 5, so a loader that returned another image would fail on the size alone.
    return QSize(4 + i, 3);
}

// Builds one field entry of the fixture. The label is the key in upper case: "header2" gives
// "HEADER2", which fieldProperty() expects.
QJsonObject field(const char *key, const QJsonValue &value)
{
    return { { QStringLiteral("key"), QLatin1String(key) },
             { QStringLiteral("label"), QLatin1String(key).toString().toUpper() },
             { QStringLiteral("value"), value } };
}

// A store card in which every reflected datum differs from its type's default.
QByteArray richPackage()
{
    // The five lists hold seven fields. Their keys all differ, because the map by key would
    // otherwise have fewer entries than the 7 that fieldProperty() counts. The order within the
    // header and back fields is what sequences() expects.
    const QJsonObject storeCard {
        { QStringLiteral("headerFields"), QJsonArray { field("header1", QStringLiteral("one")), field("header2", 2) } },
        { QStringLiteral("primaryFields"), QJsonArray { field("primary", QStringLiteral("main")) } },
        { QStringLiteral("secondaryFields"), QJsonArray { field("secondary", 3.5) } },
        { QStringLiteral("auxiliaryFields"), QJsonArray { field("auxiliary", QStringLiteral("aux")) } },
        { QStringLiteral("backFields"), QJsonArray { field("back1", QStringLiteral("b")), field("back2", 7) } },
    };
    QJsonObject passJson = PackageBuilder::passObject("storeCard", storeCard);
    passJson.insert(QStringLiteral("expirationDate"), QStringLiteral("2031-02-03T04:05:06Z"));
    // This date has an offset of two hours, while the expiration date is given in UTC, so both
    // notations occur.
    passJson.insert(QStringLiteral("relevantDate"), QStringLiteral("2030-07-08T09:10:11+02:00"));
    // The key in the JSON is "voided", while the reflected property is called isVoided. It has to
    // be true here, since false is the default of a bool.
    passJson.insert(QStringLiteral("voided"), true);
    // The three colours differ, so a property that returned one of the others would not match its
    // accessor.
    passJson.insert(QStringLiteral("backgroundColor"), QStringLiteral("rgb(10, 20, 30)"));
    passJson.insert(QStringLiteral("foregroundColor"), QStringLiteral("rgb(200, 210, 220)"));
    passJson.insert(QStringLiteral("labelColor"), QStringLiteral("rgb(1, 2, 3)"));
    passJson.insert(QStringLiteral("groupingIdentifier"), QStringLiteral("group-7"));
    passJson.insert(QStringLiteral("logoText"), QStringLiteral("Logo text"));
    // The messages tell the two barcodes apart in elementName(), and sequenceMutableView() relies
    // on "first" being at the front.
    passJson.insert(QStringLiteral("barcodes"),
                    QJsonArray {
                        QJsonObject { { QStringLiteral("format"), QStringLiteral("PKBarcodeFormatQR") },
                                      { QStringLiteral("message"), QStringLiteral("first") },
                                      { QStringLiteral("messageEncoding"), QStringLiteral("iso-8859-1") } },
                        QJsonObject { { QStringLiteral("format"), QStringLiteral("PKBarcodeFormatCode128") },
                                      { QStringLiteral("message"), QStringLiteral("second") },
                                      { QStringLiteral("messageEncoding"), QStringLiteral("utf-8") } },
                    });
    passJson.insert(QStringLiteral("locations"),
                    QJsonArray { QJsonObject { { QStringLiteral("latitude"), 48.1 },
                                               { QStringLiteral("longitude"), 11.5 },
                                               { QStringLiteral("relevantText"), QStringLiteral("Gate") } } });

    PackageBuilder builder;
    builder.addPassJson(passJson);
    // Each image is added at its base size and, as @2x, with both sides doubled: "strip" at index
    // 2 is 6x3 and 12x6. The hue i * 50 runs from 0 to 250 and so stays within the range below 360
    // that QColor accepts.
    for (int i = 0; i < int(std::size(imageNames)); ++i) {
        const QString name = QLatin1String(imageNames[i]);
        const QColor color = QColor::fromHsv(i * 50, 255, 255);
        builder.addFile(name + QLatin1String(".png"), filledPng(imageSize(i), color));
        builder.addFile(name + QLatin1String("@2x.png"), filledPng(imageSize(i) * 2, color));
    }
    return builder.build();
}

// Each call loads a new pass, so a test that attempts writes has one of its own and cannot affect
// the shared one. Callers verify the pointer before they use it.
std::unique_ptr<Pass> richPass()
{
    return std::unique_ptr<Pass>(Pass::fromData(richPackage()));
}

// Takes the transit type as it is spelled in the JSON. The result is held as a Pass, which leaves
// it to the test to find out the class that was really created.
std::unique_ptr<Pass> boardingPass(const char *transitType)
{
    const QJsonObject boarding { { QStringLiteral("transitType"), QLatin1String(transitType) } };
    return std::unique_ptr<Pass>(
        Pass::fromData(PackageBuilder::package(PackageBuilder::passObject("boardingPass", boarding))));
}

// What tells the elements of the fixture's lists apart.
QString elementName(const QVariant &element)
{
    // The type is compared before value() is called, because value() on an unrelated type gives a
    // default-constructed element, whose name would just be empty. An unexpected type ends up in
    // the returned text instead, where a failed comparison shows it.
    if (element.metaType() == QMetaType::fromType<Barcode>())
        return element.value<Barcode>().message();
    if (element.metaType() == QMetaType::fromType<Field>())
        return element.value<Field>().key();
    if (element.metaType() == QMetaType::fromType<Location>())
        return element.value<Location>().relevantText();
    return QLatin1String("unexpected ") + QLatin1String(element.metaType().name());
}

// Each element of a sequence, read the way generic code reads it: through the iterable.
QStringList elementNames(const QVariant &sequence)
{
    QStringList names;
    for (const QVariant &element : sequence.value<QSequentialIterable>())
        names.append(elementName(element));
    return names;
}

} // namespace

// Qt Test calls initTestCase before the other slots, which its check for unregistered types
// depends on. Data functions run later, so noValueEquality_data can already use the pass loaded
// there.
class tst_Reflection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void classes_data();
    void classes();
    void properties_data();
    void properties();
    void imageMethods();
    void enumerations_data();
    void enumerations();
    void propertyReads_data();
    void propertyReads();
    void fieldProperty();
    void transitType();
    void writesRefused();
    void invokeImageLoaders_data();
    void invokeImageLoaders();
    void metaCast_data();
    void metaCast();
    void metaTypeNames_data();
    void metaTypeNames();
    void enumMetaTypes_data();
    void enumMetaTypes();
    void objectMetaTypes();
    void sequences_data();
    void sequences();
    void sequenceMutableView();
    void noValueEquality_data();
    void noValueEquality();

private:
    // Shared by propertyReads and noValueEquality_data, which only read it.
    std::unique_ptr<Pass> m_richPass;
};

// Runs before anything in this process has used the library's types: loading the
// library must not have registered any of them.
void tst_Reflection::initTestCase()
{
    // The names are plain text, so the lookup itself does not touch the types; fromName() finds
    // only what has been registered.
    const char *const names[] = { "Zentrin::Pass::Type",      "Zentrin::BoardingPass::TransitType",
                                  "Zentrin::Barcode::Format", "Zentrin::Barcode",
                                  "Zentrin::Field",           "Zentrin::Location",
                                  "QList<Zentrin::Barcode>",  "QList<Zentrin::Field>",
                                  "QList<Zentrin::Location>", "Zentrin::Pass",
                                  "Zentrin::BoardingPass",    "Zentrin::Pass*",
                                  "Zentrin::BoardingPass*" };
    for (const char *name : names)
        QVERIFY2(!QMetaType::fromName(name).isValid(), name);

    // This has to follow the lookups, since building and loading a pass uses the library's types
    // and may register them.
    m_richPass = richPass();
    QVERIFY(m_richPass);
}

// The property offset counts inherited properties: QObject has one, and for BoardingPass the 27 of
// Pass are added, which makes 28. The 12 methods of Pass are the six image loaders in two forms
// each, with and without the argument. The classes with an empty superclass name inherit nothing,
// so their offset is 0.
void tst_Reflection::classes_data()
{
    QTest::addColumn<QByteArray>("className");
    QTest::addColumn<QByteArray>("superClassName");
    QTest::addColumn<int>("propertyOffset");
    QTest::addColumn<int>("ownMethods");
    QTest::addColumn<QByteArrayList>("enumerations");

    QTest::addRow("Pass") << QByteArray("Zentrin::Pass") << QByteArray("QObject") << 1 << 12
                          << QByteArrayList { "Type" };
    QTest::addRow("BoardingPass") << QByteArray("Zentrin::BoardingPass") << QByteArray("Zentrin::Pass") << 28 << 0
                                  << QByteArrayList { "TransitType" };
    QTest::addRow("Field") << QByteArray("Zentrin::Field") << QByteArray() << 0 << 0 << QByteArrayList {};
    QTest::addRow("Barcode") << QByteArray("Zentrin::Barcode") << QByteArray() << 0 << 0 << QByteArrayList { "Format" };
    QTest::addRow("Location") << QByteArray("Zentrin::Location") << QByteArray() << 0 << 0 << QByteArrayList {};
}

void tst_Reflection::classes()
{
    QFETCH(QByteArray, className);
    QFETCH(QByteArray, superClassName);
    QFETCH(int, propertyOffset);
    QFETCH(int, ownMethods);
    QFETCH(QByteArrayList, enumerations);

    const QMetaObject *metaObject = metaObjectOf(className);
    QVERIFY(metaObject);
    QCOMPARE(metaObject->className(), className);
    // superClass() is null for a class without a reflected base; it is turned into an empty name
    // to match the row.
    QCOMPARE(metaObject->superClass() ? QByteArray(metaObject->superClass()->className()) : QByteArray(),
             superClassName);
    QCOMPARE(metaObject->propertyOffset(), propertyOffset);
    // propertyCount() includes what is inherited, so the offset is subtracted: 28 - 1 = 27 for
    // Pass, the size of the expected table.
    QCOMPARE(metaObject->propertyCount() - metaObject->propertyOffset(), int(expectedProperties(className).size()));
    QCOMPARE(metaObject->methodCount() - metaObject->methodOffset(), ownMethods);
    // Both counts must stay at 0; a Q_CLASSINFO entry or an invokable constructor would raise
    // them.
    QCOMPARE(metaObject->classInfoCount(), 0);
    QCOMPARE(metaObject->constructorCount(), 0);

    // Starts at the offset so that BoardingPass lists TransitType alone and not the Type it
    // inherits from Pass.
    QByteArrayList ownEnumerations;
    for (int i = metaObject->enumeratorOffset(); i < metaObject->enumeratorCount(); ++i)
        ownEnumerations.append(metaObject->enumerator(i).name());
    QCOMPARE(ownEnumerations, enumerations);
}

// Makes one row for each property of each class, with names such as "Zentrin::Pass 1 description".
// The index is relative to the class, and properties() adds the offset.
void tst_Reflection::properties_data()
{
    QTest::addColumn<QByteArray>("className");
    QTest::addColumn<int>("index");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QMetaType>("type");

    for (const QByteArray &className : reflectedClasses) {
        const QList<ExpectedProperty> properties = expectedProperties(className);
        for (int i = 0; i < properties.size(); ++i) {
            QTest::addRow("%s %d %s", className.constData(), i, properties.at(i).name)
                << className << i << QByteArray(properties.at(i).name) << properties.at(i).type;
        }
    }
}

void tst_Reflection::properties()
{
    QFETCH(QByteArray, className);
    QFETCH(int, index);
    QFETCH(QByteArray, name);
    QFETCH(QMetaType, type);

    const QMetaObject *metaObject = metaObjectOf(className);
    // For "description" at position 1 in Pass this gives 1 + 1 = 2. The lookup by name has to give
    // the same index, so name and position are checked against each other.
    const int absoluteIndex = metaObject->propertyOffset() + index;
    QCOMPARE(metaObject->indexOfProperty(name), absoluteIndex);

    const QMetaProperty property = metaObject->property(absoluteIndex);
    QCOMPARE(property.name(), name);
    QCOMPARE(property.metaType(), type);
    QVERIFY(property.isReadable());
    // Constant goes together with the missing notify signal below: QML warns about a binding on a
    // property that is neither constant nor able to notify.
    QVERIFY(property.isConstant());
    QVERIFY(!property.isWritable());
    QVERIFY(!property.isResettable());
    QVERIFY(!property.hasNotifySignal());
    QVERIFY(property.isStored());
    QVERIFY(property.isDesignable());
    QVERIFY(property.isScriptable());
    QVERIFY(!property.isUser());
    QVERIFY(!property.isRequired());
    QVERIFY(!property.isFinal());
    QVERIFY(!property.isBindable());
}

// Walks through the methods that Pass itself adds and compares the signatures as one list at the
// end, so a missing, additional or moved method fails as well as a changed one.
void tst_Reflection::imageMethods()
{
    const QMetaObject &metaObject = Pass::staticMetaObject;
    QByteArrayList signatures;
    for (int i = metaObject.methodOffset(); i < metaObject.methodCount(); ++i) {
        const QMetaMethod method = metaObject.method(i);
        signatures.append(method.methodSignature());
        QCOMPARE(method.methodType(), QMetaMethod::Method);
        QCOMPARE(method.access(), QMetaMethod::Public);
        QCOMPARE(method.returnMetaType(), QMetaType::fromType<QImage>());
        // The full form first, then the one the default argument gives.
        const bool fullForm = (i - metaObject.methodOffset()) % 2 == 0;
        // The loaders take up two entries each: offsets 0 and 1 are icon(uint) and icon(), 2 and 3
        // are logo(uint) and logo(). The form without the argument has no parameter names.
        QCOMPARE(method.parameterNames(), fullForm ? QByteArrayList { "devicePixelRatio" } : QByteArrayList {});
        if (fullForm)
            QCOMPARE(method.parameterMetaType(0), QMetaType::fromType<unsigned int>());
    }
    // Signatures are stored in normalized form, in which "unsigned int" is written as "uint".
    QByteArrayList expected;
    for (const char *name : imageNames)
        expected << QByteArray(name) + "(uint)" << QByteArray(name) + "()";
    QCOMPARE(signatures, expected);

    // Lookups other than the image loaders are not reflected.
    QCOMPARE(metaObject.indexOfMethod("field(QString)"), -1);
    // indexOfMethod() gives -1 for a signature that is not reflected, and it needs the normalized
    // form, without spaces or parameter names.
    QCOMPARE(metaObject.indexOfMethod("image(QString,uint)"), -1);
    QCOMPARE(metaObject.indexOfMethod("fromData(QByteArray,QObject*)"), -1);
}

// The position of a key in its list is also the value the test expects, so a key inserted in the
// middle would shift the numbers of those after it.
void tst_Reflection::enumerations_data()
{
    QTest::addColumn<QByteArray>("className");
    QTest::addColumn<QByteArray>("enumName");
    QTest::addColumn<QByteArrayList>("keys");

    QTest::addRow("Pass::Type") << QByteArray("Zentrin::Pass") << QByteArray("Type")
                                << QByteArrayList { "BoardingPass", "Coupon", "EventTicket", "Generic", "StoreCard" };
    QTest::addRow("BoardingPass::TransitType") << QByteArray("Zentrin::BoardingPass") << QByteArray("TransitType")
                                               << QByteArrayList { "Air", "Boat", "Bus", "Train", "Generic" };
    QTest::addRow("Barcode::Format") << QByteArray("Zentrin::Barcode") << QByteArray("Format")
                                     << QByteArrayList { "Invalid", "QR", "PDF417", "Aztec", "Code128" };
}

// Keys are numbered from 0 in order, so "Generic" is 3 in Type but 4 in TransitType:
// each lookup has to go through its own enumeration.
void tst_Reflection::enumerations()
{
    QFETCH(QByteArray, className);
    QFETCH(QByteArray, enumName);
    QFETCH(QByteArrayList, keys);

    const QMetaObject *metaObject = metaObjectOf(className);
    const int index = metaObject->indexOfEnumerator(enumName);
    // An index below the offset would belong to an inherited enumeration. The result for an
    // unknown name, -1, fails here too.
    QVERIFY(index >= metaObject->enumeratorOffset());
    const QMetaEnum enumeration = metaObject->enumerator(index);
    QCOMPARE(enumeration.scope(), className);
    QVERIFY(!enumeration.isFlag());
    QVERIFY(!enumeration.isScoped());
    QCOMPARE(enumeration.keyCount(), int(keys.size()));
    for (int value = 0; value < keys.size(); ++value) {
        // key() and value() take a position, while keyToValue() and valueToKey() translate between
        // name and number. Since the values start at 0 and have no gaps, the loop variable serves
        // as both: in Type, position 3 is "Generic", whose value is 3 again.
        QCOMPARE(enumeration.key(value), keys.at(value));
        QCOMPARE(enumeration.value(value), value);
        // Starts as false, so that only a successful lookup can set it; the returned number alone
        // does not say whether the key was found.
        bool ok = false;
        QCOMPARE(enumeration.keyToValue(keys.at(value), &ok), value);
        QVERIFY(ok);
        QCOMPARE(enumeration.valueToKey(value), keys.at(value));
    }
}

void tst_Reflection::propertyReads_data()
{
    QTest::addColumn<QByteArray>("name");
    for (const ExpectedProperty &property : expectedProperties("Zentrin::Pass")) {
        // Lists and the map are left out because their elements have no equality, so a comparison
        // with the accessor's result would fail even for the same data. fieldProperty() and
        // sequences() look at such elements one by one.
        if (!QByteArray(property.type.name()).startsWith("QList")
            && property.type != QMetaType::fromType<QVariantMap>())
            QTest::addRow("%s", property.name) << QByteArray(property.name);
    }
}

// A read by name gives the accessor's value, with the property's own type.
void tst_Reflection::propertyReads()
{
    QFETCH(QByteArray, name);
    const Pass *pass = m_richPass.get();

    const QMetaProperty property = pass->metaObject()->property(pass->metaObject()->indexOfProperty(name));
    const QVariant value = pass->property(name);
    // An enum or a colour has to arrive as such, not converted to an int or a string.
    QCOMPARE(value.metaType(), property.metaType());
    // The fixture sets every datum, so a read that ignores the pass would show here.
    QVERIFY2(value != QVariant(value.metaType()), name);

    // The accessor, called without the property system.
    const QHash<QByteArray, std::function<QVariant(const Pass &)>> accessors = {
        { "type", [](const Pass &p) { return QVariant::fromValue(p.type()); } },
        { "description", [](const Pass &p) { return QVariant(p.description()); } },
        { "organizationName", [](const Pass &p) { return QVariant(p.organizationName()); } },
        { "passTypeIdentifier", [](const Pass &p) { return QVariant(p.passTypeIdentifier()); } },
        { "serialNumber", [](const Pass &p) { return QVariant(p.serialNumber()); } },
        { "expirationDate", [](const Pass &p) { return QVariant(p.expirationDate()); } },
        { "isVoided", [](const Pass &p) { return QVariant(p.isVoided()); } },
        { "relevantDate", [](const Pass &p) { return QVariant(p.relevantDate()); } },
        { "backgroundColor", [](const Pass &p) { return QVariant(p.backgroundColor()); } },
        { "foregroundColor", [](const Pass &p) { return QVariant(p.foregroundColor()); } },
        { "groupingIdentifier", [](const Pass &p) { return QVariant(p.groupingIdentifier()); } },
        { "labelColor", [](const Pass &p) { return QVariant(p.labelColor()); } },
        { "logoText", [](const Pass &p) { return QVariant(p.logoText()); } },
        { "hasIcon", [](const Pass &p) { return QVariant(p.hasIcon()); } },
        { "hasLogo", [](const Pass &p) { return QVariant(p.hasLogo()); } },
        { "hasStrip", [](const Pass &p) { return QVariant(p.hasStrip()); } },
        { "hasBackground", [](const Pass &p) { return QVariant(p.hasBackground()); } },
        { "hasFooter", [](const Pass &p) { return QVariant(p.hasFooter()); } },
        { "hasThumbnail", [](const Pass &p) { return QVariant(p.hasThumbnail()); } },
    };
    // A new property without an entry above stops here. Otherwise value() would return an empty
    // std::function, and calling that throws.
    QVERIFY(accessors.contains(name));
    QCOMPARE(value, accessors.value(name)(*pass));
}

// The property called "field" has to give what fieldsVariantMap() gives. The maps cannot be
// compared as a whole, since Field has no equality, so the test compares the keys first and then,
// for each entry, the type, the key and the display string.
void tst_Reflection::fieldProperty()
{
    const std::unique_ptr<Pass> pass = richPass();
    QVERIFY(pass);

    const QVariantMap byProperty = pass->property("field").toMap();
    const QVariantMap direct = pass->fieldsVariantMap();
    QCOMPARE(byProperty.keys(), direct.keys());
    // Two header, one primary, one secondary, one auxiliary and two back fields make 7.
    QCOMPARE(byProperty.size(), 7);
    for (auto it = byProperty.cbegin(); it != byProperty.cend(); ++it) {
        QCOMPARE(it->metaType(), QMetaType::fromType<Field>());
        const Field field = it->value<Field>();
        QCOMPARE(field.key(), it.key());
        QCOMPARE(field.valueDisplayString(), direct.value(it.key()).value<Field>().valueDisplayString());
    }
    // A field read by key through the gadget's own properties.
    const Field header2 = byProperty.value(QStringLiteral("header2")).value<Field>();
    // Field is no QObject, so there is no property() to call on it. The property is found in the
    // static meta-object and read with a pointer to the value.
    const QMetaProperty label = Field::staticMetaObject.property(Field::staticMetaObject.indexOfProperty("label"));
    QCOMPARE(label.readOnGadget(&header2).toString(), QStringLiteral("HEADER2"));

    // property() gives an invalid variant for an unknown name: the map is reflected as "field"
    // only, not under the accessor's name.
    QVERIFY(!pass->property("fieldsVariantMap").isValid());
}

void tst_Reflection::transitType()
{
    const std::unique_ptr<Pass> pass = boardingPass("PKTransitTypeTrain");
    QVERIFY(pass);
    // The pointer is a Pass, but metaObject() is virtual, so this shows that fromData() made a
    // BoardingPass.
    QCOMPARE(pass->metaObject(), &BoardingPass::staticMetaObject);
    // One property of QObject and 27 of Pass come before it.
    QCOMPARE(pass->metaObject()->indexOfProperty("transitType"), 28);

    const QVariant transitType = pass->property("transitType");
    QCOMPARE(transitType.metaType(), QMetaType::fromType<BoardingPass::TransitType>());
    QCOMPARE(transitType.value<BoardingPass::TransitType>(), BoardingPass::Train);
    // Train is the fourth key, counted from 0.
    QCOMPARE(transitType.toInt(), 3);
    QCOMPARE(pass->property("type").toInt(), int(Pass::BoardingPass));

    // Only boarding passes have the property.
    const std::unique_ptr<Pass> generic(Pass::fromData(PackageBuilder::package(PackageBuilder::passObject("generic"))));
    QVERIFY(generic);
    // The name is not found in Pass or QObject, so the read gives an invalid variant instead of
    // some default transit type.
    QVERIFY(!generic->property("transitType").isValid());
    QCOMPARE(generic->property("type").metaType().name(), "Zentrin::Pass::Type");
    QCOMPARE(generic->property("type").toInt(), 3);
}

// Attempts a write in three ways: by name on the object, through the QMetaProperty and on a
// gadget. Each must report failure and leave the value as it was.
void tst_Reflection::writesRefused()
{
    const std::unique_ptr<Pass> pass = richPass();
    QVERIFY(pass);
    const QString description = pass->description();

    // setProperty() also returns false when it adds a dynamic property, so the result alone does
    // not show that the write was refused. The unchanged description and the empty list of dynamic
    // names complete the check.
    QVERIFY(!pass->setProperty("description", QStringLiteral("changed")));
    QCOMPARE(pass->description(), description);
    QCOMPARE(pass->property("description").toString(), description);
    // A name the class lacks would become a dynamic property; a reflected one must not.
    QVERIFY(pass->dynamicPropertyNames().isEmpty());

    const QMetaProperty type = pass->metaObject()->property(pass->metaObject()->indexOfProperty("type"));
    // An int can be converted to the enum, so the type of the value is not what stops the write.
    QVERIFY(!type.write(pass.get(), int(Pass::Coupon)));
    QCOMPARE(pass->type(), Pass::StoreCard);

    // This is a copy of the first barcode, so the test examines the copy, the object the write was
    // aimed at, and not the pass.
    Barcode barcode = pass->barcodes().value(0);
    const QMetaProperty message
        = Barcode::staticMetaObject.property(Barcode::staticMetaObject.indexOfProperty("message"));
    QVERIFY(!message.writeOnGadget(&barcode, QStringLiteral("changed")));
    QCOMPARE(barcode.message(), QStringLiteral("first"));
}

// A row carries only the index; the test derives the name, the direct call and the expected size
// from it.
void tst_Reflection::invokeImageLoaders_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(imageNames)); ++i)
        QTest::addRow("%s", imageNames[i]) << i;
}

void tst_Reflection::invokeImageLoaders()
{
    QFETCH(int, index);
    const std::unique_ptr<Pass> pass = richPass();
    QVERIFY(pass);
    const char *name = imageNames[index];
    const ImageLoader loader = imageLoaders[index];

    QImage withoutArgument;
    // The lookup goes by name and argument types together, so without an argument it has to find
    // the second form, such as icon().
    QVERIFY(QMetaObject::invokeMethod(pass.get(), name, Q_RETURN_ARG(QImage, withoutArgument)));
    QImage atTwo;
    // The argument type is written as uint to match the reflected signature, such as icon(uint).
    QVERIFY(QMetaObject::invokeMethod(pass.get(), name, Q_RETURN_ARG(QImage, atTwo), Q_ARG(uint, 2)));

    // The size shows that the right image came back, and the comparison with the direct call shows
    // that the pixels agree. For "logo" at index 1 the sizes are 5x3 and 10x6.
    QCOMPARE(withoutArgument.size(), imageSize(index));
    QCOMPARE(withoutArgument, ((*pass).*loader)(1));
    QCOMPARE(atTwo.size(), imageSize(index) * 2);
    QCOMPARE(atTwo, ((*pass).*loader)(2));
    // Without a result slot the call still succeeds.
    QVERIFY(QMetaObject::invokeMethod(pass.get(), name));
}

// The flags tell whether the cast succeeds on a BoardingPass and on a plain Pass. Only the first
// is a Zentrin::BoardingPass, and a name without its namespace matches neither.
void tst_Reflection::metaCast_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("onBoardingPass");
    QTest::addColumn<bool>("onPass");

    QTest::addRow("own class name") << QByteArray("Zentrin::BoardingPass") << true << false;
    QTest::addRow("base class name") << QByteArray("Zentrin::Pass") << true << true;
    QTest::addRow("QObject") << QByteArray("QObject") << true << true;
    QTest::addRow("Pass without namespace") << QByteArray("Pass") << false << false;
    QTest::addRow("BoardingPass without namespace") << QByteArray("BoardingPass") << false << false;
    QTest::addRow("unrelated class") << QByteArray("Zentrin::Field") << false << false;
}

// qt_metacast() returns the object's address when the name is that of its class or of a base
// class, and null otherwise.
void tst_Reflection::metaCast()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, onBoardingPass);
    QFETCH(bool, onPass);

    BoardingPass boarding;
    Pass coupon(Pass::Coupon);
    // A typed null gives both branches of the conditional expressions, and both sides of QCOMPARE,
    // the type void *.
    void *const none = nullptr;
    QCOMPARE(boarding.qt_metacast(name.constData()), onBoardingPass ? static_cast<void *>(&boarding) : none);
    QCOMPARE(coupon.qt_metacast(name.constData()), onPass ? static_cast<void *>(&coupon) : none);
    // A null name must give null instead of being compared as a string.
    QCOMPARE(boarding.qt_metacast(nullptr), none);
}

// Covers enumerations, value types, lists of these and the object classes. The names include the
// namespace, also inside QList, because that is the text a lookup by name has to use.
void tst_Reflection::metaTypeNames_data()
{
    QTest::addColumn<QMetaType>("type");
    QTest::addColumn<QByteArray>("name");

    QTest::addRow("Pass::Type") << QMetaType::fromType<Pass::Type>() << QByteArray("Zentrin::Pass::Type");
    QTest::addRow("BoardingPass::TransitType")
        << QMetaType::fromType<BoardingPass::TransitType>() << QByteArray("Zentrin::BoardingPass::TransitType");
    QTest::addRow("Barcode::Format") << QMetaType::fromType<Barcode::Format>()
                                     << QByteArray("Zentrin::Barcode::Format");
    QTest::addRow("Barcode") << QMetaType::fromType<Barcode>() << QByteArray("Zentrin::Barcode");
    QTest::addRow("Field") << QMetaType::fromType<Field>() << QByteArray("Zentrin::Field");
    QTest::addRow("Location") << QMetaType::fromType<Location>() << QByteArray("Zentrin::Location");
    QTest::addRow("QList<Barcode>") << QMetaType::fromType<QList<Barcode>>() << QByteArray("QList<Zentrin::Barcode>");
    QTest::addRow("QList<Field>") << QMetaType::fromType<QList<Field>>() << QByteArray("QList<Zentrin::Field>");
    QTest::addRow("QList<Location>") << QMetaType::fromType<QList<Location>>()
                                     << QByteArray("QList<Zentrin::Location>");
    QTest::addRow("Pass") << QMetaType::fromType<Pass>() << QByteArray("Zentrin::Pass");
    QTest::addRow("BoardingPass") << QMetaType::fromType<BoardingPass>() << QByteArray("Zentrin::BoardingPass");
}

void tst_Reflection::metaTypeNames()
{
    QFETCH(QMetaType, type);
    QFETCH(QByteArray, name);

    QCOMPARE(QByteArray(type.name()), name);
    // id() registers the type if that has not happened yet, so it has to be called before
    // fromName() can find the type; name() works without it.
    const int id = type.id();
    // Types that are not built into Qt get ids from QMetaType::User upwards.
    QVERIFY(id >= QMetaType::User);
    QCOMPARE(QMetaType::fromName(name).id(), id);
    QCOMPARE(QMetaType(id), type);
}

// Each row has two values of one enumeration, the smaller first: Coupon 1 and StoreCard 4, Boat 1
// and Train 3, QR 1 and Code128 4. The key is the text that debug output of the second must
// contain.
void tst_Reflection::enumMetaTypes_data()
{
    QTest::addColumn<QVariant>("lower");
    QTest::addColumn<QVariant>("higher");
    QTest::addColumn<QByteArray>("higherKey");

    QTest::addRow("Pass::Type") << QVariant::fromValue(Pass::Coupon) << QVariant::fromValue(Pass::StoreCard)
                                << QByteArray("StoreCard");
    QTest::addRow("BoardingPass::TransitType")
        << QVariant::fromValue(BoardingPass::Boat) << QVariant::fromValue(BoardingPass::Train) << QByteArray("Train");
    QTest::addRow("Barcode::Format") << QVariant::fromValue(Barcode::QR) << QVariant::fromValue(Barcode::Code128)
                                     << QByteArray("Code128");
}

void tst_Reflection::enumMetaTypes()
{
    QFETCH(QVariant, lower);
    QFETCH(QVariant, higher);
    QFETCH(QByteArray, higherKey);

    const QMetaType type = higher.metaType();
    QVERIFY(type.flags().testFlag(QMetaType::IsEnumeration));
    // The second variant is made from the type and the raw data, so it is equal by value.
    // Enumerations have equality and order built into their meta-type, unlike the value types in
    // noValueEquality().
    QCOMPARE(higher, QVariant(type, higher.constData()));
    QVERIFY(lower != higher);
    QCOMPARE(QVariant::compare(lower, higher), QPartialOrdering::Less);

    // The temporary QDebug is destroyed at the end of its statement, so the text is complete when
    // it is searched.
    QString debug;
    QDebug(&debug) << higher;
    QVERIFY2(debug.contains(QLatin1String(higherKey)), qPrintable(debug));

    QByteArray bytes;
    {
        // The inner block ends the life of the stream before the bytes are examined.
        QDataStream out(&bytes, QIODevice::WriteOnly);
        QVERIFY(type.save(out, higher.constData()));
    }
    // An enumeration is stored as a 32-bit integer, so four bytes are expected, and reading them
    // as a qint32 must give the number back.
    QCOMPARE(bytes.size(), 4);
    QDataStream in(bytes);
    qint32 stored = 0;
    in >> stored;
    QCOMPARE(stored, higher.toInt());
}

// create() gives null when the type lacks the constructor it needs. Pass can be neither
// default-constructed nor copied by its meta-type. BoardingPass can be default-constructed, but as
// a QObject it cannot be copied.
void tst_Reflection::objectMetaTypes()
{
    const QMetaType pass = QMetaType::fromType<Pass>();
    QVERIFY(!pass.create());
    Pass coupon(Pass::Coupon);
    QVERIFY(!pass.create(&coupon));

    const QMetaType boarding = QMetaType::fromType<BoardingPass>();
    void *made = boarding.create();
    QVERIFY(made);
    QCOMPARE(static_cast<BoardingPass *>(made)->parent(), nullptr);
    QCOMPARE(static_cast<BoardingPass *>(made)->type(), Pass::BoardingPass);
    // The object has no parent that would delete it, so it has to be destroyed through the
    // meta-type that made it.
    boarding.destroy(made);
    BoardingPass original;
    QVERIFY(!boarding.create(&original));
}

// The names are what elementName() returns: the message of a barcode, the key of a field and the
// relevant text of a location.
void tst_Reflection::sequences_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QByteArray>("typeName");
    QTest::addColumn<QStringList>("names");

    QTest::addRow("barcodes") << QByteArray("barcodes") << QByteArray("QList<Zentrin::Barcode>")
                              << QStringList { QStringLiteral("first"), QStringLiteral("second") };
    QTest::addRow("headerFields") << QByteArray("headerFields") << QByteArray("QList<Zentrin::Field>")
                                  << QStringList { QStringLiteral("header1"), QStringLiteral("header2") };
    QTest::addRow("backFields") << QByteArray("backFields") << QByteArray("QList<Zentrin::Field>")
                                << QStringList { QStringLiteral("back1"), QStringLiteral("back2") };
    QTest::addRow("locations") << QByteArray("locations") << QByteArray("QList<Zentrin::Location>")
                               << QStringList { QStringLiteral("Gate") };
}

void tst_Reflection::sequences()
{
    QFETCH(QByteArray, property);
    QFETCH(QByteArray, typeName);
    QFETCH(QStringList, names);

    const std::unique_ptr<Pass> pass = richPass();
    QVERIFY(pass);
    const QVariant value = pass->property(property);
    QCOMPARE(QByteArray(value.metaType().name()), typeName);
    // The conversion is checked first, because value() on a variant that cannot be converted would
    // give an iterable of no use.
    QVERIFY(value.canConvert<QSequentialIterable>());
    const QSequentialIterable iterable = value.value<QSequentialIterable>();
    QCOMPARE(iterable.size(), names.size());
    QCOMPARE(elementNames(value), names);
    // Random access, as QML's index access uses it.
    QCOMPARE(elementName(iterable.at(names.size() - 1)), names.last());

    // A store card to which the test adds no lists. The property must still give a variant that
    // can be iterated, with no elements, and not an invalid one.
    const std::unique_ptr<Pass> bare(Pass::fromData(PackageBuilder::package(PackageBuilder::passObject("storeCard"))));
    QVERIFY(bare);
    const QVariant empty = bare->property(property);
    QVERIFY(empty.canConvert<QSequentialIterable>());
    QCOMPARE(empty.value<QSequentialIterable>().size(), 0);
}

// A converter lets generic code read a list in a variant, while a mutable view lets it change that
// list in place. Both have to be registered for each list type, and the second half of the test
// edits a list through the view.
void tst_Reflection::sequenceMutableView()
{
    const std::unique_ptr<Pass> pass = richPass();
    QVERIFY(pass);
    // Qt registers the converter and the view of sequential containers under this type, on which
    // QSequentialIterable is built.
    const QMetaType iterable = QMetaType::fromType<QIterable<QMetaSequence>>();
    for (const char *property : { "barcodes", "headerFields", "locations" }) {
        const QMetaType listType = pass->property(property).metaType();
        QVERIFY2(QMetaType::hasRegisteredConverterFunction(listType, iterable), property);
        QVERIFY2(QMetaType::hasRegisteredMutableViewFunction(listType, iterable), property);
    }

    // Not const, because view() needs a variant it may change. The view refers to the data in this
    // variant, which therefore has to outlive it.
    QVariant barcodes = pass->property("barcodes");
    QSequentialIterable view = barcodes.view<QSequentialIterable>();
    // The list starts as "first", "second". With an empty barcode added at the front it is empty,
    // "first", "second"; removing at the end leaves empty, "first".
    view.addValue(QVariant::fromValue(Barcode()), QSequentialIterable::AtBegin);
    view.removeValue(QSequentialIterable::AtEnd);
    // Read from the variant and not from the view, which shows that the edits reached the
    // variant's own list.
    const QList<Barcode> edited = barcodes.value<QList<Barcode>>();
    QCOMPARE(edited.size(), 2);
    QCOMPARE(edited.at(0).format(), Barcode::Invalid);
    QCOMPARE(edited.at(1).message(), QStringLiteral("first"));
}

// Three rows take values from the shared pass; the last shows that even an empty value is not
// equal to its copy.
void tst_Reflection::noValueEquality_data()
{
    QTest::addColumn<QVariant>("value");

    const Pass *pass = m_richPass.get();
    QTest::addRow("Field") << QVariant::fromValue(pass->headerFields().value(0));
    QTest::addRow("Barcode") << QVariant::fromValue(pass->barcodes().value(0));
    QTest::addRow("Location") << QVariant::fromValue(pass->locations().value(0));
    QTest::addRow("default Field") << QVariant::fromValue(Field());
}

// The value types define no comparison or streaming, so QVariant has none to use.
void tst_Reflection::noValueEquality()
{
    QFETCH(QVariant, value);

    // Holds the same value, so only the lack of an equality operator can make the two differ.
    // compare() then reports Unordered, which is neither equal, less nor greater.
    const QVariant copy = value;
    QVERIFY(!(value == copy));
    QVERIFY(value != copy);
    QCOMPARE(QVariant::compare(value, copy), QPartialOrdering::Unordered);
    QVERIFY(!value.metaType().hasRegisteredDataStreamOperators());
    QVERIFY(!value.metaType().hasRegisteredDebugStreamOperator());
}

// No GUI application is needed, although images are loaded, since QImage and QColor work without
// one.
QTEST_GUILESS_MAIN(tst_Reflection)
#include "tst_reflection.moc"
