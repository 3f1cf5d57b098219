/*
 * Drives a PassCollection over temporary folders and compares what it holds, reports and leaves on
 * disk with what is expected. A test typically writes packages with the fixtures, brings up a
 * collection, acts on it by an import, a removal or a change to the files behind its back, and
 * then checks descriptions, signal counts and folder contents. Listing is asynchronous, so results
 * count only after the event loop has turned until isLoading() is false. A signal spy has to exist
 * before the action whose signals it counts. Each test makes its own temporary folders, so nothing
 * on disk carries over from one test or data row to the next.
 */
#include "collectionfixtures.h"
#include "packagefiles.h"
#include "signing.h"

#include <zentrin/passcollection.h>
#include <zentrin/passloader.h>

#include <QJsonDocument>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

#include <sys/stat.h>

using namespace Zentrin;
using namespace CollectionFixtures;

namespace {

// Sorted, so that a comparison does not depend on the order in which the collection holds its
// passes. Expected lists have to be written in sorted order too: "Fourth" stands before "Second".
// Equal descriptions are kept, which lets a test count them.
QStringList descriptions(const PassCollection &collection)
{
    QStringList result;
    // The const local keeps the range loop from detaching the list.
    const QList<Pass *> passes = collection.passes();
    for (const Pass *pass : passes)
        result.append(pass->description());
    result.sort();
    return result;
}

// Keeps the order of the paths, so a comparison checks the order in which the collection reports
// its files as well as their names.
QStringList fileNames(const QStringList &paths)
{
    QStringList names;
    for (const QString &path : paths)
        names.append(QFileInfo(path).fileName());
    return names;
}

// Why the pass loader refuses the bytes, in its words.
QString loaderReason(const QByteArray &bytes)
{
    // Asking the loader for the expected text keeps the tests free of its exact wording: they
    // check that the collection passes the reason on. The unique_ptr frees the pass should the
    // bytes load after all.
    PassLoader loader;
    const std::unique_ptr<Pass> pass(loader.fromData(bytes));
    return loader.errorString();
}

// A collection over `folder` that has listed it.
std::unique_ptr<PassCollection> listed(const QString &folder)
{
    auto collection = std::make_unique<PassCollection>();
    collection->setFolder(folder);
    // Returns null if listing takes more than 20 seconds, so callers check the pointer with
    // QVERIFY before using it; that macro returns from the function it stands in and would end
    // only this helper. Spies set on the returned collection miss the signals of the first
    // listing. Tests that need those set the folder themselves.
    if (!QTest::qWaitFor([&] { return !collection->isLoading(); }, 20000))
        return nullptr;
    return collection;
}

} // namespace

// Qt Test runs each private slot as a test, apart from those ending in "_data", which supply the
// rows for the slot of the same name without the ending.
class tst_Collection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listsFolder();
    void firstPassesComeBeforeTheRest();
    void anotherFolderWhileListing();
    void destroyedWhileListing();
    void duplicates_data();
    void duplicates();
    void followsFolder_data();
    void followsFolder();
    void ownWritesAreNoChanges();
    void imports();
    void importReplacesSameIdentity();
    void failedImportChangesNothing_data();
    void failedImportChangesNothing();
    void replacementMustVerifyWithAnchors();
    void identitiesDoNotCollide();
    void importOpensOnlyRegularFiles();
    void removes();
    void bundlesStayWhole();
    void removingACopyListsTheOther();
    void holdsNoFileOpen();
};

// Passes, a duplicate, a bundle, broken files and files that are not the
// collection's: what loads is held, the rest is reported, and nothing is moved.
void tst_Collection::listsFolder()
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    // Kept, not built again for the comparison: a package made a second later holds
    // other member times.
    const QByteArray firstPackage = pass(u"1"_qs, u"First"_qs);
    QVERIFY(writeFile(folder + u"/a.pkpass", firstPackage));
    QVERIFY(writeFile(folder + u"/b.pkpass", pass(u"2"_qs, u"Second"_qs)));
    QVERIFY(writeFile(folder + u"/c.pkpass", pass(u"1"_qs, u"First, another copy"_qs)));
    QVERIFY(writeFile(folder + u"/d.pkpasses", bundle({ pass(u"3"_qs, u"Third"_qs), pass(u"4"_qs, u"Fourth"_qs) })));
    QVERIFY(writeFile(folder + u"/e.pkpass", QByteArray("not a zip archive")));
    QVERIFY(writeFile(folder + u"/f.pkpass", PackageBuilder().addFile(u"icon.png"_qs, "x").build()));
    QVERIFY(writeFile(folder + u"/notes.txt", pass(u"5"_qs, u"Not in a pass file"_qs)));
    QVERIFY(writeFile(folder + u"/.g.pkpass", pass(u"6"_qs, u"Hidden"_qs)));
    // Taken before the collection exists, so the comparison at the end shows that listing neither
    // wrote, renamed nor deleted anything, the hidden file and the text file included.
    const auto before = contents(folder);

    // Not made with listed(): the spy has to be connected before setFolder() to see the failures
    // of the first listing.
    auto collection = std::make_unique<PassCollection>();
    QSignalSpy failed(collection.get(), &PassCollection::fileFailed);
    collection->setFolder(folder);
    QTRY_VERIFY(!collection->isLoading());

    // The files a and c both hold serial number 1. The first by name wins, so "First" is in the
    // list and "First, another copy" is not.
    QCOMPARE(descriptions(*collection), QStringList({ u"First"_qs, u"Fourth"_qs, u"Second"_qs, u"Third"_qs }));
    QCOMPARE(collection->count(), 4);
    QCOMPARE(fileNames(collection->failedFiles()), QStringList({ u"e.pkpass"_qs, u"f.pkpass"_qs }));
    QCOMPARE(failed.count(), 2);
    QCOMPARE(fileNames(collection->duplicateFiles()), QStringList { u"c.pkpass"_qs });
    QCOMPARE(collection->duplicateHolders(folder + u"/c.pkpass"), QStringList { folder + u"/a.pkpass" });
    QCOMPARE(collection->failureReason(folder + u"/e.pkpass"), loaderReason("not a zip archive"));
    QCOMPARE(collection->failureReason(folder + u"/f.pkpass"),
             loaderReason(PackageBuilder().addFile(u"icon.png"_qs, "x").build()));
    // Of the eight files written, a to f count, whether they loaded, failed or were duplicates.
    // The text file is left out although its bytes are a good package, and so is the hidden file
    // despite its suffix.
    QCOMPARE(collection->filesLoaded(), 6);
    QCOMPARE(collection->filesToLoad(), 6);
    const Pass *first = collection->find(u"pass.example.test"_qs, u"1"_qs);
    QVERIFY(first);
    QCOMPARE(collection->fileName(first), folder + u"/a.pkpass");
    QCOMPARE(collection->packageData(first), firstPackage);
    QCOMPARE(contents(folder), before);
}

