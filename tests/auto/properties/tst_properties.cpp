/*
 * Builds small pass packages in memory, has Pass::fromData read them, and compares what the
 * accessors of the resulting Pass return with an expected value. Most tests come in pairs: the
 * function ending in _data fills a table, and QtTest then runs its partner once per row, which
 * fetches the columns by name. The rows hold raw JSON values of the right and wrong kinds, with
 * one shared undefined value marking a member to leave out. The helpers turn such values into a
 * pass, so a test states just the members it cares about. The last test builds passes without a
 * package and checks the values they start with.
 */
#include <zentrin/pass.h>

#include "packagebuilder.h"

#include <QJsonArray>
#include <QTest>

#include <memory>

using namespace Zentrin;

namespace {

// Stands for a member the pass leaves out.
const QJsonValue absent(QJsonValue::Undefined);

// Takes `object` by value, so the caller's object stays untouched and the changed copy is
// returned. A key present in both ends up with the value from `members`, and keys only in `object`
// stay as they were.
QJsonObject withMembers(QJsonObject object, const QJsonObject &members)
{
    for (auto it = members.begin(); it != members.end(); ++it)
        object.insert(it.key(), it.value());
    return object;
}

// A generic pass whose top level also holds `key` (left out when `value` is undefined).
std::unique_ptr<Pass> passWith(const QString &key, const QJsonValue &value)
{
    QJsonObject object = PackageBuilder::passObject("generic");
    // The base object may already hold `key`. Without this removal an undefined `value` would
    // leave the base object's own text in place, and the "absent" rows would test that text
    // instead of a missing member.
    object.remove(key);
    if (!value.isUndefined())
        object.insert(key, value);
    // fromData hands back a raw pointer that the unique_ptr takes over. It may be null, which is
    // why callers check the result with QVERIFY before using it.
    return std::unique_ptr<Pass>(Pass::fromData(PackageBuilder::package(object)));
}

// Sets several members at once on top of the generic base object. Unlike the overload above it
// can't take a member away: a key missing from `members` keeps whatever the base object holds.
std::unique_ptr<Pass> passWith(const QJsonObject &members)
{
    const QJsonObject object = withMembers(PackageBuilder::passObject("generic"), members);
    return std::unique_ptr<Pass>(Pass::fromData(PackageBuilder::package(object)));
}

} // namespace

// QtTest finds the tests through the private slots, and a slot `x_data` is tied to `x` by its name
// alone, so the two must be renamed together. Slots without such a partner run once.
class tst_Properties : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void plainTexts_data();
    void plainTexts();
    void logoText_data();
    void logoText();
    void textsOtherThanLogoAreNeverTranslated();
    void dates_data();
    void dates();
    void voided_data();
    void voided();
    void maximumDistance_data();
    void maximumDistance();
    void colours_data();
    void colours();
    void labelColorFallback_data();
    void labelColorFallback();
    void passUpdateUrl_data();
    void passUpdateUrl();
    void webServiceUrlIsTolerant();
    void constructedPassGivesEveryDefault();
};

using TextAccessor = QString (Pass::*)() const;
// Ties a JSON key to the accessor expected to read it, so that one loop can check members that
// follow the same rule.
struct PlainText
{
    const char *key;
    TextAccessor accessor;
};
// Both plainTexts() and constructedPassGivesEveryDefault() walk this table, so a row added here is
// checked for reading and for its default. An accessor fits only if it is a const method without
// parameters that returns a QString.
static const PlainText plainTextMembers[] = {
    { "description", &Pass::description },
    { "organizationName", &Pass::organizationName },
    { "passTypeIdentifier", &Pass::passTypeIdentifier },
    { "serialNumber", &Pass::serialNumber },
    { "groupingIdentifier", &Pass::groupingIdentifier },
    { "authenticationToken", &Pass::authenticationToken },
};

void tst_Properties::plainTexts_data()
{
    // The column is a QJsonValue rather than a QString so that a row can carry a value of the
    // wrong JSON kind, or the undefined value that stands for no member.
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<bool>("readsAsText");

    QTest::addRow("text kept untrimmed") << QJsonValue(QStringLiteral("  some text\t")) << true;
    QTest::addRow("number reads as empty") << QJsonValue(42) << false;
    QTest::addRow("boolean reads as empty") << QJsonValue(true) << false;
    QTest::addRow("null reads as empty") << QJsonValue(QJsonValue::Null) << false;
    QTest::addRow("array reads as empty") << QJsonValue(QJsonArray { QStringLiteral("x") }) << false;
    QTest::addRow("object reads as empty") << QJsonValue(QJsonObject { { QStringLiteral("a"), 1 } }) << false;
    QTest::addRow("absent reads as empty") << absent << false;
}

