/*
 * Tests a ZIP reader on archives that are valid, damaged or dishonest, made by two builders or by
 * patching bytes. openArchive puts the bytes behind a QBuffer or a QFile and opens a ZipArchive on
 * that device, which the archive borrows and which has to outlive it. From there a test walks the
 * directory tree, reads members through the devices they create, or asks where stored members lie
 * in the file. The tests on those regions share checkRegionsAreTrue, which takes libzip's own
 * reading of a member as the truth.
 */
#include "packagebuilder.h"
#include "rawzip.h"
#include "ziparchive_p.h"

#include <QBuffer>
#include <QFile>
#include <QPointer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <zip.h>

using namespace Zentrin;

namespace {

enum class DeviceKind { Buffer, File };

// "name" for files and "name/" for directories, depth first in listing order.
QStringList describe(const ZipDirectory *directory, const QString &prefix = {})
{
    QStringList lines;
    for (const QString &name : directory->entryNames()) {
        const ZipEntry *entry = directory->entry(name);
        // A name that is listed without an entry becomes a line that no expected tree has, so the
        // comparison fails with a readable text and not on a null pointer.
        if (!entry) {
            lines.append(prefix + name + QStringLiteral(" (listed, but no entry)"));
        } else if (entry->isDirectory()) {
            lines.append(prefix + name + u'/');
            // The recursion hands down the path so far, so x/y/z.txt gives the lines "x/", "x/y/"
            // and "x/y/z.txt".
            lines.append(describe(entry->directory(), prefix + name + u'/'));
        } else {
            lines.append(prefix + name);
        }
    }
    return lines;
}

// A missing or unreadable member gives a marker text in place of its bytes, so that a comparison
// with the expected content shows which of the two it was.
QByteArray memberBytes(const ZipDirectory *directory, const QString &name)
{
    const ZipEntry *entry = directory->file(name);
    if (!entry)
        return "(no such member)";
    const std::unique_ptr<QIODevice> device = entry->createDevice();
    return device ? device->readAll() : QByteArray("(unreadable)");
}

// Built on the first call and then kept, since its members are as large as the bound and one byte
// larger; the rows of the size test share it.
const QByteArray &packageAtBound()
{
    static const QByteArray package
        = PackageBuilder()
              .addFile(QStringLiteral("at-bound"), QByteArray(ZipArchive::maximumMemberSize, 'a'))
              .addFile(QStringLiteral("over-bound"), QByteArray(ZipArchive::maximumMemberSize + 1, 'b'))
              .build();
    return package;
}

// A member's bytes as the archive holds them (compressed, for a compressed member),
// read by libzip itself; null when libzip cannot open the archive or the member.
QByteArray rawMember(const QByteArray &bytes, qint64 index)
{
    zip_error_t error;
    zip_error_init(&error);
    // With 0 as its third argument the source borrows the bytes and does not free them, so they
    // have to live until the archive is closed.
    zip_source_t *source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    zip_t *archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    // An opened archive owns its source; after a failed open the source is still the caller's to
    // free.
    if (!archive && source)
        zip_source_free(source);
    zip_error_fini(&error);
    QByteArray raw;
    // The flag asks for the data as it lies in the archive, without decompressing it. For a stored
    // member that is its content.
    zip_file_t *file = archive ? zip_fopen_index(archive, zip_uint64_t(index), ZIP_FL_COMPRESSED) : nullptr;
    if (file) {
        char chunk[4096];
        // Empty but not null, so that a member of no bytes differs from one that could not be
        // opened.
        raw = QByteArray("");
        // zip_fread gives 0 at the end and -1 on an error. Both end the loop, so an error leaves
        // fewer bytes, which the caller's comparison shows.
        for (zip_int64_t got; (got = zip_fread(file, chunk, sizeof chunk)) > 0;)
            raw.append(chunk, qsizetype(got));
        zip_fclose(file);
    }
    if (archive)
        zip_discard(archive);
    return raw;
}

// What every stored region an archive gives must hold: bytes inside the device that are
// exactly the member's, as libzip reads them. Fails the test otherwise.
void checkRegionsAreTrue(const QByteArray &bytes, const ZipArchive &archive,
                         const std::vector<ZipArchive::StoredRegion> &regions)
{
    for (const ZipEntry *entry : archive.directory()->entries()) {
        if (!entry->isFile())
            continue;
        // A failed check leaves this function but not its caller, so a loop around it has to ask
        // QTest::currentTestFailed(). The index is checked first because it picks the region on
        // the next line.
        QVERIFY(entry->index() >= 0 && size_t(entry->index()) < regions.size());
        const ZipArchive::StoredRegion region = regions[size_t(entry->index())];
        if (!region.isValid())
            continue;
        QVERIFY2(region.size >= 0 && region.offset + region.size <= bytes.size(), qPrintable(entry->name()));
        const QByteArray raw = rawMember(bytes, entry->index());
        // A region for a member that libzip cannot open counts as wrong, since nothing confirms
        // its bytes.
        QVERIFY2(!raw.isNull(), qPrintable(entry->name()));
        QCOMPARE(bytes.mid(region.offset, region.size), raw);
    }
}

// Where the central directory starts, from the end record of an archive without comment.
qsizetype directoryOffsetOf(const QByteArray &zip)
{
    // The end record has 22 bytes when there is no comment, and the directory's offset is the
    // 4-byte field at 16 in it.
    return qsizetype(qFromLittleEndian<quint32>(zip.constData() + zip.size() - 22 + 16));
}

} // namespace