void tst_Collection::firstPassesComeBeforeTheRest()
{
    QTemporaryDir dir;
    constexpr int total = 200;
    // Numbers are padded to three digits, such as "007.pkpass", so that order by name is also
    // order by number.
    for (int i = 0; i < total; ++i)
        QVERIFY(writeFile(dir.filePath(u"%1.pkpass"_qs.arg(i, 3, 10, QLatin1Char('0'))),
                          pass(QString::number(i), u"Pass %1"_qs.arg(i))));
    PassCollection collection;
    QList<int> batchSizes;
    QList<bool> loadingAtBatch;
    // The loading state is recorded inside the slot because it is true only while batches are
    // still to come; after the wait below it would be false for every batch.
    connect(&collection, &PassCollection::passesAdded, this, [&](const QList<Pass *> &passes) {
        batchSizes.append(int(passes.size()));
        loadingAtBatch.append(collection.isLoading());
    });
    collection.setFolder(dir.path());
    QTRY_VERIFY_WITH_TIMEOUT(!collection.isLoading(), 20000);
    QCOMPARE(collection.count(), total);
    // The exact batch sizes are left open. What has to hold for 200 passes is that they come in
    // more than two batches, that the first has at most 50, and that it arrives before listing
    // ends, so a user sees passes early.
    QVERIFY2(batchSizes.size() > 2, qPrintable(u"%1 batches"_qs.arg(batchSizes.size())));
    QVERIFY(batchSizes.first() <= total / 4);
    QVERIFY(loadingAtBatch.first());
}

// A listing cut short by another folder leaves nothing of the first behind.
void tst_Collection::anotherFolderWhileListing()
{
    QTemporaryDir first;
    QTemporaryDir second;
    for (int i = 0; i < 100; ++i)
        QVERIFY(writeFile(first.filePath(u"%1.pkpass"_qs.arg(i)), pass(QString::number(i), u"First folder"_qs)));
    QVERIFY(writeFile(second.filePath(u"a.pkpass"_qs), pass(u"a"_qs, u"Second folder"_qs)));
    PassCollection collection;
    QSignalSpy folderChanged(&collection, &PassCollection::folderChanged);
    // The second call follows without a turn of the event loop, so the first folder's listing is
    // replaced before any of its batches can have been delivered.
    collection.setFolder(first.path());
    collection.setFolder(second.path());
    QTRY_VERIFY_WITH_TIMEOUT(!collection.isLoading(), 20000);
    // isLoading() can turn false while something of the first folder is still on its way. These
    // 100 ms of event loop let a stray batch arrive, so that the comparison below would catch it.
    QTest::qWait(100);
    QCOMPARE(descriptions(collection), QStringList { u"Second folder"_qs });
    QCOMPARE(collection.folder(), QDir(second.path()).absolutePath());
    QCOMPARE(folderChanged.count(), 2);
}

// The pool thread may still be reading when the collection goes.
void tst_Collection::destroyedWhileListing()
{
    QTemporaryDir dir;
    for (int i = 0; i < 200; ++i)
        QVERIFY(writeFile(dir.filePath(u"%1.pkpass"_qs.arg(i)), pass(QString::number(i), u"Pass"_qs)));
    QList<int> counts;
    // The three waits, in milliseconds, destroy the collection at different stages: before any
    // batch can be delivered, and twice while batches may be coming in.
    for (int wait : { 0, 1, 5 }) {
        auto collection = std::make_unique<PassCollection>();
        collection->setFolder(dir.path());
        // Without a turn of the event loop no batch can have arrived, however far the
        // pool thread got; with one, some may have.
        if (wait > 0)
            QTest::qWait(wait);
        counts.append(collection->count());
        collection.reset();
    }
    // Batches sent to a collection that is gone are dropped, with their passes.
    QTest::qWait(200);
    // Only the count of the run without a wait is certain. The other two depend on timing, so they
    // are recorded but not compared.
    QCOMPARE(counts.first(), 0);
}

