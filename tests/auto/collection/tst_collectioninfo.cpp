/*
 * Runs the zentrin-info tool on temporary folders of packages and checks its JSON, its error lines
 * and its exit code together. The tests write their packages into a QTemporaryDir of their own, so
 * they share no state and can run in any order. Two of them then read the same folder through
 * PassCollection and hold both to the same duplicates and the same failure reasons. The collection
 * loads in the background, so it may be asked only once isLoading() is false.
 */
#include "collectionfixtures.h"
#include "toolrun.h"

#include <zentrin/passcollection.h>
#include <zentrin/passloader.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace CollectionFixtures;
using Zentrin::PassCollection;

// zentrin-info FOLDER, run as a user runs it: the passes in the collection's order.
class tst_CollectionInfo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void reportsFolderInListOrder();
    void identitiesDoNotCollide();
    void duplicatesAreNoFailures();
    void sameWordsAsTheCollection_data();
    void sameWordsAsTheCollection();
};

void tst_CollectionInfo::reportsFolderInListOrder()
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    // Counted from now, as the tool is given no reference time: a fixed date would one day be past
    // and move the pass down the list.
    const QDateTime soon = QDateTime::currentDateTimeUtc().addDays(1);
    const QJsonObject expired { { u"expirationDate"_qs, u"2001-01-01T00:00:00Z"_qs } };
    QVERIFY(writeFile(folder + u"/a.pkpass", pass(u"1"_qs, u"Expired card"_qs, expired)));
    QVERIFY(writeFile(folder + u"/b.pkpass", pass(u"2"_qs, u"Undated card"_qs)));
    // The bundle's two passes lead the expected list though its name sorts third: coming dates
    // stand first, the nearer before the later, then undated passes, then expired ones.
    QVERIFY(writeFile(folder + u"/c.pkpasses",
                      bundle({ pass(u"3"_qs, u"Tomorrow"_qs, { { u"relevantDate"_qs, soon.toString(Qt::ISODate) } }),
                               pass(u"4"_qs, u"In two days"_qs,
                                    { { u"relevantDate"_qs, soon.addDays(1).toString(Qt::ISODate) } }) })));
    // Shares its first argument with b.pkpass but not its description, so duplicates are told by
    // identity and not by equal contents.
    QVERIFY(writeFile(folder + u"/d.pkpass", pass(u"2"_qs, u"Undated card, a copy"_qs)));
    QVERIFY(writeFile(folder + u"/e.pkpass", "broken"));
    QVERIFY(writeFile(folder + u"/notes.txt", "not looked at"));

    const ToolRun run = runTool(QStringLiteral(ZENTRIN_INFO), { u"--json"_qs, folder });
    QCOMPARE(run.exitCode, 1); // the broken file
    const QJsonArray passes = run.json().array();
    QStringList descriptions;
    QStringList files;
    // Both lists follow the array, so equal indexes speak of one pass. A bundle's file name comes
    // once for each of its passes.
    for (const QJsonValue &value : passes) {
        descriptions.append(value.toObject().value(u"description"_qs).toString());
        files.append(QFileInfo(value.toObject().value(u"file"_qs).toString()).fileName());
    }
    QCOMPARE(descriptions, QStringList({ u"Tomorrow"_qs, u"In two days"_qs, u"Undated card"_qs, u"Expired card"_qs }));
    QCOMPARE(files, QStringList({ u"c.pkpasses"_qs, u"c.pkpasses"_qs, u"b.pkpass"_qs, u"a.pkpass"_qs }));
    const QStringList errors = run.errorLines();
    // One line for the duplicate and one for the broken file; notes.txt must not add a third.
    QCOMPARE(errors.size(), 2);
    QVERIFY2(errors.at(0).endsWith(u"d.pkpass: duplicate of b.pkpass, left out"_qs), qPrintable(errors.at(0)));
    QVERIFY2(errors.at(1).contains(u"e.pkpass: "_qs), qPrintable(errors.at(1)));
}

// Identities whose texts join to the same text are two passes, as in the collection.
void tst_CollectionInfo::identitiesDoNotCollide()
{
    QTemporaryDir dir;
    // Hands back the result instead of checking it inside: QVERIFY returns without a value, which
    // a lambda returning bool cannot do.
    const auto write = [&](const QString &name, const QString &passType, const QString &serial) {
        QJsonObject json = PackageBuilder::passObject("generic");
        json.insert(u"passTypeIdentifier"_qs, passType);
        json.insert(u"serialNumber"_qs, serial);
        return writeFile(dir.filePath(name), PackageBuilder::package(json));
    };
    // Joined by a line break, both identities read "pass.a\nX\nY". A key built that way would drop
    // the second pass and leave one instead of two.
    QVERIFY(write(u"a.pkpass"_qs, u"pass.a"_qs, u"X\nY"_qs));
    QVERIFY(write(u"b.pkpass"_qs, u"pass.a\nX"_qs, u"Y"_qs));

    const ToolRun run = runTool(QStringLiteral(ZENTRIN_INFO), { u"--json"_qs, dir.path() });
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.json().array().size(), 2);
    QVERIFY(run.errorLines().isEmpty());
}