void tst_Properties::plainTexts()
{
    QFETCH(QJsonValue, value);
    QFETCH(bool, readsAsText);

    // Each member gets its own text, so an accessor reading another member's key shows.
    QJsonObject members;
    for (const PlainText &member : plainTextMembers) {
        const QString key = QLatin1String(member.key);
        // Text rows get the key appended: with the value "  some text\t", serialNumber is stored
        // as "  some text\tserialNumber". Values of other kinds can't be told apart this way and
        // go under each key unchanged, while an undefined value adds nothing.
        if (readsAsText)
            members.insert(key, QString(value.toString() + key));
        else if (!value.isUndefined())
            members.insert(key, value);
    }
    QJsonObject object = PackageBuilder::passObject("generic");
    // Clears the base object's own texts first. In the "absent" row `members` is empty, so
    // anything left here would be read back where an empty text is expected.
    for (const PlainText &member : plainTextMembers)
        object.remove(QLatin1String(member.key));
    std::unique_ptr<Pass> pass(Pass::fromData(PackageBuilder::package(withMembers(object, members))));
    QVERIFY(pass);

    for (const PlainText &member : plainTextMembers) {
        const QString key = QLatin1String(member.key);
        const QString expected = readsAsText ? value.toString() + key : QString();
        // The inner parentheses are needed because a call binds tighter than ->*, and get()
        // because unique_ptr has no ->* of its own. A null and an empty QString compare equal, so
        // this check doesn't tell them apart.
        QCOMPARE((pass.get()->*member.accessor)(), expected);
    }
}

// The first entry is the one the logo tests look up. The other two have as keys the very
// description and organization name that the generic base object carries, so an accessor that
// wrongly went through the catalog would return a visibly different text.
static const QByteArray englishCatalog = "\"LOGO_KEY\" = \"Logo in English\";\n"
                                         "\"Test pass\" = \"Translated description\";\n"
                                         "\"Example Org\" = \"Translated organization\";\n";

void tst_Properties::logoText_data()
{
    QTest::addColumn<QJsonValue>("logoText");
    QTest::addColumn<QString>("expected");

    QTest::addRow("catalog key is translated")
        << QJsonValue(QStringLiteral("LOGO_KEY")) << QStringLiteral("Logo in English");
    // The trailing space is part of the check: a text without a catalog entry must come back
    // whole, not trimmed.
    QTest::addRow("text that is no key comes back unchanged")
        << QJsonValue(QStringLiteral("Plain Logo ")) << QStringLiteral("Plain Logo ");
    QTest::addRow("key differing in case is not translated")
        << QJsonValue(QStringLiteral("logo_key")) << QStringLiteral("logo_key");
    QTest::addRow("absent gives empty") << absent << QString();
    QTest::addRow("number gives empty") << QJsonValue(7) << QString();
}

void tst_Properties::logoText()
{
    // QFETCH declares a local variable with the column's name, so inside this function `logoText`
    // means the fetched value, not the test method.
    QFETCH(QJsonValue, logoText);
    QFETCH(QString, expected);

    QJsonObject object = PackageBuilder::passObject("generic");
    if (!logoText.isUndefined())
        object.insert(QStringLiteral("logoText"), logoText);
    // Built by hand because passWith() has no way to add a further file, and the translation needs
    // the string catalog next to the pass JSON.
    const QByteArray package
        = PackageBuilder().addPassJson(object).addFile(QStringLiteral("en.lproj/pass.strings"), englishCatalog).build();
    std::unique_ptr<Pass> pass(Pass::fromData(package));
    QVERIFY(pass);
    QCOMPARE(pass->logoText(), expected);
}

void tst_Properties::textsOtherThanLogoAreNeverTranslated()
{
    QJsonObject object = PackageBuilder::passObject("generic");
    object.insert(QStringLiteral("logoText"), QStringLiteral("LOGO_KEY"));
    const QByteArray package
        = PackageBuilder().addPassJson(object).addFile(QStringLiteral("en.lproj/pass.strings"), englishCatalog).build();
    std::unique_ptr<Pass> pass(Pass::fromData(package));
    QVERIFY(pass);
    // The catalog is loaded (the logo is translated), yet these stay as written.
    QCOMPARE(pass->logoText(), QStringLiteral("Logo in English"));
    QCOMPARE(pass->description(), QStringLiteral("Test pass"));
    QCOMPARE(pass->organizationName(), QStringLiteral("Example Org"));
}

