/*
 * Loads passes through Pass::fromData() and Pass::fromFile() and compares what comes out with the
 * exact list of warnings recorded meanwhile, where an empty list is an expectation too. Rows come
 * from the _data slots, and most are a pass.json text that a helper packs into an archive. Tests
 * that need files write them into one temporary directory kept for the whole run, so their names
 * must not clash. Some tests reach into the private part of the pass to watch its device, and the
 * last one changes logging settings of the whole process and puts them back.
 */
#include <zentrin/pass.h>

#include "messagerecorder.h"
#include "packagebuilder.h"
#include "pass_p.h"
#include "testimage.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLoggingCategory>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Zentrin;

namespace {

// Packs the text unchecked, so the same helper serves valid, broken and empty JSON.
QByteArray packageWithPassJson(const QByteArray &passJson)
{
    return PackageBuilder().addFile(QStringLiteral("pass.json"), passJson).build();
}

// The warning the loader writes for a failed parse of `json`, as QDebug composes it.
QString parseWarning(const char *prefix, const QByteArray &json)
{
    // Lets Qt's parser produce the message and the offset, so the expected text follows the Qt in
    // use instead of being written down here. The JSON handed in has to be one that fails to
    // parse, or the result describes no error.
    QJsonParseError error;
    QJsonDocument::fromJson(json, &error);
    return MessageRecorder::libraryWarning(QLatin1String(prefix) + QLatin1String(" \"") + error.errorString()
                                           + QLatin1String("\" ") + QString::number(error.offset));
}

// Keeps the order of the fields, so comparing the lists checks their order as well.
QStringList fieldKeys(const QList<Field> &fields)
{
    QStringList keys;
    for (const Field &field : fields)
        keys.append(field.key());
    return keys;
}

} // namespace

// QTest calls the private slots; the _data slot of a name runs before the test and its rows are
// fetched there.
class tst_Loading : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void acceptedFormatVersion_data();
    void acceptedFormatVersion();
    void typeDetection_data();
    void typeDetection();
    void rejectedPassJson_data();
    void rejectedPassJson();
    void trailingCommaRepair_data();
    void trailingCommaRepair();
    void notAPassPackage_data();
    void notAPassPackage();
    void oversizedPassJson();
    void fromFileMissing_data();
    void fromFileMissing();
    void fromFileOpensOnlyRegularFiles_data();
    void fromFileOpensOnlyRegularFiles();
    void fromFileReadsTheFile();
    void rawData_data();
    void rawData();
    void ownedByParent_data();
    void ownedByParent();
    void constructedPass();
    void loggingCategory();

private:
    // Shared by the tests that need files and removed together with this object. Since files stay
    // until then, each test uses file names of its own.
    QTemporaryDir m_dir;
};

// Each row must load without a warning. Together with the rejected rows they show the rule: the
// version is read as an integer, what cannot be read as one becomes 0, and values above 1 are
// refused.
void tst_Loading::acceptedFormatVersion_data()
{
    QTest::addColumn<QByteArray>("passJson");

    QTest::addRow("missing") << QByteArray(R"({"generic":{}})");
    QTest::addRow("1") << QByteArray(R"({"formatVersion":1,"generic":{}})");
    QTest::addRow("0") << QByteArray(R"({"formatVersion":0,"generic":{}})");
    QTest::addRow("-3") << QByteArray(R"({"formatVersion":-3,"generic":{}})");
    QTest::addRow("string 1") << QByteArray(R"({"formatVersion":"1","generic":{}})");
    // The text "2" is not converted to a number; if it were, the pass would be refused.
    QTest::addRow("string 2 reads as 0") << QByteArray(R"({"formatVersion":"2","generic":{}})");
    QTest::addRow("1.5") << QByteArray(R"({"formatVersion":1.5,"generic":{}})");
    // Not cut down to 2, which would be refused: a number that is not whole counts as no integer
    // at all.
    QTest::addRow("fraction 2.5 reads as 0") << QByteArray(R"({"formatVersion":2.5,"generic":{}})");
    // 1e10 is larger than 2147483647, the greatest 32-bit integer, and so does not fit.
    QTest::addRow("beyond 32 bits reads as 0") << QByteArray(R"({"formatVersion":1e10,"generic":{}})");
    QTest::addRow("boolean true reads as 0") << QByteArray(R"({"formatVersion":true,"generic":{}})");
    QTest::addRow("null") << QByteArray(R"({"formatVersion":null,"generic":{}})");
}

