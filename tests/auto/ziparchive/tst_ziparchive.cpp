#include "packagebuilder.h"
#include "rawzip.h"
#include "ziparchive_p.h"

#include <QBuffer>
#include <QFile>
#include <QPointer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace Zentrin;

namespace {

enum class DeviceKind { Buffer, File };

// "name" for files and "name/" for directories, depth first in listing order.
QStringList describe(const ZipDirectory *directory, const QString &prefix = {})
{
    QStringList lines;
    for (const QString &name : directory->entryNames()) {
        const ZipEntry *entry = directory->entry(name);
        if (!entry) {
            lines.append(prefix + name + QStringLiteral(" (listed, but no entry)"));
        } else if (entry->isDirectory()) {
            lines.append(prefix + name + u'/');
            lines.append(describe(entry->directory(), prefix + name + u'/'));
        } else {
            lines.append(prefix + name);
        }
    }
    return lines;
}

QByteArray memberBytes(const ZipDirectory *directory, const QString &name)
{
    const ZipEntry *entry = directory->file(name);
    if (!entry)
        return "(no such member)";
    const std::unique_ptr<QIODevice> device = entry->createDevice();
    return device ? device->readAll() : QByteArray("(unreadable)");
}

const QByteArray &packageAtBound()
{
    static const QByteArray package
        = PackageBuilder()
              .addFile(QStringLiteral("at-bound"), QByteArray(ZipArchive::maximumMemberSize, 'a'))
              .addFile(QStringLiteral("over-bound"), QByteArray(ZipArchive::maximumMemberSize + 1, 'b'))
              .build();
    return package;
}

} // namespace

Q_DECLARE_METATYPE(DeviceKind)
Q_DECLARE_METATYPE(Zentrin::ZipEntry::ReadError)

class tst_ZipArchive : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void openFails_data();
    void openFails();
    void openRefused();
    void directoryTree_data();
    void directoryTree();
    void lookups_data();
    void lookups();
    void readMember_data();
    void readMember();
    void unreadableMember_data();
    void unreadableMember();
    void sizeBound_data();
    void sizeBound();
    void overstatedSizeHoldsNoReservation();
    void deviceIsBorrowed_data();
    void deviceIsBorrowed();

private:
    // The archive goes before the device it reads, as in a pass.
    struct Opened
    {
        std::unique_ptr<QIODevice> device;
        std::unique_ptr<ZipArchive> archive;
        bool open = false;
    };
    Opened openArchive(const QByteArray &bytes, DeviceKind kind);
    void addDeviceRows(const char *name, const QByteArray &package);

    QTemporaryDir m_dir;
    int m_fileCount = 0;
};

tst_ZipArchive::Opened tst_ZipArchive::openArchive(const QByteArray &bytes, DeviceKind kind)
{
    Opened opened;
    if (kind == DeviceKind::Buffer) {
        auto buffer = std::make_unique<QBuffer>();
        buffer->setData(bytes);
        opened.device = std::move(buffer);
    } else {
        const QString fileName = m_dir.filePath(QStringLiteral("archive-%1.zip").arg(++m_fileCount));
        QFile out(fileName);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(fileName));
        out.close();
        opened.device = std::make_unique<QFile>(fileName);
    }
    if (!opened.device->open(QIODevice::ReadOnly))
        qFatal("cannot open the archive's device");
    opened.archive = std::make_unique<ZipArchive>(opened.device.get());
    opened.open = opened.archive->open(QIODevice::ReadOnly);
    return opened;
}

void tst_ZipArchive::addDeviceRows(const char *name, const QByteArray &package)
{
    QTest::addRow("%s, buffer", name) << DeviceKind::Buffer << package;
    QTest::addRow("%s, file", name) << DeviceKind::File << package;
}

void tst_ZipArchive::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void tst_ZipArchive::openFails_data()
{
    QTest::addColumn<DeviceKind>("kind");
    QTest::addColumn<QByteArray>("package");

    const QByteArray valid = PackageBuilder().addFile(QStringLiteral("pass.json"), "{}").build();
    // An end record that claims a central directory of 1000 entries beyond the end of the data.
    QByteArray lyingEnd("PK\x05\x06\0\0\0\0\xE8\x03\xE8\x03\0\0\x01\0\0\0\0\0\0\0", 22);
    addDeviceRows("empty", QByteArray());
    addDeviceRows("text", "certainly not an archive");
    addDeviceRows("signature only", QByteArray("PK\x03\x04", 4));
    addDeviceRows("first half of an archive", valid.left(valid.size() / 2));
    addDeviceRows("end record with a lying directory", lyingEnd);
}