// QTest needs the metatypes to carry these enums in a data column and through QFETCH.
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
    void storedRegions_data();
    void storedRegions();
    void hostileRegionHeaders_data();
    void hostileRegionHeaders();
    void corruptedHeadersGiveTrueRegionsOnly();

private:
    // The archive goes before the device it reads, as in a pass.
    struct Opened
    {
        // Members are destroyed in reverse order of declaration. With these two swapped the
        // archive would outlive the device it still points to.
        std::unique_ptr<QIODevice> device;
        std::unique_ptr<ZipArchive> archive;
        bool open = false;
    };
    Opened openArchive(const QByteArray &bytes, DeviceKind kind);
    void addDeviceRows(const char *name, const QByteArray &package);

    QTemporaryDir m_dir;
    // Makes file names distinct, so a new archive does not overwrite one that is still open.
    int m_fileCount = 0;
};

// Reports a bad archive through the open flag and ends the program when the test's own set-up
// fails. QVERIFY is no choice here, as it returns without a value.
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
        // Closing writes out what is buffered; the second QFile on the same name could otherwise
        // read a short archive.
        out.close();
        opened.device = std::make_unique<QFile>(fileName);
    }
    if (!opened.device->open(QIODevice::ReadOnly))
        qFatal("cannot open the archive's device");
    // The archive gets a plain pointer to the device. It stays right when Opened is returned,
    // since moving a unique_ptr does not move the object.
    opened.archive = std::make_unique<ZipArchive>(opened.device.get());
    opened.open = opened.archive->open(QIODevice::ReadOnly);
    return opened;
}

// For tables whose columns are exactly kind and package, in that order. Tables with a further
// column add their two rows themselves.
void tst_ZipArchive::addDeviceRows(const char *name, const QByteArray &package)
{
    QTest::addRow("%s, buffer", name) << DeviceKind::Buffer << package;
    QTest::addRow("%s, file", name) << DeviceKind::File << package;
}

// Runs before the other slots; when it fails, QTest skips them, so no test writes into a directory
// that was not created.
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
    // Both counts are E8 03, which is 1000; the directory claims 65536 bytes from offset 0, while
    // the data has 22 bytes in all.
    addDeviceRows("end record with a lying directory", lyingEnd);
}

void tst_ZipArchive::openFails()
{
    QFETCH(DeviceKind, kind);
    QFETCH(QByteArray, package);
    const Opened opened = openArchive(package, kind);
    QVERIFY(!opened.open);
}