void tst_Loading::acceptedFormatVersion()
{
    QFETCH(QByteArray, passJson);
    MessageRecorder recorder;
    std::unique_ptr<Pass> pass(Pass::fromData(packageWithPassJson(passJson)));
    QVERIFY(pass);
    QCOMPARE(pass->type(), Pass::Generic);
    // A strange version is accepted silently, not merely tolerated with a message.
    QCOMPARE(recorder.messages(), QStringList());
}

void tst_Loading::typeDetection_data()
{
    QTest::addColumn<QByteArray>("passJson");
    QTest::addColumn<Pass::Type>("type");
    // The keys tell which member the fields were read from, which the type alone would not show.
    QTest::addColumn<QStringList>("primaryFieldKeys");

    const struct
    {
        const char *member;
        Pass::Type type;
    } alone[] = {
        { "boardingPass", Pass::BoardingPass }, { "coupon", Pass::Coupon },       { "eventTicket", Pass::EventTicket },
        { "generic", Pass::Generic },           { "storeCard", Pass::StoreCard },
    };
    for (const auto &row : alone) {
        // For "coupon" this gives
        // {"formatVersion":1,"coupon":{"primaryFields":[{"key":"k","value":"v"}]}}.
        const QByteArray json = QByteArray(R"({"formatVersion":1,")") + row.member
            + QByteArray(R"(":{"primaryFields":[{"key":"k","value":"v"}]}})");
        QTest::addRow("%s alone", row.member) << json << row.type << QStringList { QStringLiteral("k") };
    }

    // Here the winner stands second in the text, so precedence does not follow the order of
    // writing. The members hold different keys, "e" and "c", to show that the fields come from the
    // winner too.
    QTest::addRow("coupon wins over eventTicket")
        << QByteArray(R"({"eventTicket":{"primaryFields":[{"key":"e"}]},"coupon":{"primaryFields":[{"key":"c"}]}})")
        << Pass::Coupon << QStringList { QStringLiteral("c") };
    QTest::addRow("boardingPass wins over storeCard")
        << QByteArray(R"({"storeCard":{"primaryFields":[{"key":"s"}]},"boardingPass":{"primaryFields":[{"key":"b"}]}})")
        << Pass::BoardingPass << QStringList { QStringLiteral("b") };
    QTest::addRow("generic wins over storeCard written first")
        << QByteArray(R"({"storeCard":{"primaryFields":[{"key":"s"}]},"generic":{"primaryFields":[{"key":"g"}]}})")
        << Pass::Generic << QStringList { QStringLiteral("g") };
    // The presence of the member decides, whatever its value is. A value that is no object leaves
    // the type standing and the field lists empty.
    QTest::addRow("boardingPass holding a number")
        << QByteArray(R"({"boardingPass":5,"coupon":{}})") << Pass::BoardingPass << QStringList();
    QTest::addRow("eventTicket holding null")
        << QByteArray(R"({"eventTicket":null,"generic":{}})") << Pass::EventTicket << QStringList();
    // The array does contain an object with fields, but nothing looks inside it, so no key turns
    // up.
    QTest::addRow("coupon holding an array")
        << QByteArray(R"({"coupon":[{"primaryFields":[{"key":"x"}]}]})") << Pass::Coupon << QStringList();
}