void tst_Properties::dates_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("text");
    QTest::addColumn<QDateTime>("expected");
    // Holds the Qt::TimeSpec as an int. Rows that expect no date put -1 here as a filler, since
    // dates() returns before it looks at this column.
    QTest::addColumn<int>("expectedSpec");

    const QString expiration = QStringLiteral("expirationDate");
    const QString relevant = QStringLiteral("relevantDate");
    const QDate day(2013, 4, 24);
    const QTime ten(10, 0);

    // The text has no seconds and must still be read. The offset is given in seconds, -5 * 3600 =
    // -18000, so 10:00 here is the same instant as 15:00 UTC.
    QTest::addRow("expiration with offset -05:00")
        << expiration << QJsonValue(QStringLiteral("2013-04-24T10:00-05:00"))
        << QDateTime(day, ten, Qt::OffsetFromUTC, -5 * 3600) << int(Qt::OffsetFromUTC);
    QTest::addRow("relevant with offset +02:00")
        << relevant << QJsonValue(QStringLiteral("2013-04-24T10:00:00+02:00"))
        << QDateTime(day, ten, Qt::OffsetFromUTC, 2 * 3600) << int(Qt::OffsetFromUTC);
    QTest::addRow("expiration with Z is UTC") << expiration << QJsonValue(QStringLiteral("2013-04-24T10:00:00Z"))
                                              << QDateTime(day, ten, Qt::UTC) << int(Qt::UTC);
    // Without Z or an offset the clock time is taken in the time zone of the machine running the
    // test, so the expected value is built as local time too and the row holds in whatever zone
    // that is.
    QTest::addRow("relevant without suffix is local time")
        << relevant << QJsonValue(QStringLiteral("2013-04-24T10:00:00")) << QDateTime(day, ten, Qt::LocalTime)
        << int(Qt::LocalTime);
    QTest::addRow("German notation is not read")
        << expiration << QJsonValue(QStringLiteral("24.04.2013")) << QDateTime() << -1;
    QTest::addRow("RFC 2822 notation is not read")
        << relevant << QJsonValue(QStringLiteral("Wed, 24 Apr 2013 10:00:00 +0000")) << QDateTime() << -1;
    QTest::addRow("empty text") << expiration << QJsonValue(QString()) << QDateTime() << -1;
    QTest::addRow("number") << relevant << QJsonValue(1366797600) << QDateTime() << -1;
    QTest::addRow("absent expiration") << expiration << absent << QDateTime() << -1;
}

void tst_Properties::dates()
{
    QFETCH(QString, key);
    QFETCH(QJsonValue, text);
    QFETCH(QDateTime, expected);
    QFETCH(int, expectedSpec);

    std::unique_ptr<Pass> pass = passWith(key, text);
    QVERIFY(pass);
    // The key picks the accessor under test; any key other than "expirationDate" is treated as the
    // relevant date.
    const bool isExpiration = key == QLatin1String("expirationDate");
    const QDateTime actual = isExpiration ? pass->expirationDate() : pass->relevantDate();
    const QDateTime other = isExpiration ? pass->relevantDate() : pass->expirationDate();

    // Just one of the two dates was put into the pass, so a valid value here would mean that an
    // accessor reads the other one's key.
    QVERIFY(!other.isValid());
    QCOMPARE(actual.isValid(), expected.isValid());
    if (!expected.isValid())
        return;
    QCOMPARE(actual, expected);
    // QDateTime's equality compares instants, so 10:00-05:00 would also equal 15:00 UTC. The time
    // spec, offset and clock time are therefore compared separately to show that the notation's
    // own offset was kept and not converted.
    QCOMPARE(int(actual.timeSpec()), expectedSpec);
    QCOMPARE(actual.offsetFromUtc(), expected.offsetFromUtc());
    QCOMPARE(actual.time(), expected.time());
}

void tst_Properties::voided_data()
{
    QTest::addColumn<QJsonValue>("voided");
    QTest::addColumn<bool>("expected");

    QTest::addRow("boolean true") << QJsonValue(true) << true;
    // The text counts as true only in this exact form. The rows below show that a different case,
    // a trailing space, another word or the number 1 all leave the pass not voided.
    QTest::addRow("string true") << QJsonValue(QStringLiteral("true")) << true;
    QTest::addRow("boolean false") << QJsonValue(false) << false;
    QTest::addRow("string True") << QJsonValue(QStringLiteral("True")) << false;
    QTest::addRow("string TRUE") << QJsonValue(QStringLiteral("TRUE")) << false;
    QTest::addRow("string yes") << QJsonValue(QStringLiteral("yes")) << false;
    QTest::addRow("string true with a space") << QJsonValue(QStringLiteral("true ")) << false;
    QTest::addRow("number 1") << QJsonValue(1) << false;
    QTest::addRow("null") << QJsonValue(QJsonValue::Null) << false;
    QTest::addRow("absent") << absent << false;
}