void tst_Collection::duplicates_data()
{
    // Files written in order, the later ones once the collection has listed the first.
    QTest::addColumn<QList<QPair<QString, QByteArray>>>("first");
    QTest::addColumn<QList<QPair<QString, QByteArray>>>("later");
    // The file of pass 1, and each duplicate file with its holder.
    QTest::addColumn<QString>("holder");
    // Each entry reads "duplicate < holder", the form that the test builds from the collection's
    // answers.
    QTest::addColumn<QStringList>("duplicates");

    using Files = QList<QPair<QString, QByteArray>>;
    const QByteArray one = pass(u"1"_qs, u"One"_qs);
    // The bundle's copy of pass 1 has a description of its own, which tells the test whose bytes
    // are held. Pass 2 is there to show that a bundle keeps its other passes when it loses one to
    // a pass file.
    const QByteArray withOne = bundle({ pass(u"1"_qs, u"One, in a bundle"_qs), pass(u"2"_qs, u"Two"_qs) });
    QTest::addRow("two copies: the first by name")
        << Files { { u"a.pkpass"_qs, one }, { u"c.pkpass"_qs, one } } << Files {} << u"a.pkpass"_qs
        << QStringList { u"c.pkpass < a.pkpass"_qs };
    // By name the bundle would come first, as "a.pkpasses" sorts before "b.pkpass". The pass file
    // still holds the pass, so the kind of file counts before the name.
    QTest::addRow("a pass file beats the bundle before it")
        << Files { { u"a.pkpasses"_qs, withOne }, { u"b.pkpass"_qs, one } } << Files {} << u"b.pkpass"_qs
        << QStringList { u"a.pkpasses < b.pkpass"_qs };
    QTest::addRow("a pass file beats the bundle after it")
        << Files { { u"a.pkpass"_qs, one }, { u"z.pkpasses"_qs, withOne } } << Files {} << u"a.pkpass"_qs
        << QStringList { u"z.pkpasses < a.pkpass"_qs };
    // Here the bundle already holds pass 1 when the pass file appears, so the holder has to change
    // while the collection runs.
    QTest::addRow("a pass file added later takes over from a bundle")
        << Files { { u"a.pkpasses"_qs, withOne } } << Files { { u"b.pkpass"_qs, one } } << u"b.pkpass"_qs
        << QStringList { u"a.pkpasses < b.pkpass"_qs };
    QTest::addRow("a copy added later is the duplicate")
        << Files { { u"b.pkpass"_qs, one } } << Files { { u"c.pkpass"_qs, one } } << u"b.pkpass"_qs
        << QStringList { u"c.pkpass < b.pkpass"_qs };
}

// A pass met twice is held once, and the other file is a duplicate, not a failure.
void tst_Collection::duplicates()
{
    using Files = QList<QPair<QString, QByteArray>>;
    QFETCH(Files, first);
    QFETCH(Files, later);
    QFETCH(QString, holder);
    QFETCH(QStringList, duplicates);

    QTemporaryDir dir;
    const QString folder = dir.path();
    for (const auto &[name, bytes] : first)
        QVERIFY(writeFile(folder + u'/' + name, bytes));
    PassCollection collection;
    QSignalSpy found(&collection, &PassCollection::duplicateFound);
    QSignalSpy changed(&collection, &PassCollection::duplicatesChanged);
    collection.setFolder(folder);
    // The later files have to wait for this. Written earlier, they could become part of the first
    // listing, and the rows about files added later would test nothing new.
    QTRY_VERIFY(!collection.isLoading());
    for (const auto &[name, bytes] : later)
        QVERIFY(writeFile(folder + u'/' + name, bytes));
    // Reads the collection afresh on each call, because QTRY_COMPARE below evaluates it again and
    // again until the folder watch has brought in the later files.
    const auto described = [&] {
        QStringList result;
        for (const QString &file : collection.duplicateFiles()) {
            for (const QString &holderFile : collection.duplicateHolders(file))
                result.append(QFileInfo(file).fileName() + u" < " + QFileInfo(holderFile).fileName());
        }
        return result;
    };
    QTRY_COMPARE(described(), duplicates);
    const Pass *held = collection.find(u"pass.example.test"_qs, u"1"_qs);
    QVERIFY(held);
    QCOMPARE(QFileInfo(collection.fileName(held)).fileName(), holder);
    // Holds in the rows with a bundle only if the pass comes from the pass file, since the
    // bundle's copy is described as "One, in a bundle".
    QCOMPARE(held->description(), u"One"_qs);
    QCOMPARE(collection.failedFiles(), QStringList());
    QCOMPARE(found.count(), duplicates.size());
    // Section 0 is the text before the first space: "c.pkpass < a.pkpass" gives "c.pkpass".
    QCOMPARE(found.constLast().at(0).toString(), folder + u'/' + duplicates.constLast().section(u' ', 0, 0));
    QVERIFY(changed.count() >= 1);
    // A bundle's other pass stays.
    const Files all = first + later;
    // Only rows with a bundle have a pass 2 to look for.
    if (std::any_of(all.cbegin(), all.cend(), [](const auto &file) { return file.first.endsWith(u".pkpasses"); }))
        QVERIFY(collection.find(u"pass.example.test"_qs, u"2"_qs));

    // Once the holder goes, the duplicate holds the pass.
    QVERIFY(QFile::remove(folder + u'/' + holder));
    // find() may return null between the loss of the holder and the next scan. The && then stops
    // before fileName() is called with it, and the macro tries again.
    QTRY_VERIFY(collection.find(u"pass.example.test"_qs, u"1"_qs)
                && QFileInfo(collection.fileName(collection.find(u"pass.example.test"_qs, u"1"_qs))).fileName()
                    == duplicates.constFirst().section(u' ', 0, 0));
    // The former duplicate now holds the pass itself, so it has to leave the list of duplicates.
    QTRY_COMPARE(collection.duplicateFiles(), QStringList());
}