void tst_Loading::typeDetection()
{
    QFETCH(QByteArray, passJson);
    QFETCH(Pass::Type, type);
    QFETCH(QStringList, primaryFieldKeys);

    MessageRecorder recorder;
    std::unique_ptr<Pass> pass(Pass::fromData(packageWithPassJson(passJson)));
    QVERIFY(pass);
    QCOMPARE(pass->type(), type);
    // Exactly the boarding passes are BoardingPass objects.
    QCOMPARE(qobject_cast<BoardingPass *>(pass.get()) != nullptr, type == Pass::BoardingPass);
    // Stricter than the cast above: the object must be of exactly that class, which a further
    // derived class would not be.
    QCOMPARE(pass->metaObject() == &BoardingPass::staticMetaObject, type == Pass::BoardingPass);
    // The type-specific data comes from the member that decided the type.
    QCOMPARE(fieldKeys(pass->primaryFields()), primaryFieldKeys);
    QCOMPARE(recorder.messages(), QStringList());
}

// Each row has one of two warnings, and the pass must be null.
void tst_Loading::rejectedPassJson_data()
{
    QTest::addColumn<QByteArray>("passJson");
    QTest::addColumn<QString>("warning");

    const QString unsupported = QStringLiteral("pass.json has unsupported format version!");
    const QString noType = QStringLiteral("pkpass file has no pass data structure!");
    QTest::addRow("format version 2") << QByteArray(R"({"formatVersion":2,"generic":{}})") << unsupported;
    // 2.0 is a whole number and reads as 2, unlike the accepted 2.5.
    QTest::addRow("format version 2.0") << QByteArray(R"({"formatVersion":2.0,"generic":{}})") << unsupported;
    QTest::addRow("format version 1000") << QByteArray(R"({"formatVersion":1000,"generic":{}})") << unsupported;
    // The text has two faults and the row expects one warning, so the version check has to come
    // first and end the load.
    QTest::addRow("version checked before the type") << QByteArray(R"({"formatVersion":2})") << unsupported;
    QTest::addRow("no type member") << QByteArray(R"({"formatVersion":1,"description":"d"})") << noType;
    // Near misses in spelling or case are not matched to a type.
    QTest::addRow("type names are case-sensitive") << QByteArray(R"({"Generic":{},"event_ticket":{}})") << noType;
    QTest::addRow("type member nested only") << QByteArray(R"({"nfc":{"generic":{}}})") << noType;
    // The text is valid JSON, so there is no parse error; but an array has no members, and the
    // search for a type finds none. The type inside the array's object is not looked at.
    QTest::addRow("top level is an array") << QByteArray(R"([{"formatVersion":1,"generic":{}}])") << noType;
}

void tst_Loading::rejectedPassJson()
{
    QFETCH(QByteArray, passJson);
    QFETCH(QString, warning);

    MessageRecorder recorder;
    std::unique_ptr<Pass> pass(Pass::fromData(packageWithPassJson(passJson)));
    QVERIFY(!pass);
    // Compares the complete list: one fault gives one message.
    QCOMPARE(recorder.messages(), QStringList { MessageRecorder::libraryWarning(warning) });
}

