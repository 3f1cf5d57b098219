/*
 * Tests how the archive's directory tree handles member names. Each test packs bytes in memory,
 * opens them through the helper that keeps buffer and archive together, and then goes from the
 * root directory by entry name down to the member contents. One test feeds names with malformed
 * UTF-8 and expects them to be found under the text QString reads from them; the other builds a
 * deep chain and many equally named members to see that lookups stay within their own directory.
 */
#include "packagebuilder.h"
#include "rawzip.h"
#include "ziparchive_p.h"

#include <QBuffer>
#include <QTest>

using namespace Zentrin;

namespace {

// The archive goes before the buffer it reads.
struct Opened
{
    // Members are destroyed in reverse order of declaration, so swapping these two would leave the
    // archive with a pointer to a deleted buffer.
    std::unique_ptr<QBuffer> buffer = std::make_unique<QBuffer>();
    std::unique_ptr<ZipArchive> archive;
};

std::unique_ptr<Opened> open(const QByteArray &bytes)
{
    auto opened = std::make_unique<Opened>();
    // QBuffer ignores setData() while it is open, so the bytes go in first.
    opened->buffer->setData(bytes);
    opened->buffer->open(QIODevice::ReadOnly);
    opened->archive = std::make_unique<ZipArchive>(opened->buffer.get());
    if (!opened->archive->open(QIODevice::ReadOnly))
        return nullptr;
    return opened;
}

QByteArray memberBytes(const ZipEntry *entry)
{
    // A missing entry or device reads as "(none)", so it cannot be mistaken for an existing member
    // without content.
    const std::unique_ptr<QIODevice> device = entry ? entry->createDevice() : nullptr;
    return device ? device->readAll() : QByteArray("(none)");
}

} // namespace

class tst_NameTree : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void namesAsQStringReadsThem();
    void deepAndWideTrees();
};

// libzip hands on a name that looks like UTF-8 without checking it closely, so a surrogate
// half's bytes or an overlong form arrive as they are; they read as replacement characters.
void tst_NameTree::namesAsQStringReadsThem()
{
    // The literal is split because a hex escape takes in every hex digit that follows: \x80b would
    // be read as one escape.
    const QByteArray surrogateName = "a\xED\xA0\x80"
                                     "b.txt";
    const QByteArray overlongName = "c\xC0\xAF"
                                    "d.txt";
    const QByteArray otherOverlongName = "c\xC0\xAE"
                                         "d.txt";
    const std::unique_ptr<Opened> opened = open(RawZip()
                                                    .add(RawZip::stored(surrogateName, "surrogate"))
                                                    .add(RawZip::stored(overlongName, "first overlong"))
                                                    .add(RawZip::stored(otherOverlongName, "second overlong"))
                                                    .build());
    QVERIFY(opened);
    const ZipDirectory *root = opened->archive->directory();

    const QString surrogateRead = QString::fromUtf8(surrogateName);
    const QString overlongRead = QString::fromUtf8(overlongName);
    QVERIFY(surrogateRead.contains(QChar::ReplacementCharacter));
    QCOMPARE(QString::fromUtf8(otherOverlongName), overlongRead);
    // The two overlong names read alike, so they are one entry, and the first one counts.
    QCOMPARE(root->entryNames(), (QStringList { surrogateRead, overlongRead }));
    QCOMPARE(root->entry(surrogateRead)->name(), surrogateRead);
    QCOMPARE(memberBytes(root->file(surrogateRead)), QByteArray("surrogate"));
    QCOMPARE(memberBytes(root->file(overlongRead)), QByteArray("first overlong"));

    // The surrogate half itself is not in the name.
    const QString withHalf = u'a' + QString(QChar(char16_t(0xD800))) + QStringLiteral("b.txt");
    QVERIFY(!root->entry(withHalf));
    // This name would be found if the malformed bytes were dropped instead of replaced.
    QVERIFY(!root->entry(QStringLiteral("ab.txt")));
}

void tst_NameTree::deepAndWideTrees()
{
    // Far more directories than members, then many members in many directories, with
    // the same names in each.
    PackageBuilder builder;
    builder.addFile(QStringLiteral("a/b/c/d/e/f/g/h/i/j/k/l/m/n/o/p/deep.txt"), "deep");
    for (int directory = 0; directory < 40; ++directory) {
        // The content tells directory and member apart, as member numbers stay below 1000: member
        // 7 of dir3 holds 3007.
        for (int member = 0; member < 60; ++member)
            builder.addFile(QStringLiteral("dir%1/member%2.txt").arg(directory).arg(member),
                            QByteArray::number(directory * 1000 + member));
    }
    const std::unique_ptr<Opened> opened = open(builder.build());
    QVERIFY(opened);
    const ZipDirectory *root = opened->archive->directory();

    const ZipDirectory *directory = root;
    // Goes down 16 levels, a to p, with exactly one entry expected in each of these directories.
    for (char part = 'a'; part <= 'p'; ++part) {
        const ZipEntry *entry = directory->entry(QString(QLatin1Char(part)));
        QVERIFY(entry);
        QVERIFY(entry->isDirectory());
        QCOMPARE(entry->directory()->entryNames().size(), 1);
        directory = entry->directory();
    }
    QCOMPARE(memberBytes(directory->file(QStringLiteral("deep.txt"))), QByteArray("deep"));
    QVERIFY(!root->entry(QStringLiteral("deep.txt")));

    // The 40 numbered directories plus a.
    QCOMPARE(root->entryNames().size(), 41);
    for (int d = 0; d < 40; ++d) {
        const ZipEntry *entry = root->entry(QStringLiteral("dir%1").arg(d));
        QVERIFY(entry && entry->isDirectory());
        const QStringList names = entry->directory()->entryNames();
        QCOMPARE(names.size(), 60);
        for (int member = 0; member < 60; ++member) {
            // The names are expected in the order they were added: member10 follows member9, where
            // sorting as text would put it after member1.
            QCOMPARE(names.at(member), QStringLiteral("member%1.txt").arg(member));
            QCOMPARE(memberBytes(entry->directory()->file(names.at(member))), QByteArray::number(d * 1000 + member));
        }
        QVERIFY(!entry->directory()->entry(QStringLiteral("dir%1").arg(d)));
    }
    QVERIFY(!root->entry(QStringLiteral("member0.txt")));
}

QTEST_GUILESS_MAIN(tst_NameTree)
#include "tst_nametree.moc"