void tst_ZipArchive::openFails()
{
    QFETCH(DeviceKind, kind);
    QFETCH(QByteArray, package);
    const Opened opened = openArchive(package, kind);
    QVERIFY(!opened.open);
}

void tst_ZipArchive::openRefused()
{
    const QByteArray package = PackageBuilder().addFile(QStringLiteral("pass.json"), "{}").build();
    QBuffer buffer;
    buffer.setData(package);

    ZipArchive closedDevice(&buffer);
    QVERIFY(!closedDevice.open(QIODevice::ReadOnly));

    QVERIFY(buffer.open(QIODevice::WriteOnly));
    ZipArchive writeOnly(&buffer);
    QVERIFY(!writeOnly.open(QIODevice::ReadOnly));
    buffer.close();

    QVERIFY(buffer.open(QIODevice::ReadOnly));
    ZipArchive forWriting(&buffer);
    QVERIFY(!forWriting.open(QIODevice::ReadWrite));
    ZipArchive reader(&buffer);
    QVERIFY(reader.open(QIODevice::ReadOnly));
    QVERIFY(reader.directory());
    QVERIFY(!reader.open(QIODevice::ReadOnly)); // once only

    ZipArchive withoutDevice(nullptr);
    QVERIFY(!withoutDevice.open(QIODevice::ReadOnly));
}

void tst_ZipArchive::directoryTree_data()
{
    QTest::addColumn<DeviceKind>("kind");
    QTest::addColumn<QByteArray>("package");
    QTest::addColumn<QStringList>("tree");

    const auto addRows = [](const char *name, const PackageBuilder &builder, const QStringList &tree) {
        const QByteArray package = builder.build();
        QTest::addRow("%s, buffer", name) << DeviceKind::Buffer << package << tree;
        QTest::addRow("%s, file", name) << DeviceKind::File << package << tree;
    };
    addRows("implicit directory", PackageBuilder().addFile(QStringLiteral("de.lproj/pass.strings"), "\"a\" = \"b\";"),
            { QStringLiteral("de.lproj/"), QStringLiteral("de.lproj/pass.strings") });
    addRows("each name once in first-appearance order",
            PackageBuilder()
                .addFile(QStringLiteral("b.txt"), "b")
                .addFile(QStringLiteral("de.lproj/pass.strings"), "s")
                .addFile(QStringLiteral("a.txt"), "a")
                .addDirectory(QStringLiteral("de.lproj"))
                .addFile(QStringLiteral("de.lproj/logo.png"), "l")
                .addFile(QStringLiteral("x/y/z.txt"), "z")
                .addFile(QStringLiteral("x/w.txt"), "w"),
            { QStringLiteral("b.txt"), QStringLiteral("de.lproj/"), QStringLiteral("de.lproj/pass.strings"),
              QStringLiteral("de.lproj/logo.png"), QStringLiteral("a.txt"), QStringLiteral("x/"),
              QStringLiteral("x/y/"), QStringLiteral("x/y/z.txt"), QStringLiteral("x/w.txt") });
    addRows("explicit empty directories",
            PackageBuilder().addDirectory(QStringLiteral("empty")).addDirectory(QStringLiteral("a/b")),
            { QStringLiteral("empty/"), QStringLiteral("a/"), QStringLiteral("a/b/") });
    addRows("a name that is also a directory is a directory",
            PackageBuilder().addFile(QStringLiteral("a"), "file").addFile(QStringLiteral("a/b"), "inner"),
            { QStringLiteral("a/"), QStringLiteral("a/b") });
    addRows("names are not folded or normalized",
            PackageBuilder()
                .addFile(QStringLiteral("Icon.png"), "1")
                .addFile(QStringLiteral("icon.png"), "2")
                .addFile(QStringLiteral("e\u0301.png"), "3")
                .addFile(QStringLiteral("\u00E9.png"), "4")
                .addFile(QStringLiteral("\u00FC/\u00E9t\u00E9.png"), "5"),
            { QStringLiteral("Icon.png"), QStringLiteral("icon.png"), QStringLiteral("e\u0301.png"),
              QStringLiteral("\u00E9.png"), QStringLiteral("\u00FC/"), QStringLiteral("\u00FC/\u00E9t\u00E9.png") });
}