void tst_Loading::trailingCommaRepair_data()
{
    QTest::addColumn<QByteArray>("package");
    QTest::addColumn<QByteArray>("passJson"); // as the loader reads it
    QTest::addColumn<QByteArray>("repairedJson"); // as the repair leaves it
    QTest::addColumn<bool>("loads");
    QTest::addColumn<QString>("description");

    // Packs the JSON and also keeps it bare, since the expected warnings are worked out from the
    // unpacked text. The name goes through "%s" because addRow() takes a printf format and a
    // percent sign in a name would be misread.
    const auto addRow = [](const char *name, const QByteArray &json, const QByteArray &repaired, bool loads,
                           const char *description) {
        QTest::addRow("%s", name) << packageWithPassJson(json) << json << repaired << loads
                                  << QString::fromUtf8(description);
    };
    addRow("comma after the last member, the generic object", R"({"description":"d","generic":{},})",
           R"({"description":"d","generic":{}})", true, "d");
    addRow("comma after an array before a brace", R"({"description":"d","generic":{"primaryFields":[],}})",
           R"({"description":"d","generic":{"primaryFields":[]}})", true, "d");
    // The white space on both sides of the comma disappears along with it, which matters for
    // comparing the repaired text byte for byte.
    addRow("white space and line breaks around the comma", "{\"description\":\"d\",\"generic\":{}\n\t ,\r\n }",
           R"({"description":"d","generic":{}})", true, "d");
    // The characters },} inside the string look like a trailing comma. The description has to come
    // back with them, while the real one at the end goes.
    addRow("string contents are left alone", R"({"description":"a},}","generic":{},})",
           R"({"description":"a},}","generic":{}})", true, "a},}");
    // The string reads q",] once unescaped. Taking the \" for its end would expose the ,] behind
    // it to the repair.
    addRow("escaped quotes do not end a string", R"({"description":"q\",]","generic":{},})",
           R"({"description":"q\",]","generic":{}})", true, "q\",]");
    addRow("texts holding \"}  ,  }\", as a barcode message may, come back byte for byte",
           R"({"description":"}  ,  }","barcodes":[{"message":"}  ,  }"},],"generic":{}})",
           R"({"description":"}  ,  }","barcodes":[{"message":"}  ,  }"}],"generic":{}})", true, "}  ,  }");
    addRow("comma before a closing bracket", R"({"description":"d","generic":{"primaryFields":[{},]}})",
           R"({"description":"d","generic":{"primaryFields":[{}]}})", true, "d");
    addRow("comma after a string value before a brace", "{\"generic\":{},\"description\":\"d\",\n}",
           R"({"generic":{},"description":"d"})", true, "d");
    // Two commas on different levels go in the same repair: {"a":{},},} becomes {"a":{}}}.
    addRow("nested trailing commas all go", R"({"description":"d","generic":{"a":{},},})",
           R"({"description":"d","generic":{"a":{}}})", true, "d");
    // The repair takes one comma away and does not look again: ,,} becomes ,} and the second parse
    // fails. The offset in the second warning belongs to that shorter text.
    addRow("a doubled comma stays", R"({"description":"d","generic":{},,})", R"({"description":"d","generic":{},})",
           false, "");
    // There is nothing for the repair to remove, so both texts are the same and the two warnings
    // name the same error.
    addRow("a missing comma is not repaired", R"({"description":"d" "generic":{}})",
           R"({"description":"d" "generic":{}})", false, "");
    // An empty member is read successfully but is no JSON, and both parses complain.
    addRow("empty pass.json", "", "", false, "");
    // An unreadable pass.json has a warning of its own (tst_loader).
}

void tst_Loading::trailingCommaRepair()
{
    QFETCH(QByteArray, package);
    QFETCH(QByteArray, passJson);
    QFETCH(QByteArray, repairedJson);
    QFETCH(bool, loads);
    QFETCH(QString, description);

    // The first parse fails in each row, so this warning is expected even when the repair saves
    // the pass.
    QStringList warnings { parseWarning("Error parsing pass.json:", passJson) };
    if (!loads)
        warnings.append(parseWarning("JSON syntax workarounds didn't help either:", repairedJson));

    MessageRecorder recorder;
    std::unique_ptr<Pass> pass(Pass::fromData(package));
    // Checked before the result, so that a failing row shows the parser's messages first.
    QCOMPARE(recorder.messages(), warnings);
    QCOMPARE(bool(pass), loads);
    // The description shows that the repair did not touch the contents of strings.
    if (pass) {
        QCOMPARE(pass->type(), Pass::Generic);
        QCOMPARE(pass->description(), description);
    }
}

