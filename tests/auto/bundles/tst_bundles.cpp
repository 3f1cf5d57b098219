/*
 * Tests bundles, ZIP archives whose members are pass packages, on archives built in memory or
 * written to a temporary directory. A bundle is opened from bytes or from a file, then asked for
 * its entry names, for a member's bytes, or for the region where a member lies. The bytes and
 * regions are checked by comparing them with the packages put in and by loading passes from them.
 * Further tests cover input that is no archive, bundles that have been moved from, and a file that
 * changes while its bundle is open.
 */
#include <zentrin/pass.h>
#include <zentrin/passes.h>
#include <zentrin/passloader.h>

#include "packagebuilder.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <type_traits>

using namespace Zentrin;

namespace {

// The serial number is the one thing that differs between the packages, so it tells which of them
// a pass was loaded from.
QByteArray passPackage(const QString &serialNumber)
{
    QJsonObject object = PackageBuilder::passObject("eventTicket");
    object.insert(QStringLiteral("serialNumber"), serialNumber);
    return PackageBuilder::package(object);
}

// Archives carry timestamps, so each member is built once and compared with itself.
const QByteArray &packageA()
{
    static const QByteArray bytes = passPackage(QStringLiteral("A-1"));
    return bytes;
}

const QByteArray &packageB()
{
    static const QByteArray bytes = passPackage(QStringLiteral("B-2"));
    return bytes;
}

// a.pkpass, a directory, b.pkpass: the directory between the two so that the order shows.
QByteArray twoPassBundle(PackageBuilder::Compression compression = PackageBuilder::Deflated)
{
    return PackageBuilder()
        .addFile(QStringLiteral("a.pkpass"), packageA(), compression)
        .addDirectory(QStringLiteral("extras"))
        .addFile(QStringLiteral("b.pkpass"), packageB(), compression)
        .build();
}

// False also when only part was written. The file is closed as the function returns, so its
// content is complete before a test opens it by name.
bool writeFile(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// QVERIFY returns without a value and so cannot be used in a function that returns a pointer; a
// fixture that does not open ends the whole run instead.
std::unique_ptr<Passes> open(const QByteArray &bytes)
{
    std::unique_ptr<Passes> bundle(Passes::fromData(bytes));
    if (!bundle)
        qFatal("fixture bundle failed to open");
    return bundle;
}

} // namespace

static_assert(!std::is_copy_constructible_v<Passes> && !std::is_copy_assignable_v<Passes>);
// Moves that cannot throw let standard containers move bundles when they grow; as bundles cannot
// be copied, there is nothing to fall back on.
static_assert(std::is_nothrow_move_constructible_v<Passes> && std::is_nothrow_move_assignable_v<Passes>);

class tst_Bundles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void entriesAndMembers_data();
    void entriesAndMembers();
    void unreadableMember();
    void notAnArchive_data();
    void notAnArchive();
    void moveConstruction();
    void moveAssignment();
    void selfMoveAssignment();
    void entryRegions_data();
    void entryRegions();
    void bundleFileReadWhenAsked();
};

void tst_Bundles::entriesAndMembers_data()
{
    // The enum travels as an int, which Qt's meta-type system knows already, and the test casts it
    // back.
    QTest::addColumn<int>("compression");
    QTest::addRow("deflated members") << int(PackageBuilder::Deflated);
    QTest::addRow("stored members") << int(PackageBuilder::Stored);
}

void tst_Bundles::entriesAndMembers()
{
    QFETCH(int, compression);
    const std::unique_ptr<Passes> bundle = open(twoPassBundle(PackageBuilder::Compression(compression)));

    QCOMPARE(bundle->entries(),
             QStringList({ QStringLiteral("a.pkpass"), QStringLiteral("extras"), QStringLiteral("b.pkpass") }));
    QCOMPARE(bundle->passData(QStringLiteral("a.pkpass")), packageA());
    QCOMPARE(bundle->passData(QStringLiteral("b.pkpass")), packageB());

    // Names must match exactly and denote a file: a directory with or without its slash, a missing
    // name, another letter case and an empty name all give no data.
    for (const QString &name : { QStringLiteral("extras"), QStringLiteral("extras/"), QStringLiteral("c.pkpass"),
                                 QStringLiteral("A.pkpass"), QString() })
        QVERIFY2(bundle->passData(name).isEmpty(), qPrintable(name));

    // The bytes must also load as a pass, and as the right one of the two.
    const std::unique_ptr<Pass> pass(Pass::fromData(bundle->passData(QStringLiteral("b.pkpass"))));
    QVERIFY(pass);
    QCOMPARE(pass->type(), Pass::EventTicket);
    QCOMPARE(pass->serialNumber(), QStringLiteral("B-2"));
}

