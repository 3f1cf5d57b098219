/*
 * Feeds the loader packages that are built in memory or written into a temporary directory, and
 * checks the pass or null it returns together with the error value, its text and the logged
 * warnings. A slot whose name ends in _data supplies rows of input and expected outcome, which the
 * slot of the same name without the ending fetches. The tests of passes that read their file again
 * count the open descriptors before loading, change the file on disk, then ask the pass for a
 * picture and its bytes. That count must be taken after the file that was written is closed, or it
 * would be one too high.
 */
#include <zentrin/passloader.h>

#include "messagerecorder.h"
#include "packagebuilder.h"
#include "pass_p.h"
#include "rawzip.h"
#include "testimage.h"
#include "ziparchive_p.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QMetaEnum>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Zentrin;
using namespace Qt::StringLiterals;

namespace {

// 32 bytes that satisfy the loader: a supported version and one type member. Rows that use it
// therefore fail for the way it is packed, not for what it says.
const QByteArray validPassJson = R"({"formatVersion":1,"generic":{}})";

// The text goes in as it is, so rows can pack JSON that is broken, oversized or empty of types.
QByteArray packageWithPassJson(const QByteArray &passJson)
{
    return PackageBuilder().addFile(QStringLiteral("pass.json"), passJson).build();
}

// A package whose "pass.json" is stored under a compression method no reader knows.
QByteArray unknownCompressionPackage()
{
    // Name and data stay intact and the method alone is changed, so nothing else can be the reason
    // for the refusal.
    RawZip::Member member = RawZip::stored("pass.json", validPassJson);
    member.method = 6; // implode
    return RawZip().add(member).build();
}

// A pass whose "x" is an array of `count` copies of `element`. Around them it holds three
// containers (the root, "generic", "x") and seven values (the root, three keys, their values).
QByteArray passWithArray(const QByteArray &element, qsizetype count)
{
    // The first element carries no comma and the other count - 1 each bring their own: "{}" with a
    // count of 3 gives "{},{},{}". The count must be at least 1, since the first element is there
    // in any case.
    QByteArray elements = element;
    elements.append(QByteArray(',' + element).repeated(count - 1));
    return R"({"formatVersion":1,"generic":{},"x":[)" + elements + "]}";
}

} // namespace

namespace {

// Lists the process's descriptor directory, which exists on Linux. QDir::System is needed to
// include links whose target is no path, such as pipes and sockets. The result also holds "." and
// ".." and the descriptor of the listing itself, so it is good for comparing two calls, not as an
// absolute number.
qsizetype openDescriptors()
{
    return QDir(u"/proc/self/fd"_s).entryList(QDir::AllEntries | QDir::System).size();
}

// A red picture not read before (the cache does not answer for it) and the package
// bytes, read from the file after it changed or not: both there, or neither.
void checkReadsAfterChange(const Pass &pass, bool readable, qsizetype descriptors)
{
    const QImage picture = pass.image(u"strip"_s, 2);
    QCOMPARE(picture.isNull(), !readable);
    // A null image has no pixel to look at, so the colour is compared when a picture is expected.
    if (readable)
        QCOMPARE(picture.pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(pass.rawData().isEmpty(), !readable);
    // The number comes from before the pass was loaded. Comparing again here covers the failing
    // reads too: they must close what they opened.
    QCOMPARE(openDescriptors(), descriptors);
}

} // namespace

// Each test makes its own loader and its own temporary files, so the slots share no state and can
// be run singly. A new test has to be declared here to be found by QTest, wherever its body
// stands.
class tst_Loader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void failures_data();
    void failures();
    void success();
    void cannotOpen();
    void unreadablePassJson_data();
    void unreadablePassJson();
    void moved();
    void jsonCounts_data();
    void jsonCounts();
    void fileRegions_data();
    void fileRegions();
    void regionBeyondTheFile();
    void regionOfAFifo();
    void bundleEntries_data();
    void bundleEntries();
    void bundleEntryThatIsNot_data();
    void bundleEntryThatIsNot();
};