void tst_Properties::voided()
{
    QFETCH(QJsonValue, voided);
    QFETCH(bool, expected);

    std::unique_ptr<Pass> pass = passWith(QStringLiteral("voided"), voided);
    QVERIFY(pass);
    QCOMPARE(pass->isVoided(), expected);
}

void tst_Properties::maximumDistance_data()
{
    QTest::addColumn<QJsonValue>("maxDistance");
    QTest::addColumn<int>("expected");

    QTest::addRow("100") << QJsonValue(100) << 100;
    // Zero and negative numbers are passed on as they are: the default of 500 replaces values that
    // can't be read as an int, not values that make little sense as a distance.
    QTest::addRow("zero kept") << QJsonValue(0) << 0;
    QTest::addRow("negative kept") << QJsonValue(-20) << -20;
    QTest::addRow("largest int") << QJsonValue(2147483647) << 2147483647;
    // One more than the largest int, 2147483647, written as a double because it doesn't fit an int
    // literal. It must give the default instead of wrapping round or being cut to the largest int.
    QTest::addRow("beyond int") << QJsonValue(2147483648.0) << 500;
    // A fraction isn't rounded: 100.5 gives the default 500, not 100 or 101.
    QTest::addRow("fraction") << QJsonValue(100.5) << 500;
    QTest::addRow("string 100") << QJsonValue(QStringLiteral("100")) << 500;
    QTest::addRow("boolean") << QJsonValue(true) << 500;
    QTest::addRow("absent") << absent << 500;
}

void tst_Properties::maximumDistance()
{
    QFETCH(QJsonValue, maxDistance);
    QFETCH(int, expected);

    std::unique_ptr<Pass> pass = passWith(QStringLiteral("maxDistance"), maxDistance);
    QVERIFY(pass);
    QCOMPARE(pass->maximumDistance(), expected);
}

