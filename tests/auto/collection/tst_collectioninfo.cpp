#include "collectionfixtures.h"
#include "toolrun.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace CollectionFixtures;

// zentrin-info FOLDER, run as a user runs it: the passes in the collection's order.
class tst_CollectionInfo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void reportsFolderInListOrder();
    void identitiesDoNotCollide();
};

void tst_CollectionInfo::reportsFolderInListOrder()
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    const QDateTime soon = QDateTime::currentDateTimeUtc().addDays(1);
    const QJsonObject expired { { u"expirationDate"_qs, u"2001-01-01T00:00:00Z"_qs } };
    QVERIFY(writeFile(folder + u"/a.pkpass", pass(u"1"_qs, u"Expired card"_qs, expired)));
    QVERIFY(writeFile(folder + u"/b.pkpass", pass(u"2"_qs, u"Undated card"_qs)));
    QVERIFY(writeFile(folder + u"/c.pkpasses",
                      bundle({ pass(u"3"_qs, u"Tomorrow"_qs, { { u"relevantDate"_qs, soon.toString(Qt::ISODate) } }),
                               pass(u"4"_qs, u"In two days"_qs,
                                    { { u"relevantDate"_qs, soon.addDays(1).toString(Qt::ISODate) } }) })));
    QVERIFY(writeFile(folder + u"/d.pkpass", pass(u"2"_qs, u"Undated card, a copy"_qs)));
    QVERIFY(writeFile(folder + u"/e.pkpass", "broken"));
    QVERIFY(writeFile(folder + u"/notes.txt", "not looked at"));

    const ToolRun run = runTool(QStringLiteral(ZENTRIN_INFO), { u"--json"_qs, folder });
    QCOMPARE(run.exitCode, 1); // the copy and the broken file
    const QJsonArray passes = run.json().array();
    QStringList descriptions;
    QStringList files;
    for (const QJsonValue &value : passes) {
        descriptions.append(value.toObject().value(u"description"_qs).toString());
        files.append(QFileInfo(value.toObject().value(u"file"_qs).toString()).fileName());
    }
    QCOMPARE(descriptions, QStringList({ u"Tomorrow"_qs, u"In two days"_qs, u"Undated card"_qs, u"Expired card"_qs }));
    QCOMPARE(files, QStringList({ u"c.pkpasses"_qs, u"c.pkpasses"_qs, u"b.pkpass"_qs, u"a.pkpass"_qs }));
    const QStringList errors = run.errorLines();
    QCOMPARE(errors.size(), 2);
    QVERIFY2(errors.at(0).endsWith(u"d.pkpass: the same pass as b.pkpass"_qs), qPrintable(errors.at(0)));
    QVERIFY2(errors.at(1).contains(u"e.pkpass: "_qs), qPrintable(errors.at(1)));
}

// Identities whose texts join to the same text are two passes, as in the collection.
void tst_CollectionInfo::identitiesDoNotCollide()
{
    QTemporaryDir dir;
    const auto write = [&](const QString &name, const QString &passType, const QString &serial) {
        QJsonObject json = PackageBuilder::passObject("generic");
        json.insert(u"passTypeIdentifier"_qs, passType);
        json.insert(u"serialNumber"_qs, serial);
        return writeFile(dir.filePath(name), PackageBuilder::package(json));
    };
    QVERIFY(write(u"a.pkpass"_qs, u"pass.a"_qs, u"X\nY"_qs));
    QVERIFY(write(u"b.pkpass"_qs, u"pass.a\nX"_qs, u"Y"_qs));

    const ToolRun run = runTool(QStringLiteral(ZENTRIN_INFO), { u"--json"_qs, dir.path() });
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.json().array().size(), 2);
    QVERIFY(run.errorLines().isEmpty());
}

QTEST_GUILESS_MAIN(tst_CollectionInfo)
#include "tst_collectioninfo.moc"