// One buffer goes through closed, write-only and read-only, with a new ZipArchive for each
// attempt. The read-only buffer that refuses ReadWrite then serves a reader, so that refusal comes
// from the requested mode and not from the device.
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
    // de.lproj takes its place from its first file, before a.txt. The explicit record that comes
    // later adds no second entry, and logo.png joins the directory already listed. In x, y comes
    // before w for the same reason.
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
    // The file record for a comes first and still gives way: one name is one entry, and this one
    // has to lead to a/b.
    addRows("a name that is also a directory is a directory",
            PackageBuilder().addFile(QStringLiteral("a"), "file").addFile(QStringLiteral("a/b"), "inner"),
            { QStringLiteral("a/"), QStringLiteral("a/b") });
    // An e with U+0301 and the single U+00E9 look the same on screen but stay two members, as do
    // Icon.png and icon.png.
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
    // The content "file a" cannot be reached, as a is a directory here; b inside it can still be
    // read.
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
    // A path with a slash finds nothing, since a lookup covers one directory and does not descend.
    // A trailing slash, other case, an added space and a null name miss as well.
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
    // Random bytes hardly compress, so the deflated member stays about a megabyte long. Its size
    // of 1048593 is odd and so no multiple of a power-of-two block.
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

    // Set to a failure first, so that None has to come from createDevice.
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

// Each archive has a healthy member beside the bad one, with which the test shows that one failure
// does not spoil the rest.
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
    // Method 6 is implode in the ZIP format. The data is plain text, so the answer has to come
    // from the method number.
    imploded.method = 6;
    addRows("unsupported compression", RawZip().add(imploded).add(RawZip::stored("other", "other")).build(),
            ZipEntry::ReadError::UnsupportedCompression);
    RawZip::Member damaged = RawZip::deflated("member", "deflated member data");
    // Fills the compressed bytes in place, so their number still fits the headers. A deflate
    // stream that begins with set bits names block type 3, which is reserved, so decoding fails at
    // the first block.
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
    // Starts at None, the opposite of readMember, so the expected error has to be written by the
    // call.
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
    // Neither outcome expects this value, so both have to overwrite it.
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
    // This is 4294967280 bytes, just below 0xFFFFFFFF, which would mean that a Zip64 field holds
    // the size.
    member.uncompressedSize = 0xFFFFFFF0u;
    const Opened opened = openArchive(RawZip().add(member).build(), DeviceKind::Buffer);
    QVERIFY(opened.open);
    const std::unique_ptr<QIODevice> device
        = opened.archive->directory()->file(QStringLiteral("member"))->createDevice();
    QVERIFY(device);
    const auto *buffer = qobject_cast<QBuffer *>(device.get());
    QVERIFY(buffer);
    QCOMPARE(buffer->data(), content);
    // The content has 39 bytes, so a capacity below 4096 leaves room for rounding up but not for
    // the claimed size. The cast above relies on the member's device being a QBuffer.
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
        // The start, a spot inside the first local header, the middle and the end. Reading second
        // before first also goes against their order in the file.
        QVERIFY(opened.device->seek(position));
        QCOMPARE(memberBytes(root, QStringLiteral("second")), QByteArray("second member"));
        QCOMPARE(memberBytes(root, QStringLiteral("first")), QByteArray("first member ").repeated(100));
    }

    // Turns null if the archive deletes the device, which keeps the checks below from using a dead
    // pointer.
    const QPointer<QIODevice> device(opened.device.get());
    opened.archive.reset();
    QVERIFY(device);
    QVERIFY(device->isOpen());
    QVERIFY(device->seek(0));
    QCOMPARE(device->readAll(), package);
}