void tst_ZipArchive::directoryTree()
{
    QFETCH(DeviceKind, kind);
    QFETCH(QByteArray, package);
    QFETCH(QStringList, tree);

    const Opened opened = openArchive(package, kind);
    QVERIFY(opened.open);
    QCOMPARE(describe(opened.archive->directory()), tree);
}

void tst_ZipArchive::lookups_data()
{
    QTest::addColumn<DeviceKind>("kind");
    QTest::addColumn<QByteArray>("package");
    addDeviceRows("package",
                  PackageBuilder()
                      .addFile(QStringLiteral("pass.json"), "{}")
                      .addFile(QStringLiteral("de.lproj/pass.strings"), "strings")
                      .addDirectory(QStringLiteral("img"))
                      .addFile(QStringLiteral("a"), "file a")
                      .addFile(QStringLiteral("a/b"), "file a/b")
                      .build());
}

void tst_ZipArchive::lookups()
{
    QFETCH(DeviceKind, kind);
    QFETCH(QByteArray, package);

    const Opened opened = openArchive(package, kind);
    QVERIFY(opened.open);
    const ZipDirectory *root = opened.archive->directory();

    const ZipEntry *passJson = root->file(QStringLiteral("pass.json"));
    QVERIFY(passJson);
    QVERIFY(passJson->isFile());
    QVERIFY(!passJson->isDirectory());
    QVERIFY(!passJson->directory());
    QCOMPARE(passJson->name(), QStringLiteral("pass.json"));
    QCOMPARE(root->entry(QStringLiteral("pass.json")), passJson);

    // Directories are entries, never member files.
    QVERIFY(!root->file(QStringLiteral("de.lproj")));
    const ZipEntry *german = root->entry(QStringLiteral("de.lproj"));
    QVERIFY(german);
    QVERIFY(german->isDirectory());
    QVERIFY(!german->isFile());
    QCOMPARE(memberBytes(german->directory(), QStringLiteral("pass.strings")), QByteArray("strings"));
    QVERIFY(root->entry(QStringLiteral("img"))->isDirectory());
    QVERIFY(!root->file(QStringLiteral("a")));
    QCOMPARE(memberBytes(root->entry(QStringLiteral("a"))->directory(), QStringLiteral("b")), QByteArray("file a/b"));

    // Names are relative to their directory and compared exactly.
    const QStringList misses { QStringLiteral("de.lproj/pass.strings"),
                               QStringLiteral("/pass.json"),
                               QStringLiteral("Pass.json"),
                               QStringLiteral("pass.json "),
                               QStringLiteral("de.lproj/"),
                               QStringLiteral("img/"),
                               QString() };
    for (const QString &name : misses) {
        QVERIFY2(!root->file(name), qPrintable(name));
        QVERIFY2(!root->entry(name), qPrintable(name));
    }
    QVERIFY(!german->directory()->file(QStringLiteral("pass.json")));
}