void tst_Properties::colours_data()
{
    QTest::addColumn<QJsonValue>("text");
    QTest::addColumn<QColor>("expected");

    const auto rgb = [](int red, int green, int blue) { return QColor(red, green, blue); };
    // For texts outside the rgb( notation the expected colour is whatever Qt itself makes of the
    // text. These rows check that such texts are handed on unchanged, not which colour comes out.
    const auto qtReads = [](const char *text) { return QColor::fromString(QLatin1String(text)); };

    QTest::addRow("rgb( with spaces") << QJsonValue(QStringLiteral("rgb(255, 0, 0)")) << rgb(255, 0, 0);
    QTest::addRow("RGB( in capitals") << QJsonValue(QStringLiteral("RGB(0,128,255)")) << rgb(0, 128, 255);
    QTest::addRow("Rgb( with tabs around parts") << QJsonValue(QStringLiteral("Rgb(\t1 , 2\t,3 )")) << rgb(1, 2, 3);
    QTest::addRow("signed parts") << QJsonValue(QStringLiteral("rgb(+4,-0,6)")) << rgb(4, 0, 6);
    QTest::addRow("bounds 0 and 255") << QJsonValue(QStringLiteral("rgb(0,255,0)")) << rgb(0, 255, 0);
    // The last character is taken off without looking at it. From "1,2,3" after the opening
    // parenthesis that leaves "1,2,", whose third part is empty and counts as 0, giving 1, 2, 0.
    QTest::addRow("no closing parenthesis drops the last digit")
        << QJsonValue(QStringLiteral("rgb(1,2,3")) << rgb(1, 2, 0);
    QTest::addRow("last character is dropped unseen") << QJsonValue(QStringLiteral("rgb(1,2,3]")) << rgb(1, 2, 3);
    // Here the dropped character is the x, so the third part is "3)". That is no integer and
    // counts as 0, while the first two parts are unaffected.
    QTest::addRow("text after the parenthesis spoils the third part")
        << QJsonValue(QStringLiteral("rgb(1,2,3)x")) << rgb(1, 2, 0);
    QTest::addRow("parts that are no integers count as 0") << QJsonValue(QStringLiteral("rgb(a,b,c)")) << rgb(0, 0, 0);
    QTest::addRow("fractional part counts as 0") << QJsonValue(QStringLiteral("rgb(1.5,2,3)")) << rgb(0, 2, 3);
    // 4294967296 is too large for an int, so the conversion fails and the part counts as 0. This
    // differs from 256 below, which converts well and then fails the range check, making the whole
    // colour invalid.
    QTest::addRow("part beyond int counts as 0") << QJsonValue(QStringLiteral("rgb(4294967296,2,3)")) << rgb(0, 2, 3);
    // Two commas make three parts, each empty and each counted as 0, so the colour is valid.
    // "rgb()" further down has no comma, hence not three parts, and gives no colour.
    QTest::addRow("three empty parts are black") << QJsonValue(QStringLiteral("rgb(,,)")) << rgb(0, 0, 0);
    QTest::addRow("256 is invalid") << QJsonValue(QStringLiteral("rgb(256,0,0)")) << QColor();
    QTest::addRow("-1 is invalid") << QJsonValue(QStringLiteral("rgb(-1,0,0)")) << QColor();
    QTest::addRow("two parts") << QJsonValue(QStringLiteral("rgb(1,2)")) << QColor();
    QTest::addRow("four parts") << QJsonValue(QStringLiteral("rgb(1,2,3,4)")) << QColor();
    QTest::addRow("rgb( alone") << QJsonValue(QStringLiteral("rgb(")) << QColor();
    QTest::addRow("rgb() empty") << QJsonValue(QStringLiteral("rgb()")) << QColor();
    // The notation is recognised only at the very start of the text, so a leading space sends it
    // to Qt's own reading.
    QTest::addRow("leading space is not the rgb( notation")
        << QJsonValue(QStringLiteral(" rgb(1,2,3)")) << qtReads(" rgb(1,2,3)");
    QTest::addRow("rgba( is not the rgb( notation")
        << QJsonValue(QStringLiteral("rgba(1,2,3,4)")) << qtReads("rgba(1,2,3,4)");
    QTest::addRow("hex #ff8000") << QJsonValue(QStringLiteral("#ff8000")) << qtReads("#ff8000");
    // With eight digits Qt reads the alpha first: 80 is the alpha (128), followed by ff, 80 and 00
    // for red, green and blue.
    QTest::addRow("hex with alpha #80ff8000") << QJsonValue(QStringLiteral("#80ff8000")) << qtReads("#80ff8000");
    QTest::addRow("short hex #f80") << QJsonValue(QStringLiteral("#f80")) << qtReads("#f80");
    QTest::addRow("name red") << QJsonValue(QStringLiteral("red")) << qtReads("red");
    QTest::addRow("unknown name") << QJsonValue(QStringLiteral("reddish")) << QColor();
    QTest::addRow("empty text") << QJsonValue(QString()) << QColor();
    QTest::addRow("number") << QJsonValue(16711680) << QColor();
    QTest::addRow("absent") << absent << QColor();
}

void tst_Properties::colours()
{
    QFETCH(QJsonValue, text);
    QFETCH(QColor, expected);

    // The same text in all three keys: one rule reads them all.
    QJsonObject members;
    if (!text.isUndefined()) {
        // Since labelColor holds the same text as foregroundColor, its fallback to the foreground
        // can't change the result here; labelColorFallback() covers that with differing texts.
        for (const char *key : { "backgroundColor", "foregroundColor", "labelColor" })
            members.insert(QLatin1String(key), text);
    }
    std::unique_ptr<Pass> pass = passWith(members);
    QVERIFY(pass);

    const QColor colours[] = { pass->backgroundColor(), pass->foregroundColor(), pass->labelColor() };
    for (const QColor &colour : colours) {
        QCOMPARE(colour.isValid(), expected.isValid());
        // Two invalid colours have nothing further to compare, so the loop goes on to the next of
        // the three rather than leaving the test.
        if (!expected.isValid())
            continue;
        QCOMPARE(colour, expected);
        QCOMPARE(colour.spec(), expected.spec());
        QCOMPARE(colour.alpha(), expected.alpha());
    }
}