// Each row pairs a package with the error value and the exact text, so rewording a message in the
// loader means changing it here as well.
void tst_Loader::failures_data()
{
    QTest::addColumn<QByteArray>("package");
    QTest::addColumn<PassLoader::Error>("error");
    QTest::addColumn<QString>("errorString");

    // Serves as the entry of the bundle row below: both entries are passes that could be loaded on
    // their own, and still the archive as a whole is refused.
    const QByteArray pass = packageWithPassJson(validPassJson);
    QTest::addRow("empty data") << QByteArray() << PassLoader::Error::NotAZipArchive
                                << QStringLiteral("not a ZIP archive");
    QTest::addRow("text") << QByteArray("no archive") << PassLoader::Error::NotAZipArchive
                          << QStringLiteral("not a ZIP archive");
    QTest::addRow("ZIP without pass.json")
        << PackageBuilder().addFile(QStringLiteral("icon.png"), "x").build() << PassLoader::Error::NoPassJson
        << QStringLiteral("the archive has no pass.json");
    // Member names are matched with their folder, so a pass.json below en.lproj does not count as
    // the one of the pass.
    QTest::addRow("pass.json only in a folder")
        << PackageBuilder().addFile(QStringLiteral("en.lproj/pass.json"), validPassJson).build()
        << PassLoader::Error::NoPassJson << QStringLiteral("the archive has no pass.json");
    QTest::addRow("bundle")
        << PackageBuilder().addFile(QStringLiteral("a.pkpass"), pass).addFile(QStringLiteral("b.pkpass"), pass).build()
        << PassLoader::Error::BundleNotPass << QStringLiteral("a bundle of passes rather than a pass");
    // The member's name is "a.pkpass/pass.json": the ending belongs to the folder, not to the
    // name's end, so the archive falls under the missing pass.json instead.
    QTest::addRow("a folder named like a package is no bundle")
        << PackageBuilder().addFile(QStringLiteral("a.pkpass/pass.json"), validPassJson).build()
        << PassLoader::Error::NoPassJson << QStringLiteral("the archive has no pass.json");

    // Trailing spaces are legal in JSON, so the text would still parse. It ends up 32 bytes over
    // the bound, the length of the valid text, and its size is the one thing wrong with it.
    QByteArray oversized = validPassJson;
    oversized.append(ZipArchive::maximumMemberSize, ' ');
    QTest::addRow("pass.json beyond the member bound")
        << packageWithPassJson(oversized) << PassLoader::Error::TooLarge
        << QStringLiteral("pass.json is larger than the limit of %1 bytes").arg(ZipArchive::maximumMemberSize);
    QTest::addRow("pass.json with a bad checksum")
        << PackageBuilder().addUnreadableFile(QStringLiteral("pass.json"), validPassJson).build()
        << PassLoader::Error::UnreadablePassJson
        << QStringLiteral("pass.json cannot be read: its checksum does not match its data");
    QTest::addRow("encrypted pass.json")
        << PackageBuilder().addEncryptedFile(QStringLiteral("pass.json"), validPassJson).build()
        << PassLoader::Error::UnreadablePassJson << QStringLiteral("pass.json cannot be read: it is encrypted");
    QTest::addRow("pass.json in an unknown compression")
        << unknownCompressionPackage() << PassLoader::Error::UnreadablePassJson
        << QStringLiteral("pass.json cannot be read: its compression method is not supported");
    // The text {"generic": is 11 bytes long, so the parser's offset points just past its end.
    QTest::addRow("not JSON") << packageWithPassJson("{\"generic\":") << PassLoader::Error::InvalidJson
                              << QStringLiteral("pass.json is not valid JSON: unterminated object at offset 11");
    // The type member is present, so the version is the sole ground for the refusal.
    QTest::addRow("format version 2") << packageWithPassJson(R"({"formatVersion":2,"generic":{}})")
                                      << PassLoader::Error::UnsupportedFormatVersion
                                      << QStringLiteral("pass.json has the unsupported format version 2");
    QTest::addRow("no pass type") << packageWithPassJson(R"({"formatVersion":1})") << PassLoader::Error::NoPassType
                                  << QStringLiteral("pass.json names no pass type");
}

// Loads each package twice, through Pass::fromData() and through the loader, and compares the two
// lists of warnings with each other. A row without any warning passes as long as both ways are
// silent.
void tst_Loader::failures()
{
    QFETCH(QByteArray, package);
    QFETCH(PassLoader::Error, error);
    QFETCH(QString, errorString);

    // The specified loader gives the same null result and the same warnings.
    QStringList specifiedWarnings;
    {
        // The inner block ends this recorder before the next one is made, so each list holds the
        // messages of one load.
        MessageRecorder recorder;
        QVERIFY(!Pass::fromData(package));
        specifiedWarnings = recorder.messages();
    }

    MessageRecorder recorder;
    PassLoader loader;
    QVERIFY(!loader.fromData(package));
    QCOMPARE(loader.error(), error);
    QCOMPARE(loader.errorString(), errorString);
    QCOMPARE(recorder.messages(), specifiedWarnings);
}