// A damaged member is still listed, gives empty data when asked for, and does not keep the member
// after it from being read.
void tst_Bundles::unreadableMember()
{
    const std::unique_ptr<Passes> bundle = open(PackageBuilder()
                                                    .addUnreadableFile(QStringLiteral("broken.pkpass"), packageA())
                                                    .addFile(QStringLiteral("good.pkpass"), packageB())
                                                    .build());
    QCOMPARE(bundle->entries(), QStringList({ QStringLiteral("broken.pkpass"), QStringLiteral("good.pkpass") }));
    QVERIFY(bundle->passData(QStringLiteral("broken.pkpass")).isEmpty());
    QCOMPARE(bundle->passData(QStringLiteral("good.pkpass")), packageB());
}

void tst_Bundles::notAnArchive_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray bundle = twoPassBundle();
    QTest::addRow("empty") << QByteArray();
    QTest::addRow("text") << QByteArray("a.pkpass\nb.pkpass\n");
    // A ZIP archive has its directory at the end, so the first half has lost it although its
    // beginning is intact.
    QTest::addRow("first half of a bundle") << bundle.left(bundle.size() / 2);
    QTest::addRow("local header signature only") << QByteArray("PK\x03\x04", 4);
}

// The same bytes must be refused from memory and from a file, with null as the result in both
// cases.
void tst_Bundles::notAnArchive()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(!Passes::fromData(bytes));
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("bundle.pkpasses"));
    QVERIFY(writeFile(fileName, bytes));
    QVERIFY(!Passes::fromFile(fileName));
}

// The new bundle takes over the contents, and the old one must then act as an empty bundle that
// can still be asked for entries and data.
void tst_Bundles::moveConstruction()
{
    std::unique_ptr<Passes> source = open(twoPassBundle());
    const Passes moved(std::move(*source));

    QCOMPARE(moved.entries().size(), 3);
    QCOMPARE(moved.passData(QStringLiteral("a.pkpass")), packageA());
    QVERIFY(source->entries().isEmpty());
    QVERIFY(source->passData(QStringLiteral("a.pkpass")).isEmpty());
}

void tst_Bundles::moveAssignment()
{
    // The bundle shares its bytes with the caller's array, so the array tells
    // whether the bundle still holds them.
    QByteArray oldBytes = PackageBuilder().addFile(QStringLiteral("old.pkpass"), packageA()).build();
    std::unique_ptr<Passes> destination = open(oldBytes);
    std::unique_ptr<Passes> source = open(twoPassBundle());
    // Shows that the bundle does share the array at this point; without it the check after the
    // assignment could succeed without proving anything.
    QVERIFY(!oldBytes.isDetached());

    *destination = std::move(*source);
    // The caller's array is now the sole owner of its bytes, so the assignment has released what
    // the destination held before.
    QVERIFY(oldBytes.isDetached());
    QCOMPARE(destination->entries(),
             QStringList({ QStringLiteral("a.pkpass"), QStringLiteral("extras"), QStringLiteral("b.pkpass") }));
    QCOMPARE(destination->passData(QStringLiteral("b.pkpass")), packageB());
    QVERIFY(destination->passData(QStringLiteral("old.pkpass")).isEmpty());
    QVERIFY(source->entries().isEmpty());
    QVERIFY(source->passData(QStringLiteral("a.pkpass")).isEmpty());

    // A moved-from bundle can be assigned to again.
    *source = std::move(*destination);
    QCOMPARE(source->passData(QStringLiteral("a.pkpass")), packageA());
    QVERIFY(destination->entries().isEmpty());
}

// Moving a bundle onto itself must leave it whole. An assignment that released its own contents
// before taking over the other's would lose them here.
void tst_Bundles::selfMoveAssignment()
{
    const QByteArray bytes = twoPassBundle();
    std::unique_ptr<Passes> bundle = open(bytes);
    Passes &alias = *bundle;
    *bundle = std::move(alias);
    QCOMPARE(bundle->entries().size(), 3);
    QCOMPARE(bundle->passData(QStringLiteral("a.pkpass")), packageA());
    // The caller's array is still shared, so the bundle has kept its bytes and not let go of them.
    QVERIFY(!bytes.isDetached());
}

void tst_Bundles::entryRegions_data()
{
    QTest::addColumn<bool>("fromFile");
    QTest::addRow("bytes") << false;
    QTest::addRow("file") << true;
}