void tst_Collection::followsFolder_data()
{
    // A keyword that the test turns into one change to the folder; the second column is the sorted
    // list of descriptions to be held afterwards.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("expected");

    const QStringList unchanged { u"First"_qs, u"Second"_qs };
    QTest::addRow("file added") << u"add"_qs << QStringList { u"First"_qs, u"Second"_qs, u"Third"_qs };
    QTest::addRow("file changed in place") << u"overwrite"_qs << QStringList { u"First, changed"_qs, u"Second"_qs };
    QTest::addRow("file replaced by a rename")
        << u"rename"_qs << QStringList { u"First, renamed over"_qs, u"Second"_qs };
    QTest::addRow("file removed") << u"remove"_qs << QStringList { u"Second"_qs };
    QTest::addRow("bundle added") << u"bundle"_qs
                                  << QStringList { u"First"_qs, u"Fourth"_qs, u"Second"_qs, u"Third"_qs };
    QTest::addRow("half-written temporary files") << u"temporary"_qs << unchanged;
}

// Others change the folder while the collection runs.
void tst_Collection::followsFolder()
{
    QFETCH(QString, change);
    QFETCH(QStringList, expected);

    QTemporaryDir dir;
    const QString folder = dir.path();
    QVERIFY(writeFile(folder + u"/a.pkpass", pass(u"1"_qs, u"First"_qs)));
    QVERIFY(writeFile(folder + u"/b.pkpass", pass(u"2"_qs, u"Second"_qs)));
    const auto collection = listed(folder);
    QVERIFY(collection);
    // Set after the first listing, so it counts only failures caused by the change below.
    QSignalSpy failed(collection.get(), &PassCollection::fileFailed);

    if (change == u"add") {
        QVERIFY(writeFile(folder + u"/c.pkpass", pass(u"3"_qs, u"Third"_qs)));
    } else if (change == u"overwrite") {
        QVERIFY(writeFile(folder + u"/a.pkpass", pass(u"1"_qs, u"First, changed"_qs)));
    } else if (change == u"rename") {
        // The name has no pass suffix, so the file is not one of the collection's until it is
        // renamed. The old file is removed first because QFile::rename() does not overwrite an
        // existing target.
        QVERIFY(writeFile(folder + u"/incoming", pass(u"1"_qs, u"First, renamed over"_qs)));
        QVERIFY(QFile::remove(folder + u"/a.pkpass"));
        QVERIFY(QFile::rename(folder + u"/incoming", folder + u"/a.pkpass"));
    } else if (change == u"remove") {
        QVERIFY(QFile::remove(folder + u"/a.pkpass"));
    } else if (change == u"bundle") {
        QVERIFY(
            writeFile(folder + u"/more.pkpasses", bundle({ pass(u"3"_qs, u"Third"_qs), pass(u"4"_qs, u"Fourth"_qs) })));
    } else if (change == u"temporary") {
        // The first 40 bytes of a package are no whole archive, so a scan that took up one of
        // these three files would report a failure, which the last check of this test would see.
        const QByteArray half = pass(u"3"_qs, u"Third"_qs).left(40);
        QVERIFY(writeFile(folder + u"/c.pkpass.part", half));
        QVERIFY(writeFile(folder + u"/.c.pkpass", half));
        QVERIFY(writeFile(folder + u"/c.pkpass.tmp", half));
        // Long enough for a scan to have run, had the watcher seen a change.
        QTest::qWait(400);
    }
    // The change reaches the collection through the folder watch at some later time, hence the
    // repeated comparison. In the row with temporary files the expected list is true from the
    // start, so only the wait above gives that row its meaning.
    QTRY_COMPARE(descriptions(*collection), expected);
    QVERIFY(!collection->isLoading());
    QCOMPARE(failed.count(), 0);
}

void tst_Collection::ownWritesAreNoChanges()
{
    QTemporaryDir dir;
    const auto collection = listed(dir.path());
    QVERIFY(collection);
    QSignalSpy added(collection.get(), &PassCollection::passesAdded);
    QSignalSpy removed(collection.get(), &PassCollection::passRemoved);

    QString error;
    QVERIFY2(collection->importData(pass(u"1"_qs, u"First"_qs), &error), qPrintable(error));
    // The same serial number as before, so this import replaces the first pass.
    QVERIFY2(collection->importData(pass(u"1"_qs, u"First, again"_qs), &error), qPrintable(error));
    // The watcher reports the writes; the check that follows finds nothing new.
    QTest::qWait(400);
    // Two imports announce two additions, and the replacement one removal. A scan that took the
    // collection's own files for changes from outside would load them again and raise these
    // counts.
    QCOMPARE(added.count(), 2);
    QCOMPARE(removed.count(), 1);
    QCOMPARE(descriptions(*collection), QStringList { u"First, again"_qs });
    QCOMPARE(collection->failedFiles(), QStringList());
}