void tst_Properties::labelColorFallback_data()
{
    QTest::addColumn<QJsonValue>("labelColor");
    QTest::addColumn<QJsonValue>("foregroundColor");
    QTest::addColumn<QColor>("expected");

    const QColor blue = QColor::fromString(QLatin1String("blue"));
    QTest::addRow("both absent") << absent << absent << QColor();
    QTest::addRow("label absent takes foreground") << absent << QJsonValue(QStringLiteral("blue")) << blue;
    // A label that is present but unreadable is treated like a missing one. The first part, 256,
    // is out of range, so the foreground's blue is expected.
    QTest::addRow("label out of range takes foreground")
        << QJsonValue(QStringLiteral("rgb(256,0,0)")) << QJsonValue(QStringLiteral("blue")) << blue;
    QTest::addRow("label unknown name takes foreground")
        << QJsonValue(QStringLiteral("nocolour")) << QJsonValue(QStringLiteral("rgb(0,0,255)")) << QColor(0, 0, 255);
    QTest::addRow("label unreadable, foreground unreadable")
        << QJsonValue(QStringLiteral("rgb(1,2)")) << QJsonValue(QStringLiteral("nocolour")) << QColor();
    // The label lacks its closing parenthesis and so reads as 1, 2, 0, as in colours_data(). That
    // is still a valid colour, so no fallback takes place.
    QTest::addRow("valid label without foreground")
        << QJsonValue(QStringLiteral("rgb(1,2,3")) << absent << QColor(1, 2, 0);
    QTest::addRow("valid label beats foreground")
        << QJsonValue(QStringLiteral("#102030")) << QJsonValue(QStringLiteral("blue")) << QColor(0x10, 0x20, 0x30);
}

void tst_Properties::labelColorFallback()
{
    QFETCH(QJsonValue, labelColor);
    QFETCH(QJsonValue, foregroundColor);
    QFETCH(QColor, expected);

    QJsonObject members;
    // An absent member is simply not added, so these two rows rely on the generic base object
    // bringing no label or foreground colour of its own.
    if (!labelColor.isUndefined())
        members.insert(QStringLiteral("labelColor"), labelColor);
    if (!foregroundColor.isUndefined())
        members.insert(QStringLiteral("foregroundColor"), foregroundColor);
    std::unique_ptr<Pass> pass = passWith(members);
    QVERIFY(pass);

    QCOMPARE(pass->labelColor().isValid(), expected.isValid());
    if (expected.isValid())
        QCOMPARE(pass->labelColor(), expected);
}