void tst_ZipArchive::readMember_data()
{
    QTest::addColumn<DeviceKind>("kind");
    QTest::addColumn<QByteArray>("package");
    QTest::addColumn<QByteArray>("bytes");

    QByteArray everyByte;
    for (int i = 0; i < 256; ++i)
        everyByte.append(char(i));
    QByteArray noise(1024 * 1024 + 17, Qt::Uninitialized);
    QRandomGenerator generator(20240601);
    for (char &byte : noise)
        byte = char(generator.bounded(256));

    const struct
    {
        const char *name;
        QByteArray bytes;
        PackageBuilder::Compression compression;
    } rows[] = {
        { "stored text", "{\"formatVersion\":1}", PackageBuilder::Stored },
        { "deflated text", QByteArray("\"key\" = \"value\";\n").repeated(500), PackageBuilder::Deflated },
        { "empty, stored", QByteArray(), PackageBuilder::Stored },
        { "empty, deflated", QByteArray(), PackageBuilder::Deflated },
        { "every byte value", everyByte, PackageBuilder::Deflated },
        { "a megabyte of noise", noise, PackageBuilder::Deflated },
    };
    for (const auto &row : rows) {
        // Neighbours on both sides, so that a read that strays shows.
        const QByteArray package = PackageBuilder()
                                       .addFile(QStringLiteral("before"), "before")
                                       .addFile(QStringLiteral("dir/member"), row.bytes, row.compression)
                                       .addFile(QStringLiteral("after"), "after")
                                       .build();
        QTest::addRow("%s, buffer", row.name) << DeviceKind::Buffer << package << row.bytes;
        QTest::addRow("%s, file", row.name) << DeviceKind::File << package << row.bytes;
    }
}

void tst_ZipArchive::readMember()
{
    QFETCH(DeviceKind, kind);
    QFETCH(QByteArray, package);
    QFETCH(QByteArray, bytes);

    const Opened opened = openArchive(package, kind);
    QVERIFY(opened.open);
    const ZipEntry *member
        = opened.archive->directory()->entry(QStringLiteral("dir"))->directory()->file(QStringLiteral("member"));
    QVERIFY(member);

    ZipEntry::ReadError error = ZipEntry::ReadError::Unreadable;
    const std::unique_ptr<QIODevice> device = member->createDevice(&error);
    QVERIFY(device);
    QCOMPARE(error, ZipEntry::ReadError::None);
    QVERIFY(device->isOpen());
    QVERIFY(device->isReadable());
    QCOMPARE(device->pos(), 0);
    QCOMPARE(device->readAll(), bytes);
    QVERIFY(device->atEnd());

    // Each device starts from the beginning; neighbours are untouched.
    QCOMPARE(member->createDevice()->readAll(), bytes);
    QCOMPARE(memberBytes(opened.archive->directory(), QStringLiteral("before")), QByteArray("before"));
    QCOMPARE(memberBytes(opened.archive->directory(), QStringLiteral("after")), QByteArray("after"));
}

void tst_ZipArchive::unreadableMember_data()
{
    QTest::addColumn<DeviceKind>("kind");
    QTest::addColumn<QByteArray>("package");
    QTest::addColumn<ZipEntry::ReadError>("error");

    const auto addRows = [](const char *name, const QByteArray &package, ZipEntry::ReadError error) {
        QTest::addRow("%s, buffer", name) << DeviceKind::Buffer << package << error;
        QTest::addRow("%s, file", name) << DeviceKind::File << package << error;
    };
    addRows("CRC mismatch",
            PackageBuilder()
                .addUnreadableFile(QStringLiteral("member"), "spoilt member data")
                .addFile(QStringLiteral("other"), "other")
                .build(),
            ZipEntry::ReadError::ChecksumMismatch);
    addRows("encrypted",
            PackageBuilder()
                .addEncryptedFile(QStringLiteral("member"), "secret member data")
                .addFile(QStringLiteral("other"), "other")
                .build(),
            ZipEntry::ReadError::Encrypted);
    RawZip::Member imploded = RawZip::stored("member", "imploded member data");
    imploded.method = 6;
    addRows("unsupported compression", RawZip().add(imploded).add(RawZip::stored("other", "other")).build(),
            ZipEntry::ReadError::UnsupportedCompression);
    RawZip::Member damaged = RawZip::deflated("member", "deflated member data");
    damaged.data.fill('\xff');
    addRows("damaged deflate stream", RawZip().add(damaged).add(RawZip::stored("other", "other")).build(),
            ZipEntry::ReadError::Unreadable);
}

void tst_ZipArchive::unreadableMember()
{
    QFETCH(DeviceKind, kind);
    QFETCH(QByteArray, package);
    QFETCH(ZipEntry::ReadError, error);

    const Opened opened = openArchive(package, kind);
    QVERIFY(opened.open);
    const ZipEntry *member = opened.archive->directory()->file(QStringLiteral("member"));
    QVERIFY(member);
    ZipEntry::ReadError found = ZipEntry::ReadError::None;
    QVERIFY(!member->createDevice(&found));
    QCOMPARE(found, error);
    QVERIFY(!member->createDevice());
    // The archive stays usable.
    QCOMPARE(memberBytes(opened.archive->directory(), QStringLiteral("other")), QByteArray("other"));
}