void tst_Collection::imports()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"wallet"_qs); // made by the first import
    const auto collection = listed(folder);
    QVERIFY(collection);
    QSignalSpy added(collection.get(), &PassCollection::passesAdded);

    // Texts of the pass that would make a path: none reaches the file name.
    const QJsonObject extra { { u"organizationName"_qs, u"../../escape"_qs } };
    QString error;
    // The serial number, description and organization name all hold path parts. The description
    // has to come back unchanged below, while the file names must show nothing of any of them.
    QVERIFY2(collection->importData(pass(u"../x"_qs, u"/etc/passwd"_qs, extra), &error), qPrintable(error));
    QVERIFY2(collection->importData(bundle({ pass(u"2"_qs, u"Second"_qs), pass(u"3"_qs, u"Third"_qs) }), &error),
             qPrintable(error));
    // One signal for each import, not for each pass: the first carries one pass, the second both
    // passes of the bundle.
    QCOMPARE(added.count(), 2);
    QCOMPARE(added.at(1).at(0).value<QList<Pass *>>().size(), 2);
    QCOMPARE(descriptions(*collection), QStringList({ u"/etc/passwd"_qs, u"Second"_qs, u"Third"_qs }));

    const QStringList files = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    // Three files for two imports: an imported bundle is stored as one file for each of its
    // passes, not as a bundle.
    QCOMPARE(files.size(), 3);
    // Exactly 32 lower-case hexadecimal digits before the suffix leave no room for a slash, a dot
    // or any other text from the pass.
    for (const QString &name : files)
        QVERIFY2(QRegularExpression(u"^[0-9a-f]{32}\\.pkpass$"_qs).match(name).hasMatch(), qPrintable(name));
    const QList<Pass *> passes = collection->passes();
    for (const Pass *held : passes) {
        QCOMPARE(QFileInfo(collection->fileName(held)).absolutePath(), QDir(folder).absolutePath());
        QFile file(collection->fileName(held));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // What the collection hands out as package data has to be the very bytes on disk.
        QCOMPARE(file.readAll(), collection->packageData(held));
    }

    // The same for a file URL, as dropped on a window.
    const QString dropped = dir.filePath(u"dropped.pkpass"_qs);
    QVERIFY(writeFile(dropped, pass(u"4"_qs, u"Dropped"_qs)));
    // importUrl() returns the error text instead of a bool, so an empty string means success.
    QCOMPARE(collection->importUrl(QUrl::fromLocalFile(dropped)), QString());
    QVERIFY(collection->find(u"pass.example.test"_qs, u"4"_qs));
    QVERIFY(collection->importUrl(QUrl(u"https://example.com/ticket.pkpass"_qs)).startsWith(u"not a local file"_qs));
    QVERIFY(!collection->importUrl(QUrl::fromLocalFile(dir.filePath(u"missing.pkpass"_qs))).isEmpty());

    // A second collection over the folder finds what the first imported.
    const auto again = listed(folder);
    QVERIFY(again);
    QCOMPARE(descriptions(*again), descriptions(*collection));
}

void tst_Collection::importReplacesSameIdentity()
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    // A pass in a file the collection did not name, then its replacement imported.
    QVERIFY(writeFile(folder + u"/ticket.pkpass", pass(u"1"_qs, u"Old"_qs)));
    const auto collection = listed(folder);
    QVERIFY(collection);
    // Kept to compare addresses with the signal's argument. Nothing reads through it after the
    // import, since the collection gives up the pass it replaces.
    Pass *old = collection->find(u"pass.example.test"_qs, u"1"_qs);
    QVERIFY(old);
    QSignalSpy removed(collection.get(), &PassCollection::passRemoved);

    QString error;
    QVERIFY2(collection->importData(pass(u"1"_qs, u"New"_qs), &error), qPrintable(error));
    QCOMPARE(removed.count(), 1);
    QCOMPARE(removed.at(0).at(0).value<Pass *>(), old);
    QCOMPARE(descriptions(*collection), QStringList { u"New"_qs });
    // One file per identity: the old one is gone with its pass.
    const QStringList files = QDir(folder).entryList(QDir::Files);
    QCOMPARE(files.size(), 1);
    // The replacement does not take over the name "ticket.pkpass"; it goes to a file that the
    // collection names itself.
    QVERIFY(files.first() != u"ticket.pkpass");
    QCOMPARE(QFileInfo(collection->fileName(collection->passes().first())).fileName(), files.first());
}