void tst_Loader::success()
{
    PassLoader loader;
    // Before the first load there is no error and no text; callers may read both at any time.
    QCOMPARE(loader.error(), PassLoader::Error::NoError);
    QVERIFY(loader.errorString().isEmpty());

    // A success after a failure clears the reason.
    QVERIFY(!loader.fromData("nothing"));
    QCOMPARE(loader.error(), PassLoader::Error::NotAZipArchive);
    // The names of the reasons can be printed.
    QCOMPARE(QMetaEnum::fromType<PassLoader::Error>().valueToKey(int(loader.error())), "NotAZipArchive");
    // Holds if the reasons are numbered from 0 without gaps and BundleNotPass is the last. A
    // reason added behind it makes the count one larger than expected here, a reminder to move
    // this check along.
    QCOMPARE(QMetaEnum::fromType<PassLoader::Error>().keyCount(), int(PassLoader::Error::BundleNotPass) + 1);
    // Owns the pass and deletes it when the function returns, which is why the pointer below is a
    // plain one. Putting the pass into a smart pointer as well would give it two owners.
    QObject parent;
    Pass *pass = loader.fromData(PackageBuilder::package(PackageBuilder::passObject("boardingPass")), &parent);
    QVERIFY(pass);
    QCOMPARE(pass->parent(), &parent);
    QVERIFY(qobject_cast<BoardingPass *>(pass));
    QCOMPARE(loader.error(), PassLoader::Error::NoError);
    QVERIFY(loader.errorString().isEmpty());
}

void tst_Loader::cannotOpen()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString missing = dir.filePath(QStringLiteral("missing.pkpass"));
    PassLoader loader;
    {
        // Recorded in a block of its own, so that the further loads below do not add to the single
        // expected message.
        MessageRecorder recorder;
        QVERIFY(!loader.fromFile(missing));
        QCOMPARE(recorder.messages().size(), 1);
    }
    QCOMPARE(loader.error(), PassLoader::Error::CannotOpen);
    // The text joins the file name as given and the system's own words for a missing file.
    QCOMPARE(loader.errorString(), QStringLiteral("cannot open %1: No such file or directory").arg(missing));

    // The archive holds one entry despite the file's name: a single top-level .pkpass is enough
    // for the loader to call it a bundle.
    const QString bundleName = dir.filePath(QStringLiteral("two.pkpasses"));
    QFile bundle(bundleName);
    QVERIFY(bundle.open(QIODevice::WriteOnly));
    bundle.write(PackageBuilder()
                     .addFile(QStringLiteral("a.pkpass"), PackageBuilder::package(PackageBuilder::passObject("coupon")))
                     .build());
    // Closing writes out what QFile still buffers. Without it the loader could meet an empty or
    // partial file and report another error.
    bundle.close();
    QVERIFY(!loader.fromFile(bundleName));
    QCOMPARE(loader.error(), PassLoader::Error::BundleNotPass);
    // The directory exists, yet it counts as something that cannot be opened rather than as a file
    // that is no archive.
    QVERIFY(!loader.fromFile(dir.path()));
    QCOMPARE(loader.error(), PassLoader::Error::CannotOpen);
}

// Four ways in which a pass.json is listed in the archive but yields no bytes, each with its own
// reason in the warning.
void tst_Loader::unreadablePassJson_data()
{
    QTest::addColumn<QByteArray>("package");
    QTest::addColumn<QString>("warning");

    QTest::addRow("bad checksum")
        << PackageBuilder().addUnreadableFile(QStringLiteral("pass.json"), validPassJson).build()
        << QStringLiteral("pass.json cannot be read: its checksum does not match its data");
    QTest::addRow("encrypted") << PackageBuilder().addEncryptedFile(QStringLiteral("pass.json"), validPassJson).build()
                               << QStringLiteral("pass.json cannot be read: it is encrypted");
    QTest::addRow("unknown compression") << unknownCompressionPackage()
                                         << QStringLiteral("pass.json cannot be read: its compression method is not "
                                                           "supported");
    // Filling keeps the length and replaces the contents. The first byte 0xff has its three lowest
    // bits set: a last block of the reserved type 3, so inflating fails at the very start.
    RawZip::Member damaged = RawZip::deflated("pass.json", validPassJson);
    damaged.data.fill('\xff');
    QTest::addRow("no deflate stream") << RawZip().add(damaged).build()
                                       << QStringLiteral("pass.json cannot be read: its data is damaged or "
                                                         "incomplete");
}