// Input that is simply not a pass package gives null in silence; warnings are kept for packages
// that have a pass.json with something wrong in it.
void tst_Loading::notAPassPackage_data()
{
    QTest::addColumn<QByteArray>("package");

    const QByteArray passJson = R"({"formatVersion":1,"generic":{}})";
    const QByteArray valid = packageWithPassJson(passJson);
    QTest::addRow("empty") << QByteArray();
    QTest::addRow("text") << QByteArray("this is not a ZIP archive, just some text");
    // The JSON would be a valid pass, but it has to come inside an archive.
    QTest::addRow("pass.json itself") << passJson;
    QTest::addRow("ZIP signature only") << QByteArray("PK\x03\x04", 4);
    // The list of a ZIP archive's members is at its end, so the first half lacks it although its
    // beginning looks right.
    QTest::addRow("first half of a package") << valid.left(valid.size() / 2);
    // Only the end-of-central-directory record: libzip writes no archive without members.
    QTest::addRow("archive without entries") << QByteArray("PK\x05\x06").append(18, '\0');
    QTest::addRow("no pass.json")
        << PackageBuilder().addFile(QStringLiteral("icon.png"), filledPng(QSize(3, 2), Qt::red)).build();
    QTest::addRow("pass.json in a sub-directory only")
        << PackageBuilder().addFile(QStringLiteral("sub/pass.json"), passJson).build();
    // Member names are compared with their case.
    QTest::addRow("Pass.json") << PackageBuilder().addFile(QStringLiteral("Pass.json"), passJson).build();
    // The valid JSON is there under another name, "x", which must not make up for the directory.
    QTest::addRow("pass.json is a directory")
        << PackageBuilder().addDirectory(QStringLiteral("pass.json")).addFile(QStringLiteral("x"), passJson).build();
}

void tst_Loading::notAPassPackage()
{
    QFETCH(QByteArray, package);
    MessageRecorder recorder;
    std::unique_ptr<Pass> pass(Pass::fromData(package));
    QVERIFY(!pass);
    // An empty list: none of these rows may log anything.
    QCOMPARE(recorder.messages(), QStringList());
}

void tst_Loading::oversizedPassJson()
{
    // Valid JSON once inflated, so only the bound keeps it from loading; it deflates to a few kilobytes.
    QByteArray passJson = R"({"formatVersion":1,"generic":{}})";
    passJson.append(ZipArchive::maximumMemberSize, ' ');
    const QByteArray package = PackageBuilder().addFile(QStringLiteral("pass.json"), passJson).build();
    // Checks the set-up: the spaces were deflated, so the size that is refused is the one after
    // inflating, 32 bytes above the bound.
    QVERIFY(package.size() < 1024 * 1024);

    MessageRecorder recorder;
    std::unique_ptr<Pass> pass(Pass::fromData(package));
    QVERIFY(!pass);
    QCOMPARE(recorder.messages(),
             QStringList { MessageRecorder::libraryWarning(QStringLiteral("pass.json is larger than the limit of ")
                                                           + QString::number(ZipArchive::maximumMemberSize)
                                                           + QStringLiteral(" bytes")) });
}

// The file name appears twice per row, as given and as the warning quotes it, since QDebug puts
// quotes around a QString and escapes those inside.
void tst_Loading::fromFileMissing_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("quotedFileName"); // as QDebug writes it

    // QVERIFY returns from this function when the directory could not be made, so no row with a
    // useless path is added.
    QVERIFY(m_dir.isValid());
    const QString plain = m_dir.filePath(QStringLiteral("missing.pkpass"));
    QTest::addRow("plain name") << plain << (u'"' + plain + u'"');
    // In the warning each inner quote gets a backslash: say "hi" turns into say \"hi\".
    const QString quote = m_dir.filePath(QStringLiteral("say \"hi\".pkpass"));
    QTest::addRow("name with double quotes")
        << quote << (u'"' + m_dir.path() + QStringLiteral("/say \\\"hi\\\".pkpass\""));
    // A missing folder on the way gives the same system message as a missing file.
    const QString directory = m_dir.filePath(QStringLiteral("no-such-dir/ticket.pkpass"));
    QTest::addRow("missing directory") << directory << (u'"' + directory + u'"');
}

void tst_Loading::fromFileMissing()
{
    QFETCH(QString, fileName);
    QFETCH(QString, quotedFileName);
    // Makes sure of the premise; a file left by another test would change the result.
    QVERIFY(!QFile::exists(fileName));

    MessageRecorder recorder;
    std::unique_ptr<Pass> pass(Pass::fromFile(fileName));
    QVERIFY(!pass);
    QCOMPARE(recorder.messages(),
             QStringList { MessageRecorder::libraryWarning(QStringLiteral("Failed to open ") + quotedFileName
                                                           + QStringLiteral(" : \"No such file or directory\"")) });
}