// A pass met twice is reported once on the error stream, and is no failure: a pass
// file of its own wins over the entry of a bundle, even one before it by name.
void tst_CollectionInfo::duplicatesAreNoFailures()
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    // Pass 1 is in all three files and must come from b.pkpass, which beats the bundle's entry as
    // a file of its own and c.pkpass by name. Pass 2 is only in the bundle and stays.
    QVERIFY(writeFile(folder + u"/a.pkpasses",
                      bundle({ pass(u"1"_qs, u"One, in the bundle"_qs), pass(u"2"_qs, u"Two"_qs) })));
    QVERIFY(writeFile(folder + u"/b.pkpass", pass(u"1"_qs, u"One"_qs)));
    QVERIFY(writeFile(folder + u"/c.pkpass", pass(u"1"_qs, u"One, a copy"_qs)));

    const ToolRun run = runTool(QStringLiteral(ZENTRIN_INFO), { u"--json"_qs, folder });
    QCOMPARE(run.exitCode, 0);
    QStringList descriptions;
    for (const QJsonValue &value : run.json().array())
        descriptions.append(value.toObject().value(u"description"_qs).toString());
    // Which passes remain is the question here; their order is checked in
    // reportsFolderInListOrder().
    descriptions.sort();
    QCOMPARE(descriptions, QStringList({ u"One"_qs, u"Two"_qs }));
    const QStringList errors = run.errorLines();
    // For a bundle the line names the entry after the file, as its other pass is not left out.
    QCOMPARE(errors,
             QStringList({ folder + u"/a.pkpasses: 1.pkpass: duplicate of b.pkpass, left out"_qs,
                           folder + u"/c.pkpass: duplicate of b.pkpass, left out"_qs }));

    PassCollection collection;
    collection.setFolder(folder);
    QTRY_VERIFY(!collection.isLoading());
    QCOMPARE(collection.failedFiles(), QStringList());
    // The collection lists whole files, so the bundle counts as a duplicate file even though its
    // second pass is held.
    QCOMPARE(collection.duplicateFiles(), QStringList({ folder + u"/a.pkpasses"_qs, folder + u"/c.pkpass"_qs }));
    QCOMPARE(collection.duplicateHolders(folder + u"/a.pkpasses"), QStringList { folder + u"/b.pkpass"_qs });
}

void tst_CollectionInfo::sameWordsAsTheCollection_data()
{
    QTest::addColumn<QByteArray>("file");
    // What the loader says of the file, or of the bundle's broken entry.
    QTest::addColumn<QByteArray>("broken");

    const QByteArray noPassJson = PackageBuilder().addFile(u"icon.png"_qs, "x").build();
    const QByteArray badJson = PackageBuilder().addFile(u"pass.json"_qs, "{ nope").build();
    QTest::addRow("not a ZIP archive") << QByteArray("garbage") << QByteArray("garbage");
    QTest::addRow("no pass.json") << noPassJson << noPassJson;
    QTest::addRow("pass.json no JSON") << badJson << badJson;
    // The loader gets the broken entry alone while the folder gets the whole bundle, so the
    // entry's reason has to come through unchanged. The valid pass beside it does not turn the
    // exit code to 0.
    QTest::addRow("broken entry of a bundle") << bundle({ pass(u"1"_qs, u"One"_qs), badJson }) << badJson;
}

void tst_CollectionInfo::sameWordsAsTheCollection()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, broken);

    QTemporaryDir dir;
    const QString fileName = dir.filePath(u"x.pkpasses"_qs);
    QVERIFY(writeFile(fileName, file));
    Zentrin::PassLoader loader;
    // The unique_ptr deletes the pass if one is loaded against expectation.
    QVERIFY(!std::unique_ptr<Zentrin::Pass>(loader.fromData(broken)));
    const QString reason = loader.errorString();
    // An empty reason would let the endsWith() check of the collection's text pass whatever that
    // text said.
    QVERIFY(!reason.isEmpty());

    PassCollection collection;
    collection.setFolder(dir.path());
    QTRY_VERIFY(!collection.isLoading());
    // Only the end is compared, which leaves room for a file or entry name before the reason.
    QVERIFY2(collection.failureReason(fileName).endsWith(reason), qPrintable(collection.failureReason(fileName)));

    const ToolRun run = runTool(QStringLiteral(ZENTRIN_INFO), { u"--json"_qs, dir.path() });
    QCOMPARE(run.exitCode, 1);
    const QStringList errors = run.errorLines();
    QCOMPARE(errors.size(), 1);
    // The separator is part of the comparison, so the tool may put names before the reason but no
    // words of its own directly in front of it.
    QVERIFY2(errors.constFirst().endsWith(u": "_qs + reason), qPrintable(errors.constFirst()));
}

QTEST_GUILESS_MAIN(tst_CollectionInfo)
#include "tst_collectioninfo.moc"
