#include <zentrin/pass.h>

#include "packagebuilder.h"

#include <QTest>

using namespace Zentrin;

class tst_Loading : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void typeDetection_data();
    void typeDetection();
};

void tst_Loading::typeDetection_data()
{
    QTest::addColumn<QByteArray>("package");
    QTest::addColumn<int>("expectedType");

    QTest::addRow("generic") << PackageBuilder::package(PackageBuilder::passObject("generic")) << int(Pass::Generic);
    QJsonObject both = PackageBuilder::passObject("eventTicket");
    both.insert(QStringLiteral("coupon"), QJsonObject());
    QTest::addRow("coupon before eventTicket") << PackageBuilder::package(both) << int(Pass::Coupon);
}

void tst_Loading::typeDetection()
{
    QFETCH(QByteArray, package);
    QFETCH(int, expectedType);
    std::unique_ptr<Pass> pass(Pass::fromData(package));
    QVERIFY(pass);
    QCOMPARE(int(pass->type()), expectedType);
    QCOMPARE(pass->rawData(), package);
}

QTEST_GUILESS_MAIN(tst_Loading)
#include "tst_loading.moc"