void tst_Loading::fromFileOpensOnlyRegularFiles_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("loads");

    QVERIFY(m_dir.isValid());
    // Nothing ever writes to the FIFO: opening it for reading the usual way waits forever.
    const QString fifo = m_dir.filePath(QStringLiteral("pipe.pkpass"));
    // Readable for its owner, so the refusal is about the kind of file and not about permission.
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    // A link has to be judged by its target: this one leads to the FIFO and is refused, while the
    // one to the regular file further down loads.
    const QString fifoLink = m_dir.filePath(QStringLiteral("pipe-link.pkpass"));
    QVERIFY(QFile::link(fifo, fifoLink));
    const QString pass = m_dir.filePath(QStringLiteral("regular.pkpass"));
    {
        // The block closes the file, so the package is completely on disk before the rows are
        // used.
        QFile file(pass);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(PackageBuilder().addPassJson(PackageBuilder::passObject("coupon")).build()) > 0);
    }
    const QString passLink = m_dir.filePath(QStringLiteral("regular-link.pkpass"));
    QVERIFY(QFile::link(pass, passLink));
    QTest::addRow("FIFO") << fifo << false;
    QTest::addRow("symbolic link to a FIFO") << fifoLink << false;
    // Reading this device never reaches an end, so it must be turned away before anything tries to
    // read it whole.
    QTest::addRow("character device") << QStringLiteral("/dev/zero") << false;
    QTest::addRow("directory") << m_dir.path() << false;
    QTest::addRow("symbolic link to a pass") << passLink << true;
}

// What is opened is looked at, not the name: anything but a regular file is refused at
// once, with the usual warning.
void tst_Loading::fromFileOpensOnlyRegularFiles()
{
    QFETCH(QString, fileName);
    QFETCH(bool, loads);

    MessageRecorder recorder;
    std::unique_ptr<Pass> pass(Pass::fromFile(fileName));
    // A load that waits for a writer would never get this far, so the FIFO rows also fail by
    // hanging.
    QCOMPARE(bool(pass), loads);
    if (loads) {
        QCOMPARE(pass->type(), Pass::Coupon);
        QVERIFY(recorder.messages().isEmpty());
        return;
    }
    // The name is put between the quotes as it is, which works because none of these rows has a
    // name that needs escaping.
    QCOMPARE(recorder.messages(),
             QStringList { MessageRecorder::libraryWarning(QStringLiteral("Failed to open \"") + fileName
                                                           + QStringLiteral("\" : \"not a regular file\"")) });
}

void tst_Loading::fromFileReadsTheFile()
{
    const QByteArray package = PackageBuilder().addPassJson(PackageBuilder::passObject("storeCard")).build();
    const QString fileName = m_dir.filePath(QStringLiteral("card.pkpass"));
    {
        // The file is closed at the end of the block, so that the load sees all of it.
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(package), package.size());
    }

    MessageRecorder recorder;
    std::unique_ptr<Pass> pass(Pass::fromFile(fileName));
    QVERIFY(pass);
    QCOMPARE(pass->type(), Pass::StoreCard);
    QCOMPARE(pass->organizationName(), QStringLiteral("Example Org"));
    QCOMPARE(pass->rawData(), package);

    // rawData() reads the file as it is on disk now.
    {
        // Appends behind the finished archive while the pass stays alive. The block makes sure the
        // four bytes are written out before rawData() is asked.
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::Append));
        file.write("tail");
    }
    // The added bytes show up, so the pass neither keeps a copy nor stops at the length it was
    // loaded with. A pass of a file region differs: after a change it gives nothing.
    QCOMPARE(pass->rawData(), package + "tail");
    QCOMPARE(recorder.messages(), QStringList());

    // A file that is no package gives null without a warning.
    const QString textName = m_dir.filePath(QStringLiteral("text.pkpass"));
    {
        QFile file(textName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a package at all");
    }
    QVERIFY(!Pass::fromFile(textName));
    QCOMPARE(recorder.messages(), QStringList());
}