void tst_Collection::failedImportChangesNothing_data()
{
    QTest::addColumn<QByteArray>("package");
    QTest::addColumn<bool>("blockSecondFile");
    // A part of the error text, looked for with contains(), so the message may say more around it.
    QTest::addColumn<QString>("reason");

    const QByteArray replacement = pass(u"1"_qs, u"First, replaced"_qs);
    const QByteArray newPass = pass(u"9"_qs, u"Ninth"_qs);
    const QByteArray notAPass("PK\x03\x04 and nothing else");
    const QByteArray noPassJson = PackageBuilder().addFile(u"logo.png"_qs, "x").build();
    QTest::addRow("not a pass") << notAPass << false << loaderReason(notAPass);
    QTest::addRow("archive without pass.json") << noPassJson << false << loaderReason(noPassJson);
    // The extra member overwrites the builder's team identifier. Type and serial number stay those
    // of the held pass 1, so this import would replace it if the team matched.
    QTest::addRow("held identity from another team")
        << pass(u"1"_qs, u"First, forged"_qs, { { u"teamIdentifier"_qs, u"TEAM999999"_qs } }) << false
        << u"the pass it replaces is of another team identifier"_qs;
    // The fixture names entries from 1, so the garbage is "2.pkpass". The first entry is a good
    // pass and still must not be stored: a bundle is imported whole or not at all.
    QTest::addRow("bundle with an entry that is no pass")
        << bundle({ newPass, QByteArray("garbage") }) << false
        << u"entry 2.pkpass of the bundle: "_qs + loaderReason("garbage");
    // The first entry replaces a held pass, the second cannot be written: the first
    // file gets its old bytes back.
    QTest::addRow("bundle whose second file cannot be written")
        << bundle({ replacement, newPass }) << true << u"cannot write"_qs;
}

