#include <zentrin/passloader.h>

#include "messagerecorder.h"
#include "packagebuilder.h"
#include "rawzip.h"
#include "ziparchive_p.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Zentrin;

namespace {

const QByteArray validPassJson = R"({"formatVersion":1,"generic":{}})";

QByteArray packageWithPassJson(const QByteArray &passJson)
{
    return PackageBuilder().addFile(QStringLiteral("pass.json"), passJson).build();
}

// A package whose "pass.json" is stored under a compression method no reader knows.
QByteArray unknownCompressionPackage()
{
    RawZip::Member member = RawZip::stored("pass.json", validPassJson);
    member.method = 6; // implode
    return RawZip().add(member).build();
}

} // namespace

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
};

void tst_Loader::failures_data()
{
    QTest::addColumn<QByteArray>("package");
    QTest::addColumn<PassLoader::Error>("error");
    QTest::addColumn<QString>("errorString");

    const QByteArray pass = packageWithPassJson(validPassJson);
    QTest::addRow("empty data") << QByteArray() << PassLoader::Error::NotAZipArchive
                                << QStringLiteral("not a ZIP archive");
    QTest::addRow("text") << QByteArray("no archive") << PassLoader::Error::NotAZipArchive
                          << QStringLiteral("not a ZIP archive");
    QTest::addRow("ZIP without pass.json")
        << PackageBuilder().addFile(QStringLiteral("icon.png"), "x").build() << PassLoader::Error::NoPassJson
        << QStringLiteral("the archive has no pass.json");
    QTest::addRow("pass.json only in a folder")
        << PackageBuilder().addFile(QStringLiteral("en.lproj/pass.json"), validPassJson).build()
        << PassLoader::Error::NoPassJson << QStringLiteral("the archive has no pass.json");
    QTest::addRow("bundle")
        << PackageBuilder().addFile(QStringLiteral("a.pkpass"), pass).addFile(QStringLiteral("b.pkpass"), pass).build()
        << PassLoader::Error::BundleNotPass << QStringLiteral("a bundle of passes rather than a pass");
    QTest::addRow("a folder named like a package is no bundle")
        << PackageBuilder().addFile(QStringLiteral("a.pkpass/pass.json"), validPassJson).build()
        << PassLoader::Error::NoPassJson << QStringLiteral("the archive has no pass.json");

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
    QTest::addRow("not JSON") << packageWithPassJson("{\"generic\":") << PassLoader::Error::InvalidJson
                              << QStringLiteral("pass.json is not valid JSON: unterminated object at offset 11");
    QTest::addRow("format version 2") << packageWithPassJson(R"({"formatVersion":2,"generic":{}})")
                                      << PassLoader::Error::UnsupportedFormatVersion
                                      << QStringLiteral("pass.json has the unsupported format version 2");
    QTest::addRow("no pass type") << packageWithPassJson(R"({"formatVersion":1})") << PassLoader::Error::NoPassType
                                  << QStringLiteral("pass.json names no pass type");
}

void tst_Loader::failures()
{
    QFETCH(QByteArray, package);
    QFETCH(PassLoader::Error, error);
    QFETCH(QString, errorString);

    // The specified loader gives the same null result and the same warnings.
    QStringList specifiedWarnings;
    {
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
    QCOMPARE(loader.error(), PassLoader::Error::NoError);
    QVERIFY(loader.errorString().isEmpty());

    // A success after a failure clears the reason.
    QVERIFY(!loader.fromData("nothing"));
    QCOMPARE(loader.error(), PassLoader::Error::NotAZipArchive);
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
        MessageRecorder recorder;
        QVERIFY(!loader.fromFile(missing));
        QCOMPARE(recorder.messages().size(), 1);
    }
    QCOMPARE(loader.error(), PassLoader::Error::CannotOpen);
    QCOMPARE(loader.errorString(), QStringLiteral("cannot open %1: No such file or directory").arg(missing));

    const QString bundleName = dir.filePath(QStringLiteral("two.pkpasses"));
    QFile bundle(bundleName);
    QVERIFY(bundle.open(QIODevice::WriteOnly));
    bundle.write(PackageBuilder()
                     .addFile(QStringLiteral("a.pkpass"), PackageBuilder::package(PackageBuilder::passObject("coupon")))
                     .build());
    bundle.close();
    QVERIFY(!loader.fromFile(bundleName));
    QCOMPARE(loader.error(), PassLoader::Error::BundleNotPass);
    QVERIFY(!loader.fromFile(dir.path()));
    QCOMPARE(loader.error(), PassLoader::Error::CannotOpen);
}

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
    QCOMPARE(recorder.messages(), QStringList { MessageRecorder::libraryWarning(warning) });
}

void tst_Loader::moved()
{
    PassLoader loader;
    QVERIFY(!loader.fromData("nothing"));
    PassLoader other(std::move(loader));
    QCOMPARE(other.error(), PassLoader::Error::NotAZipArchive);
    // A moved-from loader reads as a new one and still loads.
    QCOMPARE(loader.error(), PassLoader::Error::NoError); // NOLINT(bugprone-use-after-move)
    std::unique_ptr<Pass> pass(loader.fromData(PackageBuilder::package(PackageBuilder::passObject("coupon"))));
    QVERIFY(pass);
}

QTEST_GUILESS_MAIN(tst_Loader)
#include "tst_loader.moc"