// withRegion names the members that must have a region, in directory order. A region promises
// content that can be taken from the file as it lies, so compression, encryption or headers that
// disagree rule it out.
void tst_ZipArchive::storedRegions_data()
{
    QTest::addColumn<DeviceKind>("kind");
    QTest::addColumn<QByteArray>("package");
    QTest::addColumn<QStringList>("withRegion");

    const QByteArray text = QByteArray("a member's bytes ").repeated(40);
    const QStringList both { u"first"_qs, u"second"_qs };
    const auto rows = [&](const char *name, const QByteArray &package, const QStringList &withRegion) {
        QTest::addRow("%s, buffer", name) << DeviceKind::Buffer << package << withRegion;
        QTest::addRow("%s, file", name) << DeviceKind::File << package << withRegion;
    };
    rows("stored members", RawZip().add(RawZip::stored("first", text)).add(RawZip::stored("second", "2")).build(),
         both);
    rows("a deflated member has none",
         RawZip().add(RawZip::deflated("first", text)).add(RawZip::stored("second", "2")).build(), { u"second"_qs });
    // With a data descriptor the sizes follow the data, so the local header need not have them;
    // the directory still does, and the region is given.
    rows("a stored member with a data descriptor",
         RawZip()
             .add(RawZip::withDataDescriptor(RawZip::stored("first", text)))
             .add(RawZip::stored("second", "2"))
             .build(),
         both);
    rows("of the package builder, stored and deflated",
         PackageBuilder()
             .addFile(u"first"_qs, text, PackageBuilder::Stored)
             .addFile(u"second"_qs, text, PackageBuilder::Deflated)
             .build(),
         { u"first"_qs });
    rows(
        "an encrypted member has none",
        PackageBuilder().addEncryptedFile(u"first"_qs, text).addFile(u"second"_qs, "2", PackageBuilder::Stored).build(),
        { u"second"_qs });
    RawZip::Member renamed = RawZip::stored("first", text);
    // The same length as first, so the data's offset would come out right and the difference shows
    // in the name's bytes alone.
    renamed.localName = "fir5t";
    rows("a local name other than the directory's", RawZip().add(renamed).add(RawZip::stored("second", "2")).build(),
         { u"second"_qs });
    RawZip::Member shrunk = RawZip::stored("first", text);
    // That is 679 against 680 bytes; a stored member's two sizes have to be equal.
    shrunk.uncompressedSize = quint32(text.size() - 1);
    rows("sizes that differ for a stored member", RawZip().add(shrunk).add(RawZip::stored("second", "2")).build(),
         { u"second"_qs });
    RawZip::Member prefixed = RawZip::stored("first", text);
    // Four bytes that no record accounts for cost second its region too, not just the member
    // behind them.
    prefixed.before = "junk";
    rows("bytes before the first member: none at all",
         RawZip().add(prefixed).add(RawZip::stored("second", "2")).build(), {});
    rows("bytes before the directory: none at all",
         RawZip()
             .add(RawZip::stored("first", text))
             .add(RawZip::stored("second", "2"))
             .setBytesBeforeDirectory("pad")
             .build(),
         {});
}

// A stored member's region holds exactly its bytes; no other member has one.
void tst_ZipArchive::storedRegions()
{
    QFETCH(DeviceKind, kind);
    QFETCH(QByteArray, package);
    QFETCH(QStringList, withRegion);

    const Opened opened = openArchive(package, kind);
    QVERIFY(opened.open);
    const std::vector<ZipArchive::StoredRegion> regions = opened.archive->storedRegions();
    QStringList found;
    for (const ZipEntry *entry : opened.archive->directory()->entries()) {
        // The vector is indexed by the entry's index in the archive, not by its place in this
        // loop.
        if (regions.at(size_t(entry->index())).isValid())
            found.append(entry->name());
    }
    QCOMPARE(found, withRegion);
    checkRegionsAreTrue(package, *opened.archive, regions);
}