// The rows spell out how the URL is put together: the service URL's path without trailing slashes,
// then /v1/passes/, the type identifier, a slash and the serial number, with the service URL's
// query and fragment following. An empty expected value means that no URL may be given.
void tst_Properties::passUpdateUrl_data()
{
    QTest::addColumn<QJsonValue>("webServiceUrl");
    QTest::addColumn<QJsonValue>("passTypeIdentifier");
    QTest::addColumn<QJsonValue>("serialNumber");
    QTest::addColumn<QByteArray>("expected");

    const QJsonValue type(QStringLiteral("pass.example.test"));
    const QJsonValue serial(QStringLiteral("0001"));
    const auto text = [](const char *value) { return QJsonValue(QLatin1String(value)); };

    QTest::addRow("empty path") << text("https://example.com") << type << serial
                                << QByteArray("https://example.com/v1/passes/pass.example.test/0001");
    QTest::addRow("path ending in a slash gets no second one")
        << text("https://example.com/") << type << serial
        << QByteArray("https://example.com/v1/passes/pass.example.test/0001");
    QTest::addRow("service path ending in a slash gets no second one")
        << text("https://example.com/passes/") << type << serial
        << QByteArray("https://example.com/passes/v1/passes/pass.example.test/0001");
    // All trailing slashes go, not just one: "/passes//" becomes "/passes" before "/v1/passes/" is
    // appended.
    QTest::addRow("several trailing slashes become one")
        << text("https://example.com/passes//") << type << serial
        << QByteArray("https://example.com/passes/v1/passes/pass.example.test/0001");
    // addRow() treats the row name as a printf format, so a literal percent sign is written twice.
    // In the URL the slashes of the serial number become %2F; left as they are, "../../devices/x"
    // would step up out of /v1/passes/ and point to a different resource.
    QTest::addRow("slash in serial is %%2F, one segment")
        << text("https://example.com/") << type << text("../../devices/x")
        << QByteArray("https://example.com/v1/passes/pass.example.test/..%2F..%2Fdevices%2Fx");
    QTest::addRow("slash in type identifier is %%2F") << text("https://example.com") << text("pass/other") << serial
                                                      << QByteArray("https://example.com/v1/passes/pass%2Fother/0001");
    QTest::addRow("letters beyond ASCII in UTF-8")
        << text("https://example.com") << type << QJsonValue(QStringLiteral(u"n\u00ba 7"))
        << QByteArray("https://example.com/v1/passes/pass.example.test/n%C2%BA%207");
    QTest::addRow("path without trailing slash")
        << text("https://example.com/service") << type << serial
        << QByteArray("https://example.com/service/v1/passes/pass.example.test/0001");
    QTest::addRow("query kept after the new path")
        << text("https://example.com/service?client=1&x=%20") << type << serial
        << QByteArray("https://example.com/service/v1/passes/pass.example.test/0001?client=1&x=%20");
    QTest::addRow("fragment kept") << text("https://example.com/s#part") << type << serial
                                   << QByteArray("https://example.com/s/v1/passes/pass.example.test/0001#part");
    QTest::addRow("user, port and scheme kept")
        << text("http://user@example.com:8080/s") << type << serial
        << QByteArray("http://user@example.com:8080/s/v1/passes/pass.example.test/0001");
    QTest::addRow("encoded space in the service path stays encoded")
        << text("https://example.com/my%20service") << type << serial
        << QByteArray("https://example.com/my%20service/v1/passes/pass.example.test/0001");
    // Only the question mark has to be encoded, as it would start a query. The equals sign may
    // stand in a path and stays as it is.
    QTest::addRow("question mark in serial is %%3F, no query")
        << text("https://example.com") << type << text("a?b=c")
        << QByteArray("https://example.com/v1/passes/pass.example.test/a%3Fb=c");
    QTest::addRow("question mark in serial after an existing query")
        << text("https://example.com/s?q=1") << type << text("a?b")
        << QByteArray("https://example.com/s/v1/passes/pass.example.test/a%3Fb?q=1");
    QTest::addRow("hash in serial is %%23, no fragment")
        << text("https://example.com") << type << text("a#b")
        << QByteArray("https://example.com/v1/passes/pass.example.test/a%23b");
    // The percent sign itself becomes %25, so "50%41" is sent as "50%2541". Taking it as already
    // encoded would turn the serial number into "50A".
    QTest::addRow("percent in serial is %%25, not decoded")
        << text("https://example.com") << type << text("50%41")
        << QByteArray("https://example.com/v1/passes/pass.example.test/50%2541");
    QTest::addRow("space in type identifier is %%20")
        << text("https://example.com") << text("pass example") << serial
        << QByteArray("https://example.com/v1/passes/pass%20example/0001");
    // A missing identifier reads as empty text and doesn't prevent the URL; its segment is just
    // empty. With both missing, as in the next row, two slashes stand side by side at the end.
    QTest::addRow("serial number absent ends in a slash")
        << text("https://example.com") << type << absent
        << QByteArray("https://example.com/v1/passes/pass.example.test/");
    QTest::addRow("both identifiers absent")
        << text("https://example.com") << absent << absent << QByteArray("https://example.com/v1/passes//");
    QTest::addRow("relative service URL is valid")
        << text("service") << type << serial << QByteArray("service/v1/passes/pass.example.test/0001");
    // A segment of exactly one or two dots means "here" or "one level up" in a URL path, and
    // percent-encoding wouldn't alter that, as an encoded dot equals a plain one. No URL is given
    // at all in these cases.
    QTest::addRow("serial number \"..\" gives no URL")
        << text("https://example.com/s") << type << text("..") << QByteArray();
    QTest::addRow("serial number \".\" gives no URL")
        << text("https://example.com/s") << type << text(".") << QByteArray();
    QTest::addRow("type identifier \"..\" gives no URL")
        << text("https://example.com/s") << text("..") << serial << QByteArray();
    QTest::addRow("three dots are a name") << text("https://example.com") << type << text("...")
                                           << QByteArray("https://example.com/v1/passes/pass.example.test/...");
    // The serial number is the literal text %2E%2E, not two dots. Its percent signs become %25, so
    // it decodes back to the same text and is no step up.
    QTest::addRow("encoded dot stays encoded, not a step")
        << text("https://example.com") << type << text("%2E%2E")
        << QByteArray("https://example.com/v1/passes/pass.example.test/%252E%252E");
    QTest::addRow("web service absent") << absent << type << serial << QByteArray();
    QTest::addRow("web service empty") << text("") << type << serial << QByteArray();
    QTest::addRow("web service a number") << QJsonValue(8080) << type << serial << QByteArray();
    QTest::addRow("web service with an invalid host")
        << text("https://exa mple.com/") << type << serial << QByteArray();
}