// Both ways of loading have to behave alike, though the device behind the pass is made from a file
// in one and from memory in the other.
void tst_Loading::rawData_data()
{
    QTest::addColumn<bool>("fromFile");
    QTest::addRow("from data") << false;
    QTest::addRow("from file") << true;
}

void tst_Loading::rawData()
{
    QFETCH(bool, fromFile);

    const QByteArray package = PackageBuilder()
                                   .addPassJson(PackageBuilder::passObject("coupon"))
                                   .addFile(QStringLiteral("icon.png"), filledPng(QSize(3, 2), Qt::red))
                                   .build();
    std::unique_ptr<Pass> pass;
    if (fromFile) {
        const QString fileName = m_dir.filePath(QStringLiteral("coupon.pkpass"));
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(package);
        // Closed before loading, since the file object lives on to the end of this branch and its
        // buffer would not be written out in time.
        file.close();
        pass.reset(Pass::fromFile(fileName));
    } else {
        pass.reset(Pass::fromData(package));
    }
    QVERIFY(pass);
    QCOMPARE(pass->rawData(), package);

    // Borrowed from the private part of the pass, which goes on owning it; the test must not
    // delete it.
    QIODevice *device = PassPrivate::get(pass.get())->device.get();
    QVERIFY(device);
    // Any place other than the start or the end would do. rawData() has to read from the first
    // byte nevertheless and then return to 7.
    QVERIFY(device->seek(7));
    QCOMPARE(pass->rawData(), package);
    QCOMPARE(device->pos(), 7);

    // Reading an image goes through the archive over the same device.
    QVERIFY(!pass->icon().isNull());
    // Where the archive leaves the device after reading the icon is its own affair, so the
    // position is noted rather than assumed. rawData() must put it back, because the archive goes
    // on using the same device.
    const qint64 position = device->pos();
    QCOMPARE(pass->rawData(), package);
    QCOMPARE(device->pos(), position);
}

// Two classes and two ways of loading make four rows, as each takes the parent along its own path.
void tst_Loading::ownedByParent_data()
{
    QTest::addColumn<bool>("fromFile");
    QTest::addColumn<QByteArray>("package");

    const QByteArray generic = PackageBuilder::package(PackageBuilder::passObject("generic"));
    const QByteArray boarding = PackageBuilder::package(PackageBuilder::passObject("boardingPass"));
    QTest::addRow("generic from data") << false << generic;
    QTest::addRow("boarding pass from data") << false << boarding;
    QTest::addRow("generic from file") << true << generic;
    QTest::addRow("boarding pass from file") << true << boarding;
}

void tst_Loading::ownedByParent()
{
    QFETCH(bool, fromFile);
    QFETCH(QByteArray, package);

    // Made on the heap so that it can be deleted in the middle of the test. If a check before that
    // fails, it is simply left behind.
    auto *parent = new QObject;
    Pass *pass = nullptr;
    if (fromFile) {
        const QString fileName = m_dir.filePath(QStringLiteral("owned.pkpass"));
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(package);
        file.close();
        pass = Pass::fromFile(fileName, parent);
    } else {
        pass = Pass::fromData(package, parent);
    }
    QVERIFY(pass);
    QCOMPARE(pass->parent(), parent);
    // The pass is the sole child, so no helper object has been hung on the caller's parent.
    QCOMPARE(parent->children(), QObjectList { pass });

    // A QPointer turns null when its object is destroyed, which lets the test look after the
    // deletion without touching freed memory.
    const QPointer<Pass> guardedPass(pass);
    const QPointer<QIODevice> guardedDevice(PassPrivate::get(pass)->device.get());
    QVERIFY(guardedDevice);
    QVERIFY(guardedDevice->isOpen());
    // Without a parent, the device is not deleted by Qt's object tree; its release has to come
    // from the pass that holds it.
    QVERIFY(!guardedDevice->parent());
    // Deletes the pass as a child, and with it the device. Both guards must be null afterwards.
    delete parent;
    QVERIFY(!guardedPass);
    QVERIFY(!guardedDevice);
}