// A stored entry's region is where its package lies, and loads the same pass from the
// file; a compressed entry, a directory or a missing name has none.
void tst_Bundles::entryRegions()
{
    QFETCH(bool, fromFile);
    const QByteArray bytes = PackageBuilder()
                                 .addFile(QStringLiteral("a.pkpass"), packageA(), PackageBuilder::Stored)
                                 .addDirectory(QStringLiteral("extras"))
                                 .addFile(QStringLiteral("b.pkpass"), packageB(), PackageBuilder::Deflated)
                                 .build();
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("bundle.pkpasses"));
    QVERIFY(writeFile(fileName, bytes));
    const std::unique_ptr<Passes> bundle(fromFile ? Passes::fromFile(fileName) : Passes::fromData(bytes));
    QVERIFY(bundle);
    QCOMPARE(bundle->entries(),
             QStringList({ QStringLiteral("a.pkpass"), QStringLiteral("extras"), QStringLiteral("b.pkpass") }));
    QCOMPARE(bundle->passData(QStringLiteral("b.pkpass")), packageB());

    // A value that is no possible offset or size, so that whatever the call writes can be told
    // from what was there before.
    qint64 offset = -7;
    qint64 size = -7;
    QVERIFY(bundle->entryRegion(QStringLiteral("a.pkpass"), &offset, &size));
    // Offsets count from the start of the bundle, whether it was opened from bytes or from a file,
    // so they can be checked against the array in both rows.
    QCOMPARE(bytes.mid(offset, size), packageA());
    PassLoader loader;
    const std::unique_ptr<Pass> pass(loader.fromFileRegion(fileName, offset, size));
    QVERIFY(pass);
    QCOMPARE(pass->serialNumber(), QStringLiteral("A-1"));
    QCOMPARE(pass->rawData(), packageA());

    for (const QString &name :
         { QStringLiteral("b.pkpass"), QStringLiteral("extras"), QStringLiteral("c.pkpass"), QString() }) {
        // A failed call must leave both output values as they were.
        qint64 untouchedOffset = -7;
        qint64 untouchedSize = -7;
        QVERIFY2(!bundle->entryRegion(name, &untouchedOffset, &untouchedSize), qPrintable(name));
        QCOMPARE(untouchedOffset, -7);
        QCOMPARE(untouchedSize, -7);
    }
    // The region goes along with the move: the old bundle no longer finds the entry, the new one
    // does.
    Passes moved = std::move(*bundle);
    QVERIFY(!bundle->entryRegion(QStringLiteral("a.pkpass"), &offset, &size));
    QVERIFY(moved.entryRegion(QStringLiteral("a.pkpass"), &offset, &size));
}

// A bundle of a file keeps none of its bytes: members are read from the file, and
// nothing once it is another file.
void tst_Bundles::bundleFileReadWhenAsked()
{
    const QByteArray first = twoPassBundle(PackageBuilder::Stored);
    // The same names in the same order, but with the two packages swapped.
    const QByteArray second = PackageBuilder()
                                  .addFile(QStringLiteral("a.pkpass"), packageB(), PackageBuilder::Stored)
                                  .addDirectory(QStringLiteral("extras"))
                                  .addFile(QStringLiteral("b.pkpass"), packageA(), PackageBuilder::Stored)
                                  .build();
    // Stored members keep their length, so swapping them leaves the total unchanged. The size of
    // the file therefore cannot give the change away.
    QCOMPARE(second.size(), first.size());
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("bundle.pkpasses"));
    QVERIFY(writeFile(fileName, first));

    QVERIFY(!Passes::fromFile(dir.filePath(QStringLiteral("missing.pkpasses"))));
    const std::unique_ptr<Passes> bundle(Passes::fromFile(fileName));
    QVERIFY(bundle);
    // Reading works before the change, so the empty results further down come from the change
    // alone.
    QCOMPARE(bundle->passData(QStringLiteral("a.pkpass")), packageA());

    QTest::qWait(20); // another modification time
    QFile file(fileName);
    // ReadWrite does not truncate, so the new bytes go over the old ones in the same file and its
    // length stays the same throughout.
    QVERIFY(file.open(QIODevice::ReadWrite));
    QCOMPARE(file.write(second), second.size());
    file.close();
    qint64 offset = 0;
    qint64 size = 0;
    // Without noticing the change, the bundle would return package B under the name of A, as the
    // entry is still there but holds other bytes.
    QVERIFY(bundle->passData(QStringLiteral("a.pkpass")).isEmpty());
    QVERIFY(bundle->passData(QStringLiteral("b.pkpass")).isEmpty());
    QVERIFY(!bundle->entryRegion(QStringLiteral("a.pkpass"), &offset, &size));
}

// Creates a QCoreApplication but no GUI application, so these tests also run where there is no
// display.
QTEST_GUILESS_MAIN(tst_Bundles)
#include "tst_bundles.moc"