// A write that fails (here: a folder stands where the file would go), or bytes that
// are not a pass, leave folder and collection as they were.
void tst_Collection::failedImportChangesNothing()
{
    QFETCH(QByteArray, package);
    QFETCH(bool, blockSecondFile);
    QFETCH(QString, reason);

    QTemporaryDir dir;
    const QString folder = dir.path();
    const auto collection = listed(folder);
    QVERIFY(collection);
    QString error;
    QVERIFY(collection->importData(pass(u"1"_qs, u"First"_qs), &error));
    QVERIFY(collection->importData(pass(u"2"_qs, u"Second"_qs), &error));
    if (blockSecondFile) {
        // Where the ninth pass's file goes, learnt from an import undone.
        QVERIFY(collection->importData(pass(u"9"_qs, u"Ninth"_qs), &error));
        // This relies on a pass of the same identity getting the same file name on each import.
        // The folder made at that name then stands in the way of the ninth pass in the bundle.
        Pass *ninth = collection->find(u"pass.example.test"_qs, u"9"_qs);
        const QString target = collection->fileName(ninth);
        QVERIFY(collection->remove(ninth, &error));
        QVERIFY(QDir().mkdir(target));
    }
    // The imports and the folder made above can set off a scan through the folder watch. It has to
    // be over before the state is recorded, or its effects would be blamed on the failed import.
    QTRY_VERIFY(!collection->isLoading());
    const auto before = contents(folder);
    const QList<Pass *> passesBefore = collection->passes();
    QSignalSpy added(collection.get(), &PassCollection::passesAdded);
    QSignalSpy removed(collection.get(), &PassCollection::passRemoved);

    // Text left over from the setup must not be able to match the expected reason.
    error.clear();
    QVERIFY(!collection->importData(package, &error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    QCOMPARE(contents(folder), before);
    // Compares pointers, so the same Pass objects have to be held in the same order. Passes loaded
    // again with equal content would not do.
    QVERIFY(collection->passes() == passesBefore);
    QCOMPARE(added.count(), 0);
    QCOMPARE(removed.count(), 0);
    // Nor does the folder watch find anything to change afterwards.
    QTest::qWait(300);
    QTRY_VERIFY(!collection->isLoading());
    QVERIFY(collection->passes() == passesBefore);
    QCOMPARE(removed.count(), 0);
}

void tst_Collection::replacementMustVerifyWithAnchors()
{
    using Signing::Credential;
    const QString passType = u"pass.example.test"_qs;
    const QString team = u"TEAM000001"_qs;
    // A two-step chain: the root is its own authority and the only anchor given to the collection,
    // and the signer, issued by it, carries the pass type and team of the passes it signs.
    const Credential root
        = Credential::create({ u"Collection Test Root"_qs, {}, {} }, Credential::Authority, Credential::currentYear());
    const Credential signer = Credential::create({ u"Pass Type ID: "_qs + passType, passType, team },
                                                 Credential::Signer, Credential::currentYear(), &root);
    // The order matters: the manifest is made from the finished files and the signature from the
    // finished manifest, so a later change to "pass.json" would no longer match. The serial number
    // is left as the builder sets it.
    const auto signedPass = [&](const QString &description) {
        QJsonObject json = PackageBuilder::passObject("generic");
        json.insert(u"description"_qs, description);
        const PackageFiles files { { u"pass.json"_qs, QJsonDocument(json).toJson(QJsonDocument::Compact) } };
        const QByteArray manifest = Signing::manifestFor(files);
        return assemble(files, manifest, Signing::signDetached(manifest, signer, {}, QDateTime::currentDateTimeUtc()));
    };

    QTemporaryDir dir;
    const auto collection = listed(dir.path());
    QVERIFY(collection);
    // The return value is the number of anchors added, here the one root.
    QCOMPARE(collection->addTrustAnchors(root.certificatePem()), 1);
    QString error;
    // A new pass needs no signature; replacing it does.
    QVERIFY2(collection->importData(pass(u"0001"_qs, u"Unsigned"_qs), &error), qPrintable(error));
    const auto before = contents(dir.path());
    QVERIFY(!collection->importData(pass(u"0001"_qs, u"Unsigned replacement"_qs), &error));
    QVERIFY2(error.startsWith(u"the replacement does not verify"_qs), qPrintable(error));
    QCOMPARE(contents(dir.path()), before);
    QVERIFY2(collection->importData(signedPass(u"Signed replacement"_qs), &error), qPrintable(error));
    // A single description shows that the signed pass replaced the unsigned one instead of joining
    // it, so both have the same identity.
    QCOMPARE(descriptions(*collection), QStringList { u"Signed replacement"_qs });
}

// Type identifiers and serial numbers may hold any character, a line feed too: two
// passes whose texts join to the same text are two passes, in a folder and on import.
void tst_Collection::identitiesDoNotCollide()
{
    const auto passOf = [](const QString &passType, const QString &serial, const QString &description) {
        QJsonObject json = PackageBuilder::passObject("generic");
        json.insert(u"passTypeIdentifier"_qs, passType);
        json.insert(u"serialNumber"_qs, serial);
        json.insert(u"description"_qs, description);
        return PackageBuilder::package(json);
    };
    // Joined with a line feed, "pass.a" and "X\nY" give "pass.a\nX\nY", and so do "pass.a\nX" and
    // "Y" of the next line. A key made by such a join would take the two for one pass.
    const QByteArray first = passOf(u"pass.a"_qs, u"X\nY"_qs, u"First"_qs);
    const QByteArray second = passOf(u"pass.a\nX"_qs, u"Y"_qs, u"Second"_qs);

    QTemporaryDir listedDir;
    QVERIFY(writeFile(listedDir.filePath(u"a.pkpass"_qs), first));
    QVERIFY(writeFile(listedDir.filePath(u"b.pkpass"_qs), second));
    const auto listing = listed(listedDir.path());
    QVERIFY(listing);
    QCOMPARE(descriptions(*listing), QStringList({ u"First"_qs, u"Second"_qs }));
    QVERIFY(listing->failedFiles().isEmpty());
    QCOMPARE(listing->find(u"pass.a"_qs, u"X\nY"_qs)->description(), u"First"_qs);
    QCOMPARE(listing->find(u"pass.a\nX"_qs, u"Y"_qs)->description(), u"Second"_qs);

    QTemporaryDir importDir;
    const auto importing = listed(importDir.path());
    QVERIFY(importing);
    QSignalSpy removed(importing.get(), &PassCollection::passRemoved);
    QString error;
    QVERIFY2(importing->importData(first, &error), qPrintable(error));
    QVERIFY2(importing->importData(second, &error), qPrintable(error));
    // Had the second been taken for a copy of the first, its import would have replaced it, with a
    // removal and one file instead of two.
    QCOMPARE(removed.count(), 0);
    QCOMPARE(descriptions(*importing), QStringList({ u"First"_qs, u"Second"_qs }));
    QCOMPARE(QDir(importDir.path()).entryList(QDir::Files).size(), 2);
}

// A FIFO that nothing writes to, given to import, fails at once instead of waiting.
void tst_Collection::importOpensOnlyRegularFiles()
{
    QTemporaryDir dir;
    const auto collection = listed(dir.filePath(u"wallet"_qs));
    QVERIFY(collection);
    const QString fifo = dir.filePath(u"pipe.pkpass"_qs);
    // Opening a FIFO to read normally waits until some process opens it to write. None does here,
    // so an import that simply opened it would hang the test.
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    const QString link = dir.filePath(u"pipe-link.pkpass"_qs);
    QVERIFY(QFile::link(fifo, link));
    // The link shows that the file it leads to decides, not the link itself. "/dev/zero" opens
    // without waiting but never ends, so reading it to the end would not finish.
    for (const QString &fileName : { fifo, link, u"/dev/zero"_qs }) {
        QString error;
        QVERIFY(!collection->importFile(fileName, &error));
        QCOMPARE(error, u"cannot read %1: not a regular file"_qs.arg(fileName));
        QCOMPARE(collection->importUrl(QUrl::fromLocalFile(fileName)), error);
    }
    QCOMPARE(collection->count(), 0);
}

void tst_Collection::removes()
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    QVERIFY(writeFile(folder + u"/a.pkpass", pass(u"1"_qs, u"First"_qs)));
    QVERIFY(writeFile(folder + u"/b.pkpasses", bundle({ pass(u"2"_qs, u"Second"_qs), pass(u"3"_qs, u"Third"_qs) })));
    const auto collection = listed(folder);
    QVERIFY(collection);
    QSignalSpy removed(collection.get(), &PassCollection::passRemoved);

    QString error;
    Pass *first = collection->find(u"pass.example.test"_qs, u"1"_qs);
    QVERIFY(collection->remove(first, &error));
    QCOMPARE(removed.count(), 1);
    QVERIFY(!QFile::exists(folder + u"/a.pkpass"));
    // Deleted once control returns to the event loop.
    QPointer<Pass> gone(first);
    // The pointer above can still be made after remove() has returned because the object lives on
    // until then. Code that gets passRemoved may therefore still use the pass in its slot, but
    // must not keep it.
    QTRY_VERIFY(gone.isNull());

    // Removing one pass of a bundle would take the others with it.
    Pass *second = collection->find(u"pass.example.test"_qs, u"2"_qs);
    QVERIFY(!collection->remove(second, &error));
    QCOMPARE(error, u"the pass is one of the bundle b.pkpasses; remove the bundle's file"_qs);
    QVERIFY(QFile::exists(folder + u"/b.pkpasses"));
    // A null pass is refused with false, not taken as a success.
    QVERIFY(!collection->remove(nullptr, &error));
    QCOMPARE(descriptions(*collection), QStringList({ u"Second"_qs, u"Third"_qs }));
    // Gives the folder watch time to notice the deleted file. The scan must not announce the same
    // removal a second time.
    QTest::qWait(300);
    QCOMPARE(removed.count(), 1);
}

// A bundle's passes live and go together, whatever its name's case and however many
// passes it holds; an import never takes one of them out of it.
void tst_Collection::bundlesStayWhole()
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    QVERIFY(writeFile(folder + u"/A.PKPASS", pass(u"1"_qs, u"First"_qs)));
    QVERIFY(writeFile(folder + u"/b.pkpasses", bundle({ pass(u"2"_qs, u"Second"_qs), pass(u"3"_qs, u"Third"_qs) })));
    // With a single pass inside, a rule that went by the number of passes would take this for a
    // pass file. The refused removal of pass 4 below shows that it counts as a bundle.
    QVERIFY(writeFile(folder + u"/ONE.PKPASSES", bundle({ pass(u"4"_qs, u"Fourth, alone in a bundle"_qs) })));
    const auto collection = listed(folder);
    QVERIFY(collection);
    QCOMPARE(descriptions(*collection),
             QStringList({ u"First"_qs, u"Fourth, alone in a bundle"_qs, u"Second"_qs, u"Third"_qs }));
    QVERIFY(collection->failedFiles().isEmpty());
    const auto before = contents(folder);

    QString error;
    QVERIFY(!collection->importData(pass(u"2"_qs, u"Second, imported"_qs), &error));
    QCOMPARE(error, u"the pass it replaces is one of the bundle b.pkpasses"_qs);
    QVERIFY(!collection->remove(collection->find(u"pass.example.test"_qs, u"4"_qs), &error));
    QCOMPARE(error, u"the pass is one of the bundle ONE.PKPASSES; remove the bundle's file"_qs);
    QCOMPARE(contents(folder), before);
    QCOMPARE(descriptions(*collection),
             QStringList({ u"First"_qs, u"Fourth, alone in a bundle"_qs, u"Second"_qs, u"Third"_qs }));

    // A bundle that holds one pass twice adds it once, and announces it once.
    QSignalSpy added(collection.get(), &PassCollection::passesAdded);
    QVERIFY2(collection->importData(bundle({ pass(u"5"_qs, u"Fifth"_qs), pass(u"5"_qs, u"Fifth"_qs) }), &error),
             qPrintable(error));
    QCOMPARE(descriptions(*collection).count(u"Fifth"_qs), 1);
    QCOMPARE(added.count(), 1);
    QCOMPARE(added.at(0).at(0).value<QList<Pass *>>(),
             QList<Pass *> { collection->find(u"pass.example.test"_qs, u"5"_qs) });
    // The three files from the start and one new file for the fifth pass, although the bundle held
    // it twice.
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 4);
}