void tst_ZipArchive::hostileRegionHeaders_data()
{
    QTest::addColumn<QByteArray>("package");

    const QByteArray text = QByteArray("first member ").repeated(20);
    const QByteArray valid
        = RawZip().add(RawZip::stored("first", text)).add(RawZip::stored("second", "second")).build();
    const qsizetype directory = directoryOffsetOf(valid);
    // The fixed parts are 30 bytes for a local header, 46 for a directory record and 22 for the
    // end record. The text has 13 * 20 = 260 bytes, so second's local header starts at 30 + 5 +
    // 260 = 295, and its record 46 + 5 = 51 bytes into the directory.
    const qsizetype secondLocal = 30 + 5 + text.size();
    const qsizetype firstCentral = directory;
    const qsizetype secondCentral = directory + 46 + 5;
    const qsizetype end = valid.size() - 22;
    // The bytes with the field of `width` bytes at `at` set to `value`.
    const auto patch = [](QByteArray bytes, qsizetype at, int width, quint64 value) {
        // The array came by value, so valid stays as it is. Fields are little-endian; a width
        // other than 2 is written as 4 bytes.
        if (width == 2)
            qToLittleEndian(quint16(value), bytes.data() + at);
        else
            qToLittleEndian(quint32(value), bytes.data() + at);
        return bytes;
    };
    const auto patched = [&](qsizetype at, int width, quint64 value) { return patch(valid, at, width, value); };
    // Both sizes of the first member's record.
    const auto firstSizes
        = [&](quint64 size) { return patch(patched(firstCentral + 20, 4, size), firstCentral + 24, 4, size); };
    const auto fileSize = quint64(valid.size());
    // In a directory record the flags are at 8, the method at 10, the sizes at 20 and 24, the
    // lengths of name and extra field at 28 and 30 and the local header's offset at 42.
    QTest::addRow("offset past the file") << patched(firstCentral + 42, 4, fileSize + 100);
    QTest::addRow("offset at the very end") << patched(firstCentral + 42, 4, fileSize - 1);
    QTest::addRow("offset of 2^32 - 1") << patched(firstCentral + 42, 4, 0xFFFFFFFF);
    // At 295 there is a whole local header, but it names second.
    QTest::addRow("overlapping: the first's offset at the second") << patched(firstCentral + 42, 4, secondLocal);
    // The first member's data starts at 35, so 40 is in the middle of text and has no signature.
    QTest::addRow("overlapping: the first's offset inside its own data") << patched(firstCentral + 42, 4, 40);
    // Sizes of 270 from 35 on end at 305, ten bytes into the header at 295.
    QTest::addRow("overlapping: the first's sizes run into the second") << firstSizes(text.size() + 10);
    // Added to the data's start at 35 this passes 2^31 - 1, so a signed 32-bit sum could not hold
    // the end.
    QTest::addRow("sizes far past the file") << firstSizes(0x7FFFFFF0);
    QTest::addRow("compressed size other than the size") << patched(firstCentral + 20, 4, text.size() - 1);
    QTest::addRow("Zip64 markers in the sizes") << firstSizes(0xFFFFFFFF);
    // The size in this field is the real one, and the test still expects no region for first.
    QTest::addRow("Zip64 extra field") << [&] {
        // A Zip64 field with the real size, after the name of the first record.
        QByteArray bytes = patched(firstCentral + 24, 4, 0xFFFFFFFF);
        // Field id 1 and 8 bytes of data, both little-endian; the 8 bytes are the size itself.
        QByteArray field("\x01\x00\x08\x00", 4);
        field.append(QByteArray(8, '\0'));
        qToLittleEndian(quint64(text.size()), field.data() + 4);
        // The extra length at 30 becomes 4 + 8 = 12. Writing it before the insertion is fine, as
        // that moves just what lies behind the name.
        qToLittleEndian(quint16(field.size()), bytes.data() + firstCentral + 30);
        bytes.insert(firstCentral + 46 + 5, field);
        // The insertion moves the end record by 12 bytes and makes the directory as much longer,
        // so its size field at 12 is set again. The directory's start stays.
        const qsizetype newEnd = end + field.size();
        qToLittleEndian(quint32(newEnd - directory), bytes.data() + newEnd + 12);
        return bytes;
    }();
    // One header says stored, the other method 8, deflate; this row and the next try it both ways
    // round.
    QTest::addRow("directory says deflated") << patched(firstCentral + 10, 2, 8);
    QTest::addRow("local header says deflated") << patched(8, 2, 8);
    QTest::addRow("method 99 (AES)") << patch(patched(firstCentral + 10, 2, 99), 8, 2, 99);
    // Bit 0 marks encryption and 0x0800 names in UTF-8. Strong encryption, two rows on, is bit 6,
    // set there without bit 0.
    QTest::addRow("encrypted flag in the directory") << patched(firstCentral + 8, 2, 0x0801);
    QTest::addRow("encrypted flag in the local header") << patched(6, 2, 0x0801);
    QTest::addRow("strong encryption flag") << patched(firstCentral + 8, 2, 0x0840);
    // One more than the signature 0x04034b50. The first local header starts at 0, so the positions
    // in it are plain numbers: flags at 6, method at 8, compressed size at 18, lengths of name and
    // extra field at 26 and 28.
    QTest::addRow("local signature broken") << patched(0, 4, 0x04034b51);
    QTest::addRow("local name longer than the directory's") << patched(26, 2, 200);
    // With 4 the name reads firs and the data would start at 34, one byte early.
    QTest::addRow("local name shorter than the directory's") << patched(26, 2, 4);
    QTest::addRow("local extra field past the file") << patched(28, 2, 0xFFFF);
    // The data would start at 35 + 16 = 51 and its 260 bytes would end at 311, inside the second
    // member.
    QTest::addRow("local extra field into the data") << patched(28, 2, 16);
    QTest::addRow("local size other than the directory's") << patched(18, 4, text.size() + 1);
    QTest::addRow("directory name length past the directory") << patched(firstCentral + 28, 2, 0xFFFF);
    QTest::addRow("directory extra length past the directory") << patched(firstCentral + 30, 2, 0xFFFF);
    // Both records then claim the local header at 0, and first must lose its region although its
    // own record is right.
    QTest::addRow("second record's offset at the first") << patched(secondCentral + 42, 4, 0);
    // The end record has the counts at 8 and 10, the directory's size at 12 and its offset at 16.
    QTest::addRow("end record's directory offset one on") << patched(end + 16, 4, quint64(directory + 1));
    QTest::addRow("end record's directory size one short") << patched(end + 12, 4, quint64(end - directory - 1));
    QTest::addRow("end record's count one more") << patch(patched(end + 8, 2, 3), end + 10, 2, 3);
    // Keeps 10 bytes of second's local header and puts the directory right behind them. The end
    // record still has the old offset, which is now too far on.
    QTest::addRow("truncated inside the second member") << valid.left(secondLocal + 10) + valid.mid(directory);
}