// Passes made without a package have no device or archive, and the getters have to answer with
// empty values instead of reaching for them.
void tst_Loading::constructedPass()
{
    Pass pass(Pass::StoreCard);
    QCOMPARE(pass.type(), Pass::StoreCard);
    QCOMPARE(pass.rawData(), QByteArray());
    QVERIFY(PassPrivate::get(&pass)->messages.isEmpty());
    QCOMPARE(pass.logoText(), QString());
    QVERIFY(!pass.hasIcon());
    QVERIFY(pass.icon().isNull());
    QVERIFY(pass.primaryFields().isEmpty());

    QObject parent;
    // Belongs to the parent above and goes with it at the end of the function.
    auto *boardingPass = new BoardingPass(&parent);
    QCOMPARE(boardingPass->type(), Pass::BoardingPass);
    QCOMPARE(boardingPass->parent(), &parent);
    QCOMPARE(boardingPass->rawData(), QByteArray());
    QVERIFY(boardingPass->backFields().isEmpty());

    // Values of the enumeration's range that name no type do not index past the type table.
    for (int outside : { 5, 7 }) {
        // The odd number is kept and given back by type(), while fields() finds no type data to
        // read and returns an empty list.
        Pass invalid { Pass::Type(outside) };
        QCOMPARE(int(invalid.type()), outside);
        QVERIFY(invalid.fields().isEmpty());
    }
}

// Catches the library's logging category through a filter, checks which levels are on by default,
// then switches its warnings off by a rule. Filter and rules hold for the whole process, so both
// are set back.
void tst_Loading::loggingCategory()
{
    // Static because the filter is a plain function pointer: the lambda below cannot capture, but
    // it can use static variables.
    static const QLoggingCategory *library = nullptr;
    static QLoggingCategory::CategoryFilter defaultFilter = nullptr;
    // Installing the default filter again hands it back; ours then runs on existing categories at once.
    defaultFilter = QLoggingCategory::installFilter(nullptr);
    QLoggingCategory::installFilter([](QLoggingCategory *category) {
        // Runs the usual filter first, so that watching the categories does not change their
        // levels.
        defaultFilter(category);
        if (qstrcmp(category->categoryName(), "ambrel.pkpass") == 0)
            library = category;
    });
    // The category exists once the library has warned at least once.
    {
        MessageRecorder recorder;
        // Version 9 is refused with a warning, which brings the category into being if no earlier
        // test has done so.
        QVERIFY(!Pass::fromData(packageWithPassJson(R"({"formatVersion":9})")));
        QCOMPARE(recorder.messages(),
                 QStringList {
                     MessageRecorder::libraryWarning(QStringLiteral("pass.json has unsupported format version!")) });
    }
    // Put back before the checks below, each of which leaves the function when it fails.
    QLoggingCategory::installFilter(defaultFilter);
    // Null here would mean that no category of that name passed the filter, and the lines below
    // would follow a null pointer.
    QVERIFY(library);
    QVERIFY(!library->isDebugEnabled());
    QVERIFY(library->isInfoEnabled());
    QVERIFY(library->isWarningEnabled());
    QVERIFY(library->isCriticalEnabled());

    // Qt's logging rules switch the warnings off.
    QLoggingCategory::setFilterRules(QStringLiteral("ambrel.pkpass.warning=false"));
    {
        // New rules act on existing categories at once. The two loads would give one warning each,
        // an unsupported version and a missing file, and both must be silent now.
        MessageRecorder recorder;
        QVERIFY(!Pass::fromData(packageWithPassJson(R"({"formatVersion":9})")));
        QVERIFY(!Pass::fromFile(m_dir.filePath(QStringLiteral("absent.pkpass"))));
        QCOMPARE(recorder.messages(), QStringList());
    }
    // An empty set of rules removes the one set above, so warnings are logged again.
    QLoggingCategory::setFilterRules(QString());
}

// A QCoreApplication suffices: pictures are decoded here but never shown.
QTEST_GUILESS_MAIN(tst_Loading)
#include "tst_loading.moc"