// One warning that names the reason, instead of two parse errors of an empty document.
void tst_Loader::unreadablePassJson()
{
    QFETCH(QByteArray, package);
    QFETCH(QString, warning);

    MessageRecorder recorder;
    QVERIFY(!Pass::fromData(package));
    // Compares the whole list, so a second message after the named reason would fail the test.
    QCOMPARE(recorder.messages(), QStringList { MessageRecorder::libraryWarning(warning) });
}

void tst_Loader::moved()
{
    // Given an error first, so that the move has a state to carry over and the reset of the source
    // can be seen.
    PassLoader loader;
    QVERIFY(!loader.fromData("nothing"));
    PassLoader other(std::move(loader));
    QCOMPARE(other.error(), PassLoader::Error::NotAZipArchive);
    // A moved-from loader reads as a new one and still loads.
    QCOMPARE(loader.error(), PassLoader::Error::NoError); // NOLINT(bugprone-use-after-move)
    // No parent is passed, so the test itself has to delete the pass.
    std::unique_ptr<Pass> pass(loader.fromData(PackageBuilder::package(PackageBuilder::passObject("coupon"))));
    QVERIFY(pass);
}

void tst_Loader::jsonCounts_data()
{
    QTest::addColumn<QByteArray>("passJson");
    QTest::addColumn<qsizetype>("elements"); // of "x" when the pass loads
    QTest::addColumn<QString>("warning"); // the only one, when it does not

    // Taken from the library's own constants, so the rows follow when a limit is changed.
    const qsizetype containers = PassPrivate::maximumJsonContainers;
    const qsizetype values = PassPrivate::maximumJsonValues;
    const QString tooManyContainers
        = QStringLiteral("pass.json holds more than the limit of %1 objects and arrays").arg(containers);
    const QString tooManyValues = QStringLiteral("pass.json holds more than the limit of %1 values").arg(values);

    // The root, "generic" and "x" use up three containers, so limit - 3 empty objects land exactly
    // on the limit and must load. One more, limit - 2, is the first count to be refused.
    QTest::addRow("objects at the limit") << passWithArray("{}", containers - 3) << containers - 3 << QString();
    QTest::addRow("one object beyond") << passWithArray("{}", containers - 2) << qsizetype(0) << tooManyContainers;
    // Each copy of [[]] adds two arrays. With a limit of 100 that is 49 copies, 98 arrays, and
    // with the three around them 101. The halving needs an even limit: with 101 the sum would be
    // 101 again and no longer beyond.
    QTest::addRow("one array beyond") << passWithArray("[[]]", (containers - 2) / 2) << qsizetype(0)
                                      << tooManyContainers;
    // Seven values surround the numbers, so limit - 7 zeros fit exactly and limit - 6 are one too
    // many. The numbers add no container.
    QTest::addRow("numbers at the limit") << passWithArray("0", values - 7) << values - 7 << QString();
    QTest::addRow("one number beyond") << passWithArray("0", values - 6) << qsizetype(0) << tooManyValues;
    // Two values each: a key and its value.
    const QByteArray members = QByteArray(R"("k":0,)").repeated((values - 7) / 2 + 1).chopped(1);
    // With a limit of 100, the members number 93 / 2 + 1 = 47 and hold 94 values; the seven others
    // make it 101. An odd limit is passed by two, since a member cannot be split.
    QTest::addRow("one member beyond") << R"({"formatVersion":1,"generic":{},"x":{)" + members + "}}" << qsizetype(0)
                                       << tooManyValues;
    // White space between the braces is no member, so this row has to come out like the one with
    // plain "{}".
    QTest::addRow("spaced empty objects at the limit")
        << passWithArray("{ \n}", containers - 3) << containers - 3 << QString();
    // "]}" occurs once, at the end, so one comma is put behind the last object. The text needs the
    // repair to load, and the stray comma must not push it over the limit.
    QTest::addRow("trailing commas at the limit, repaired")
        << passWithArray("{}", containers - 3).replace("]}", ",]}") << containers - 3 << QString();
    // The 100000 arrays, the root and "generic" make 100002 containers. The expected warning is
    // the one about their number, not a parse error about their depth.
    QTest::addRow("arrays 100000 deep") << R"({"formatVersion":1,"generic":{},"x":)" + QByteArray(100000, '[')
            + QByteArray(100000, ']')
            + "}" << qsizetype(0) << tooManyContainers;
    // Commas that separate nothing still count towards the values, so a text that is no JSON at
    // all is refused by the limit before a parser sees it.
    QTest::addRow("4 Mi stray commas") << R"({"formatVersion":1,"generic":{})" + QByteArray(4 * 1024 * 1024, ',') + "}"
                                       << qsizetype(0) << tooManyValues;
    // Each repetition holds two opening brackets and a comma, so outside a string one element
    // alone would pass the container limit. The quotes inside are escaped and must not be taken
    // for the string's end.
    const QByteArray brackets = QByteArray(R"([{\"x\":0,)").repeated(containers);
    QTest::addRow("brackets and commas in strings do not count")
        << passWithArray('"' + brackets + '"', 2) << qsizetype(2) << QString();
}