void tst_Properties::passUpdateUrl()
{
    QFETCH(QJsonValue, webServiceUrl);
    QFETCH(QJsonValue, passTypeIdentifier);
    QFETCH(QJsonValue, serialNumber);
    QFETCH(QByteArray, expected);

    QJsonObject object = PackageBuilder::passObject("generic");
    const std::pair<const char *, QJsonValue> members[] = {
        { "webServiceURL", webServiceUrl },
        { "passTypeIdentifier", passTypeIdentifier },
        { "serialNumber", serialNumber },
    };
    for (const auto &[key, value] : members) {
        // Removed first for the same reason as in passWith(): an undefined value must leave the
        // member out, even where the base object has one. passWith() itself handles just one such
        // member, and this test needs three.
        object.remove(QLatin1String(key));
        if (!value.isUndefined())
            object.insert(QLatin1String(key), value);
    }
    std::unique_ptr<Pass> pass(Pass::fromData(PackageBuilder::package(object)));
    QVERIFY(pass);

    const QUrl url = pass->passUpdateUrl();
    // An empty expectation stands for "no URL". The checks below compare parts of a built URL and
    // don't apply then.
    if (expected.isEmpty()) {
        QVERIFY(url.isEmpty());
        return;
    }
    // Compared in encoded form, because a decoded text could hide the difference between %2F and a
    // real slash.
    QCOMPARE(url.toEncoded(), expected);
    // The identifiers never leak into the query or fragment of the service URL.
    QCOMPARE(url.query(), pass->webServiceUrl().query());
    QCOMPARE(url.fragment(), pass->webServiceUrl().fragment());
    // Decoding the path must give back both identifiers exactly as the pass reports them. For the
    // serial number "50%41" the encoded "50%2541" decodes to "50%41" again, which shows that
    // nothing was encoded twice or lost.
    QVERIFY(url.path(QUrl::FullyDecoded).endsWith(pass->passTypeIdentifier() + u'/' + pass->serialNumber()));
}

void tst_Properties::webServiceUrlIsTolerant()
{
    std::unique_ptr<Pass> pass
        = passWith(QStringLiteral("webServiceURL"), QJsonValue(QStringLiteral("https://example.com/a b%zz")));
    QVERIFY(pass);
    const QUrl url = pass->webServiceUrl();
    // Tolerant mode repairs the stray space and percent sign instead of rejecting the URL.
    QVERIFY(url.isValid());
    // The space becomes %20, and the percent sign, which isn't followed by two hex digits, becomes
    // %25, leaving "zz" as ordinary text.
    QCOMPARE(url.toEncoded(), QByteArray("https://example.com/a%20b%25zz"));

    std::unique_ptr<Pass> without = passWith(QStringLiteral("webServiceURL"), absent);
    QVERIFY(without);
    QVERIFY(without->webServiceUrl().isEmpty());
    QVERIFY(!without->webServiceUrl().isValid());
}

// Covers passes that were never read from a package, where each accessor has to cope with there
// being no data behind it.
void tst_Properties::constructedPassGivesEveryDefault()
{
    const Pass pass(Pass::Coupon);

    for (const PlainText &member : plainTextMembers)
        QCOMPARE((pass.*member.accessor)(), QString());
    QCOMPARE(pass.logoText(), QString());
    QVERIFY(!pass.expirationDate().isValid());
    QVERIFY(!pass.relevantDate().isValid());
    QCOMPARE(pass.isVoided(), false);
    QCOMPARE(pass.maximumDistance(), 500);
    QVERIFY(!pass.backgroundColor().isValid());
    QVERIFY(!pass.foregroundColor().isValid());
    QVERIFY(!pass.labelColor().isValid());
    QVERIFY(pass.webServiceUrl().isEmpty());
    // There is no web service URL to build on, so the update URL is empty too, instead of a bare
    // /v1/passes// path.
    QVERIFY(pass.passUpdateUrl().isEmpty());
    QVERIFY(pass.fields().isEmpty());
    QVERIFY(pass.headerFields().isEmpty());
    QVERIFY(pass.fieldsVariantMap().isEmpty());
    // Looking up a field in a pass that has none still returns an object that can be asked for its
    // label, and that label is null.
    QVERIFY(pass.field(QString()).label().isNull());
    QVERIFY(pass.barcodes().isEmpty());
    QVERIFY(pass.locations().isEmpty());

    const BoardingPass boardingPass;
    // A default-constructed BoardingPass already reports its own type, without being told it as
    // the Pass above is.
    QCOMPARE(boardingPass.type(), Pass::BoardingPass);
    QCOMPARE(boardingPass.transitType(), BoardingPass::Generic);
}

// QTEST_MAIN supplies the main() that runs the slots. The moc output is included below because the
// class with Q_OBJECT is defined in this .cpp, and the generated code needs to see its full
// definition.
QTEST_MAIN(tst_Properties)
#include "tst_properties.moc"
