#include <zentrin/pass.h>

#include "packagebuilder.h"

#include <QJsonArray>
#include <QTest>

#include <functional>

using namespace Zentrin;

namespace {

QVariantList readField(const Field &field)
{
    return { field.key(),           field.label(),
             field.value(),         field.valueDisplayString(),
             field.changeMessage(), int(field.textAlignment()),
             field.currencyCode() };
}

QVariantList readBarcode(const Barcode &barcode)
{
    return { barcode.alternativeText(), int(barcode.format()), barcode.message(), barcode.messageEncoding() };
}

QVariantList readLocation(const Location &location)
{
    // NaN never compares equal; its text does.
    return { QString::number(location.latitude()), QString::number(location.longitude()),
             QString::number(location.altitude()), location.relevantText() };
}

// Moves `value` away by construction or assignment and reads the value left behind.
template<typename Value>
QVariantList readMovedFrom(Value value, bool byAssignment, const std::function<QVariantList(const Value &)> &read)
{
    const QVariantList before = read(value);
    if (byAssignment) {
        Value target;
        target = std::move(value);
        if (read(target) != before)
            return { QStringLiteral("the target lost the value") };
    } else {
        const Value target(std::move(value));
        if (read(target) != before)
            return { QStringLiteral("the target lost the value") };
    }
    // A moved-from value can also be assigned to again.
    const QVariantList left = read(value); // NOLINT(bugprone-use-after-move)
    value = Value();
    return read(value) == left ? left : QVariantList { QStringLiteral("assigning again changed it") };
}

} // namespace

class tst_MovedFrom : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsAsEmpty_data();
    void readsAsEmpty();
};

void tst_MovedFrom::readsAsEmpty_data()
{
    QTest::addColumn<bool>("byAssignment");
    QTest::addRow("move construction") << false;
    QTest::addRow("move assignment") << true;
}

void tst_MovedFrom::readsAsEmpty()
{
    QFETCH(bool, byAssignment);

    const QJsonObject field { { QStringLiteral("key"), QStringLiteral("gate") },
                              { QStringLiteral("label"), QStringLiteral("Gate") },
                              { QStringLiteral("value"), 12 },
                              { QStringLiteral("changeMessage"), QStringLiteral("Now %@") } };
    QJsonObject passJson
        = PackageBuilder::passObject("generic", { { QStringLiteral("primaryFields"), QJsonArray { field } } });
    passJson.insert(QStringLiteral("barcodes"),
                    QJsonArray { QJsonObject { { QStringLiteral("format"), QStringLiteral("PKBarcodeFormatQR") },
                                               { QStringLiteral("message"), QStringLiteral("M") },
                                               { QStringLiteral("altText"), QStringLiteral("A") } } });
    passJson.insert(QStringLiteral("locations"),
                    QJsonArray { QJsonObject { { QStringLiteral("latitude"), 1.5 },
                                               { QStringLiteral("longitude"), 2.5 },
                                               { QStringLiteral("relevantText"), QStringLiteral("Here") } } });
    std::unique_ptr<Pass> pass(Pass::fromData(PackageBuilder::package(passJson)));
    QVERIFY(pass);
    QCOMPARE(pass->primaryFields().size(), 1);
    QCOMPARE(pass->barcodes().size(), 1);
    QCOMPARE(pass->locations().size(), 1);

    QCOMPARE(readMovedFrom<Field>(pass->primaryFields().constFirst(), byAssignment, readField), readField(Field()));
    QCOMPARE(readMovedFrom<Barcode>(pass->barcodes().constFirst(), byAssignment, readBarcode), readBarcode(Barcode()));
    QCOMPARE(readMovedFrom<Location>(pass->locations().constFirst(), byAssignment, readLocation),
             readLocation(Location()));
    // The values were not empty to begin with.
    QVERIFY(readField(pass->primaryFields().constFirst()) != readField(Field()));
}

QTEST_GUILESS_MAIN(tst_MovedFrom)
#include "tst_movedfrom.moc"