// The parser spends about a hundred bytes on each value; counted before parsing, a
// small file of millions of tiny values is refused as too large.
void tst_Loader::jsonCounts()
{
    QFETCH(QByteArray, passJson);
    QFETCH(qsizetype, elements);
    QFETCH(QString, warning);

    const QByteArray package = packageWithPassJson(passJson);
    MessageRecorder recorder;
    PassLoader loader;
    std::unique_ptr<Pass> pass(loader.fromData(package));
    // Messages are not compared in this branch, because the row with the trailing comma loads with
    // a warning about the first parse.
    if (warning.isEmpty()) {
        QVERIFY(pass);
        // Counting the elements shows that the pass holds the whole array, not a shortened one.
        QCOMPARE(pass->passJson().value(QLatin1String("x")).toArray().size(), elements);
        QCOMPARE(loader.error(), PassLoader::Error::NoError);
        return;
    }
    QVERIFY(!pass);
    QCOMPARE(loader.error(), PassLoader::Error::TooLarge);
    QCOMPARE(loader.errorString(), warning);
    // A single warning means that no parse error follows the refusal.
    QCOMPARE(recorder.messages(), QStringList { MessageRecorder::libraryWarning(warning) });
}

void tst_Loader::bundleEntries_data()
{
    // The compression travels as an int and is cast back to the enumeration where the test builds
    // the bundle.
    QTest::addColumn<int>("compression");
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("pictureAfterChange");
    // Two compressions with three rows each give six rows, as an entry's bytes may lie in the
    // bundle deflated or as they are.
    for (const auto &[name, compression] :
         { std::pair { "deflated", PackageBuilder::Deflated }, std::pair { "stored", PackageBuilder::Stored } }) {
        QTest::addRow("%s, unchanged", name) << int(compression) << u"none"_s << true;
        QTest::addRow("%s, rewritten in place", name) << int(compression) << u"rewrite"_s << false;
        QTest::addRow("%s, removed", name) << int(compression) << u"remove"_s << false;
    }
}