// Of two files that hold one pass, one is listed; once it is removed, the other is.
void tst_Collection::removingACopyListsTheOther()
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    QVERIFY(writeFile(folder + u"/a.pkpass", pass(u"1"_qs, u"First"_qs)));
    QVERIFY(writeFile(folder + u"/c.pkpass", pass(u"1"_qs, u"First, another copy"_qs)));
    const auto collection = listed(folder);
    QVERIFY(collection);
    QCOMPARE(descriptions(*collection), QStringList { u"First"_qs });

    QString error;
    // Only "a.pkpass" is deleted. The other copy was known as a duplicate and has to be taken up
    // afterwards, which may need a turn of the event loop, hence the repeated comparison below.
    QVERIFY2(collection->remove(collection->find(u"pass.example.test"_qs, u"1"_qs), &error), qPrintable(error));
    QTRY_COMPARE(descriptions(*collection), QStringList { u"First, another copy"_qs });
    QCOMPARE(collection->fileName(collection->find(u"pass.example.test"_qs, u"1"_qs)), folder + u"/c.pkpass");
    QVERIFY(collection->failedFiles().isEmpty());
}

// Passes are loaded from bytes: a folder of more passes than a process may open files
// is no trouble.
void tst_Collection::holdsNoFileOpen()
{
    QTemporaryDir dir;
    for (int i = 0; i < 20; ++i)
        QVERIFY(writeFile(dir.filePath(u"%1.pkpass"_qs.arg(i)), pass(QString::number(i), u"Pass"_qs)));
    // Counts the entries of this process's descriptor folder on Linux. Reading the folder takes a
    // descriptor itself, but does so in both counts and cancels out. QDir::System includes links
    // that lead to no ordinary file, such as those of pipes and sockets.
    const auto openFiles = [] { return QDir(u"/proc/self/fd"_qs).entryList(QDir::AllEntries | QDir::System).size(); };
    // Counted before the collection exists, so that its watch and whatever else it opens are part
    // of the difference. One descriptor kept for each pass would add 20, well over the limit of 5
    // below.
    const qsizetype before = openFiles();
    const auto collection = listed(dir.path());
    QVERIFY(collection);
    QCOMPARE(collection->count(), 20);
    // The folder watch holds one descriptor for all it watches.
    QVERIFY2(openFiles() - before < 5, qPrintable(QString::number(openFiles() - before)));
}

// Runs the tests with a QCoreApplication: there is an event loop for timers, queued signals and
// the folder watch, but no display is needed.
QTEST_GUILESS_MAIN(tst_Collection)
#include "tst_collection.moc"
