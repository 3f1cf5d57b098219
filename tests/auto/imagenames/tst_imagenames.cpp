/*
 * Checks which member names count as a picture of a given base name, with Unicode names and a high
 * density as the hard cases. Each row lists the members of a package and a base name, and the test
 * asks hasImage() whether the two match. Nothing is decoded: the members hold plain text, so the
 * answer rests on names alone.
 */
#include <zentrin/pass.h>

#include "packagebuilder.h"

#include <QTest>

using namespace Zentrin;

class tst_ImageNames : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void presenceByWalk_data();
    void presenceByWalk();
};

void tst_ImageNames::presenceByWalk_data()
{
    QTest::addColumn<QStringList>("members");
    QTest::addColumn<QString>("baseName");
    QTest::addColumn<bool>("present");

    const QString withHalf = QStringLiteral("ic") + QChar(char16_t(0xD800));
    QTest::addRow("only a density of 4") << QStringList { QStringLiteral("icon@4x.png") } << QStringLiteral("icon")
                                         << true;
    QTest::addRow("a directory of that name")
        << QStringList { QStringLiteral("icon@4x.png/a") } << QStringLiteral("icon") << false;
    QTest::addRow("non-ASCII base name") << QStringList { QStringLiteral("\u00EFcon@5x.png") }
                                         << QStringLiteral("\u00EFcon") << true;
    QTest::addRow("ASCII name for a non-ASCII base name")
        << QStringList { QStringLiteral("icon@5x.png") } << QStringLiteral("\u00EFcon") << false;
    // The match must end where the density suffix or the extension starts, not merely share a
    // beginning.
    QTest::addRow("a base name that is only the start of the name")
        << QStringList { QStringLiteral("\u00EFcon@5x.png") } << QStringLiteral("\u00EF") << false;
    QTest::addRow("a base name with a surrogate half")
        << QStringList { QStringLiteral("ic\uFFFD@5x.png") } << withHalf << false;
    QTest::addRow("a base name with the replacement character")
        << QStringList { QStringLiteral("ic\uFFFD@5x.png") } << QStringLiteral("ic\uFFFD") << true;
    // One character outside the basic plane: two QChars in the string, four bytes in UTF-8.
    QTest::addRow("a base name of a surrogate pair")
        << QStringList { QStringLiteral("\U0001F600@7x.png") } << QStringLiteral("\U0001F600") << true;
}

void tst_ImageNames::presenceByWalk()
{
    QFETCH(QStringList, members);
    QFETCH(QString, baseName);
    QFETCH(bool, present);

    PackageBuilder builder;
    builder.addPassJson(PackageBuilder::passObject("generic"));
    for (const QString &member : std::as_const(members))
        builder.addFile(member, "not decoded here");
    const std::unique_ptr<Pass> pass(Pass::fromData(builder.build()));
    QVERIFY(pass);
    QCOMPARE(pass->hasImage(baseName), present);
}

QTEST_GUILESS_MAIN(tst_ImageNames)
#include "tst_imagenames.moc"