// A pass of a bundle's entry keeps none of its bytes and no descriptor: each picture is
// inflated from the file again, and nothing comes once the file is another.
void tst_Loader::bundleEntries()
{
    QFETCH(int, compression);
    QFETCH(QString, change);
    QFETCH(bool, pictureAfterChange);

    // Returns the inner package along with the bundle around it, since rawData() has to match the
    // former. The coupon is put in first, so that taking the first entry instead of the named one
    // would show in the type.
    const auto bundle = [&](const QColor &color) {
        const QByteArray package = PackageBuilder()
                                       .addPassJson(PackageBuilder::passObject("generic"))
                                       .addFile(u"strip.png"_s, filledPng(QSize(30, 20), color))
                                       .addFile(u"strip@2x.png"_s, filledPng(QSize(60, 40), color))
                                       .build();
        return std::pair { package,
                           PackageBuilder()
                               .addFile(u"other.pkpass"_s,
                                        PackageBuilder::package(PackageBuilder::passObject("coupon")))
                               .addFile(u"entry.pkpass"_s, package, PackageBuilder::Compression(compression))
                               .build() };
    };
    const auto [red, redBundle] = bundle(Qt::red);
    QTemporaryDir dir;
    const QString fileName = dir.filePath(u"bundle.pkpasses"_s);
    {
        // The block closes the file, which writes out its buffer and gives back the descriptor
        // before the count below.
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(redBundle);
    }
    const qsizetype descriptors = openDescriptors();

    PassLoader loader;
    // The entry is addressed by its name inside the bundle; the pass it gives behaves like one
    // loaded from a package file.
    const std::unique_ptr<Pass> pass(loader.fromBundleEntry(fileName, u"entry.pkpass"_s));
    QVERIFY2(pass, qPrintable(loader.errorString()));
    QCOMPARE(pass->type(), Pass::Generic);
    QCOMPARE(openDescriptors(), descriptors);
    QCOMPARE(pass->rawData(), red);
    // Reads the picture at ratio 1 and leaves ratio 2 for the check after the change, where a
    // cached picture would prove nothing.
    QCOMPARE(pass->image(u"strip"_s, 1).pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(openDescriptors(), descriptors);

    if (change == u"rewrite") {
        QTest::qWait(20); // another modification time
        // Opening with WriteOnly empties the existing file and fills it anew, so the path still
        // leads to a readable bundle with an entry of the same name, now blue.
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bundle(Qt::blue).second);
    } else if (change == u"remove") {
        // With no descriptor held the contents are gone for the pass; an open one would still let
        // it read a removed file.
        QVERIFY(QFile::remove(fileName));
    }
    checkReadsAfterChange(*pass, pictureAfterChange, descriptors);
}

void tst_Loader::bundleEntryThatIsNot_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<PassLoader::Error>("error");
    // One archive serves four rows: a name it lacks, a folder, an entry with a bad checksum, and
    // an entry that reads well but is no package.
    const QByteArray bundle
        = PackageBuilder()
              .addFile(u"a.pkpass"_s, PackageBuilder::package(PackageBuilder::passObject("generic")))
              .addFile(u"text.pkpass"_s, "not a pass")
              .addUnreadableFile(u"broken.pkpass"_s, "damaged")
              .addDirectory(u"folder"_s)
              .build();
    QTest::addRow("missing entry") << bundle << u"b.pkpass"_s << PassLoader::Error::CannotOpen;
    QTest::addRow("a directory") << bundle << u"folder"_s << PassLoader::Error::CannotOpen;
    QTest::addRow("an entry that fails its checksum") << bundle << u"broken.pkpass"_s << PassLoader::Error::CannotOpen;
    // The entry itself can be read, so the error speaks of its contents; the rows with CannotOpen
    // fail before there are any contents to judge.
    QTest::addRow("an entry that is no archive") << bundle << u"text.pkpass"_s << PassLoader::Error::NotAZipArchive;
    QTest::addRow("a file that is no archive")
        << QByteArray("plain text") << u"a.pkpass"_s << PassLoader::Error::CannotOpen;
    // One byte above the bound once inflated. The zeros deflate well, so the file on disk stays
    // small.
    QTest::addRow("an entry beyond the member bound")
        << RawZip().add(RawZip::deflatedZeros("big.pkpass", quint32(ZipArchive::maximumMemberSize + 1))).build()
        << u"big.pkpass"_s << PassLoader::Error::CannotOpen;
}

void tst_Loader::bundleEntryThatIsNot()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, entry);
    QFETCH(PassLoader::Error, error);
    QTemporaryDir dir;
    const QString fileName = dir.filePath(u"bundle.pkpasses"_s);
    QFile out(fileName);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(file);
    // Writes the buffer out before the loader opens the same path.
    out.close();
    PassLoader loader;
    QVERIFY(!loader.fromBundleEntry(fileName, entry));
    QCOMPARE(loader.error(), error);
    QVERIFY(!loader.errorString().isEmpty());
}

// Sets up a QCoreApplication, which is enough here: QImage reads pictures without a window system.
QTEST_GUILESS_MAIN(tst_Loader)
void tst_Loader::fileRegions_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("pictureAfterChange");

    QTest::addRow("whole file, unchanged") << QByteArray() << QByteArray() << QString() << true;
    // The package starts at byte 1000 and 77 foreign bytes follow it, so both offset and length
    // have to be respected.
    QTest::addRow("region amid other bytes") << QByteArray(1000, 'x') << QByteArray(77, 'y') << QString() << true;
    QTest::addRow("replaced by a rename") << QByteArray() << QByteArray() << u"rename"_s << false;
    QTest::addRow("rewritten in place") << QByteArray() << QByteArray() << u"rewrite"_s << false;
    QTest::addRow("truncated") << QByteArray(10, 'x') << QByteArray() << u"truncate"_s << false;
    QTest::addRow("removed") << QByteArray() << QByteArray() << u"remove"_s << false;
}