// Headers that lie give the first member no region, and never a crash.
void tst_ZipArchive::hostileRegionHeaders()
{
    QFETCH(QByteArray, package);

    // Both devices run inside one row. Refusing the archive altogether is a valid answer; one that
    // opens has to pass the checks.
    for (DeviceKind kind : { DeviceKind::Buffer, DeviceKind::File }) {
        const Opened opened = openArchive(package, kind);
        if (!opened.open)
            continue;
        const std::vector<ZipArchive::StoredRegion> regions = opened.archive->storedRegions();
        // The directory may come out without a first; then the check on the remaining regions is
        // what counts.
        if (const ZipEntry *first = opened.archive->directory()->file(u"first"_qs))
            QVERIFY(!regions.at(size_t(first->index())).isValid());
        checkRegionsAreTrue(package, *opened.archive, regions);
    }
}

// Random damage to the headers of a valid archive: every region that is still given
// holds exactly the member's bytes.
void tst_ZipArchive::corruptedHeadersGiveTrueRegionsOnly()
{
    const QByteArray valid = RawZip()
                                 .add(RawZip::stored("first", QByteArray("first member ").repeated(20)))
                                 .add(RawZip::stored("second", "second"))
                                 .add(RawZip::deflated("third", QByteArray("third ").repeated(30)))
                                 .build();
    const qsizetype directory = directoryOffsetOf(valid);
    // Start and length of what may be damaged: the first local header with its name, 30 + 5 bytes,
    // the second from 295 with 30 + 6, and the directory through to the end record. Member data is
    // left alone, so a wrong region would come from a header that was believed.
    const QList<std::pair<qsizetype, qsizetype>> headers
        = { { 0, 35 }, { 30 + 5 + 260, 36 }, { directory, valid.size() - directory } };
    // The fixed seed repeats the same damage in each run, so a failing round can be found again.
    QRandomGenerator generator(20270103);
    int withRegions = 0;
    for (int round = 0; round < 600; ++round) {
        QByteArray bytes = valid;
        // One to three bytes change, each in a range picked without regard to its length. A byte
        // may get its old value again.
        for (int change = 0, changes = 1 + int(generator.bounded(3)); change < changes; ++change) {
            const auto [start, length] = headers.at(qsizetype(generator.bounded(quint32(headers.size()))));
            bytes[start + qsizetype(generator.bounded(quint32(length)))] = char(generator.bounded(256));
        }
        const Opened opened = openArchive(bytes, DeviceKind::Buffer);
        if (!opened.open)
            continue;
        const std::vector<ZipArchive::StoredRegion> regions = opened.archive->storedRegions();
        withRegions += int(std::count_if(regions.cbegin(), regions.cend(), [](const auto &r) { return r.isValid(); }));
        checkRegionsAreTrue(bytes, *opened.archive, regions);
        // A failed check has returned from checkRegionsAreTrue alone, so the loop asks here. The
        // message carries the round and the whole archive in hex, enough to repeat the case.
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(u"after round %1: %2"_qs.arg(round).arg(QString::fromLatin1(bytes.toHex()))));
    }
    // Most damage hits no field a region depends on: the check above ran on regions.
    QVERIFY(withRegions > 0);
}

QTEST_GUILESS_MAIN(tst_ZipArchive)
#include "tst_ziparchive.moc"