void tst_ZipArchive::sizeBound_data()
{
    QTest::addColumn<DeviceKind>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("size"); // -1: over the bound

    QTest::addRow("at the bound, buffer")
        << DeviceKind::Buffer << QStringLiteral("at-bound") << ZipArchive::maximumMemberSize;
    QTest::addRow("one byte over, buffer") << DeviceKind::Buffer << QStringLiteral("over-bound") << qint64(-1);
    QTest::addRow("at the bound, file") << DeviceKind::File << QStringLiteral("at-bound")
                                        << ZipArchive::maximumMemberSize;
    QTest::addRow("one byte over, file") << DeviceKind::File << QStringLiteral("over-bound") << qint64(-1);
}

void tst_ZipArchive::sizeBound()
{
    QFETCH(DeviceKind, kind);
    QFETCH(QString, name);
    QFETCH(qint64, size);

    const Opened opened = openArchive(packageAtBound(), kind);
    QVERIFY(opened.open);
    const ZipEntry *member = opened.archive->directory()->file(name);
    QVERIFY(member);
    ZipEntry::ReadError error = ZipEntry::ReadError::Unreadable;
    const std::unique_ptr<QIODevice> device = member->createDevice(&error);
    if (size < 0) {
        QVERIFY(!device);
        QCOMPARE(error, ZipEntry::ReadError::TooLarge);
    } else {
        QVERIFY(device);
        QCOMPARE(error, ZipEntry::ReadError::None);
        QCOMPARE(device->size(), size);
    }
}

void tst_ZipArchive::overstatedSizeHoldsNoReservation()
{
    // The declared size is only a hint; what was reserved for it must not stay with
    // the few bytes the member really holds.
    const QByteArray content("a member that claims to be nearly 4 GiB");
    RawZip::Member member = RawZip::deflated("member", content);
    member.uncompressedSize = 0xFFFFFFF0u;
    const Opened opened = openArchive(RawZip().add(member).build(), DeviceKind::Buffer);
    QVERIFY(opened.open);
    const std::unique_ptr<QIODevice> device
        = opened.archive->directory()->file(QStringLiteral("member"))->createDevice();
    QVERIFY(device);
    const auto *buffer = qobject_cast<QBuffer *>(device.get());
    QVERIFY(buffer);
    QCOMPARE(buffer->data(), content);
    QVERIFY2(buffer->data().capacity() < 4096, QByteArray::number(buffer->data().capacity()));
}

void tst_ZipArchive::deviceIsBorrowed_data()
{
    QTest::addColumn<DeviceKind>("kind");
    QTest::addColumn<QByteArray>("package");
    addDeviceRows("package",
                  PackageBuilder()
                      .addFile(QStringLiteral("first"), QByteArray("first member ").repeated(100))
                      .addFile(QStringLiteral("second"), "second member", PackageBuilder::Stored)
                      .build());
}

void tst_ZipArchive::deviceIsBorrowed()
{
    QFETCH(DeviceKind, kind);
    QFETCH(QByteArray, package);

    Opened opened = openArchive(package, kind);
    QVERIFY(opened.open);
    const ZipDirectory *root = opened.archive->directory();

    // Reads do not depend on where the device stands.
    for (qint64 position : { qint64(0), qint64(5), package.size() / 2, package.size() }) {
        QVERIFY(opened.device->seek(position));
        QCOMPARE(memberBytes(root, QStringLiteral("second")), QByteArray("second member"));
        QCOMPARE(memberBytes(root, QStringLiteral("first")), QByteArray("first member ").repeated(100));
    }

    const QPointer<QIODevice> device(opened.device.get());
    opened.archive.reset();
    QVERIFY(device);
    QVERIFY(device->isOpen());
    QVERIFY(device->seek(0));
    QCOMPARE(device->readAll(), package);
}

QTEST_GUILESS_MAIN(tst_ZipArchive)
#include "tst_ziparchive.moc"