// A pass read from a file when asked for: nothing of the package and no descriptor
// stays behind, and a file that is no longer the one loaded gives nothing, not the
// bytes of another.
void tst_Loader::fileRegions()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QFETCH(QString, change);
    QFETCH(bool, pictureAfterChange);

    const auto package = [](const QColor &color) {
        return PackageBuilder()
            .addPassJson(PackageBuilder::passObject("generic"))
            .addFile(u"strip.png"_s, filledPng(QSize(30, 20), color))
            .addFile(u"strip@2x.png"_s, filledPng(QSize(60, 40), color))
            .build();
    };
    const QByteArray red = package(Qt::red);
    QTemporaryDir dir;
    const QString fileName = dir.filePath(u"region.bin"_s);
    {
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The region to load begins at before.size() and is red.size() bytes long.
        file.write(before + red + after);
    }
    const qsizetype descriptors = openDescriptors();

    PassLoader loader;
    const std::unique_ptr<Pass> pass(loader.fromFileRegion(fileName, before.size(), red.size()));
    QVERIFY(pass);
    QCOMPARE(pass->type(), Pass::Generic);
    QCOMPARE(openDescriptors(), descriptors);
    QCOMPARE(pass->rawData(), red);
    QCOMPARE(pass->image(u"strip"_s, 1).pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(openDescriptors(), descriptors);

    // Another package of the same size, so that only the file's identity tells.
    const QByteArray blue = package(Qt::blue);
    // A condition of the test rather than of the library: if the two packages differed in length,
    // the size alone could give the change away.
    QCOMPARE(blue.size(), red.size());
    if (change == u"rename") {
        const QString other = dir.filePath(u"other.bin"_s);
        QFile file(other);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(before + blue + after);
        file.close();
        // QFile::rename() does not overwrite an existing file, so the old one has to go first. The
        // path then leads to a different file of the same length.
        QVERIFY(QFile::remove(fileName));
        QVERIFY(QFile::rename(other, fileName));
    } else if (change == u"rewrite") {
        QTest::qWait(20); // another modification time
        QFile file(fileName);
        // ReadWrite keeps the contents, unlike WriteOnly. Just the region is overwritten, and
        // length and path stay as they were, which leaves the modification time to tell.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.seek(before.size()));
        file.write(blue);
    } else if (change == u"truncate") {
        // Cuts the file in the middle of the package, so the region reaches past the new end.
        QVERIFY(QFile::resize(fileName, before.size() + red.size() / 2));
    } else if (change == u"remove") {
        QVERIFY(QFile::remove(fileName));
    }
    checkReadsAfterChange(*pass, pictureAfterChange, descriptors);
}

void tst_Loader::regionBeyondTheFile()
{
    QTemporaryDir dir;
    const QString fileName = dir.filePath(u"short.pkpass"_s);
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(PackageBuilder::package(PackageBuilder::passObject("generic")));
    file.close();
    PassLoader loader;
    // Offset 10 with the full length ends 10 bytes behind the end of the file. The region is
    // refused, not shortened to what is there.
    QVERIFY(!loader.fromFileRegion(fileName, 10, file.size()));
    QCOMPARE(loader.error(), PassLoader::Error::CannotOpen);
    QVERIFY(!loader.fromFileRegion(dir.filePath(u"missing.pkpass"_s)));
    QCOMPARE(loader.error(), PassLoader::Error::CannotOpen);
}

// A FIFO is refused at once rather than waited on for a writer.
void tst_Loader::regionOfAFifo()
{
    QTemporaryDir dir;
    const QString fileName = dir.filePath(u"pipe.pkpass"_s);
    // Mode 0600 lets the owner read and write, so missing permission is not what makes the load
    // fail.
    QCOMPARE(::mkfifo(QFile::encodeName(fileName).constData(), 0600), 0);
    PassLoader loader;
    // An ordinary open for reading would block here, and the test would hang instead of failing.
    QVERIFY(!loader.fromFileRegion(fileName));
    QCOMPARE(loader.error(), PassLoader::Error::CannotOpen);
}

#include "tst_loader.moc"
