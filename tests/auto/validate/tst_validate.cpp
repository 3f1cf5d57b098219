/*
 * Runs PassValidator over passes built in memory and checks which findings come back. The helpers
 * start from one clean pass, change a value or a file, then hash, sign and pack the result, so a
 * signed variant differs from the clean pass just where the test wants it to. initTestCase() has
 * to create the certificate chains first, because the data rows sign their packages while the
 * table is being built. findings() then validates one package per row, and the remaining tests
 * cover empty reports, secrecy of the token, a missing file and the README's table of codes.
 */
#include <zentrin/passvalidator.h>

#include "rules_p.h"

#include "packagebuilder.h"
#include "packagefiles.h"
#include "rawzip.h"
#include "signing.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

#include <functional>

using namespace Zentrin;
using Signing::Credential;

namespace {

using File = PackageFile;
using Files = PackageFiles;
using Severity = ValidationFinding::Severity;

// The pass JSON and the subject of the signer's certificate both take the identifier and team from
// here, so the two sides agree unless a row deliberately changes one of them.
const QString passType = QStringLiteral("pass.com.example.hall");
const QString team = QStringLiteral("TEAM123456");
// Its 23 characters draw no length finding, unlike the eight-character token in the rows below.
// tokenNeverInFindings() searches the messages for this exact text.
const QString token = QStringLiteral("s3cret-t0ken-0123456789");

// Encodes a one-colour picture in memory. Only the size matters to the callers: 50 by 50 in place
// of 38 by 38, for example, makes an icon of the wrong size.
QByteArray png(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels. Without the fill, two calls could encode different
    // bytes, and the signature rows that build manifest and package from separate cleanFiles()
    // calls need identical ones.
    image.fill(Qt::darkBlue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A syntax error in the literal is not reported: fromJson() then gives a null document and the
// result is an empty object. A row that fails unexpectedly may therefore have a typing mistake in
// its JSON.
QJsonObject parse(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

// A pass with nothing to find.
QJsonObject cleanPassJson()
{
    // The raw string needs the delimiter j because the colour values contain a closing parenthesis
    // followed by a quote, which would end a plain raw literal early.
    QJsonObject pass = parse(R"j({
        "formatVersion": 1, "serialNumber": "HALL-1", "organizationName": "Example Hall", "description": "Ticket",
        "backgroundColor": "rgb(20, 20, 60)", "foregroundColor": "rgb(255, 255, 255)", "labelColor": "rgb(200, 200, 255)",
        "webServiceURL": "https://example.com/passes/",
        "barcodes": [{ "format": "PKBarcodeFormatQR", "message": "HALL-1", "messageEncoding": "iso-8859-1", "altText": "HALL-1" }],
        "eventTicket": {
            "primaryFields": [{ "key": "event", "label": "Event", "value": "Concert" }],
            "secondaryFields": [{ "key": "start", "label": "Start", "value": "2026-09-20T19:30+02:00",
                                  "dateStyle": "PKDateStyleLong", "timeStyle": "PKDateStyleShort" }]
        }
    })j");
    // These come from the constants rather than the literal, so that initTestCase() can issue a
    // signer certificate with the same identifiers.
    pass.insert(QStringLiteral("passTypeIdentifier"), passType);
    pass.insert(QStringLiteral("teamIdentifier"), team);
    pass.insert(QStringLiteral("authenticationToken"), token);
    return pass;
}

// Compact output has no whitespace after the closing brace. The trailing comma row depends on that
// when it inserts its comma before the last byte.
QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Builds the files that go into a package, without manifest or signature; signedPackage() or
// assemble() adds those. Rows pass a changed JSON here or alter the returned set with withFile()
// and withoutFile().
Files cleanFiles(const QJsonObject &passJson = cleanPassJson())
{
    // The icon edges are 38 times the density: 38, 76 and 114. Both catalogs hold the same single
    // key. The label "Start" is in neither of them, and cleanSignedPass() still expects an empty
    // report, so a label missing from both catalogs must draw no finding.
    return {
        { QStringLiteral("pass.json"), compact(passJson) },
        { QStringLiteral("icon.png"), png(38, 38) },
        { QStringLiteral("icon@2x.png"), png(76, 76) },
        { QStringLiteral("icon@3x.png"), png(114, 114) },
        { QStringLiteral("en.lproj/pass.strings"), QByteArray("/* English */\n\"Event\" = \"Event\";\n") },
        { QStringLiteral("de.lproj/pass.strings"), QByteArray("\"Event\" = \"Veranstaltung\";\n") },
    };
}

// Sets the value at a path such as "eventTicket.primaryFields[0].key"; an undefined value removes it.
QJsonValue setAt(const QJsonValue &container, QStringList steps, const QJsonValue &value)
{
    // At the end of the path the value replaces whatever was there. If it is undefined, it goes
    // back up one level, where the caller deletes the key or element instead of storing it.
    if (steps.isEmpty())
        return value;
    const QString step = steps.takeFirst();
    // A step in brackets addresses an array element, any other step an object key. If the
    // container is absent or of another type, toArray() and toObject() give an empty one, so
    // missing parents are created along the way.
    if (step.startsWith(u'[')) {
        QJsonArray array = container.toArray();
        // Drops the brackets: "[12]" has four characters, and the two from position 1 are "12".
        const int index = step.mid(1, step.size() - 2).toInt();
        // Pads a short array with empty objects so that the index exists. For "locations[0]" on a
        // pass without locations, the array grows from none to one, and that element is then
        // replaced.
        while (array.size() <= index)
            array.append(QJsonObject());
        // QJson containers are values, so the recursion works on a copy of the element. The
        // changed copy has to be written back at each level or the edit would be lost.
        const QJsonValue inner = setAt(array.at(index), steps, value);
        if (inner.isUndefined())
            array.removeAt(index);
        else
            array.replace(index, inner);
        return array;
    }
    QJsonObject object = container.toObject();
    const QJsonValue inner = setAt(object.value(step), steps, value);
    // Only the innermost level sees an undefined result, since the levels above get a container
    // back. Removing the last key of an object thus leaves an empty object in its parent.
    if (inner.isUndefined())
        object.remove(step);
    else
        object.insert(step, inner);
    return object;
}

// Returns a changed copy and leaves the caller's object alone, so one base object can serve
// several rows and calls can be nested. The path must begin with a key: a leading index would
// yield an array, which toObject() turns into an empty object.
QJsonObject with(QJsonObject object, const QString &path, const QJsonValue &value)
{
    // Matches either a run of characters without dot or opening bracket, or a bracketed number.
    // "eventTicket.primaryFields[0].key" gives "eventTicket", "primaryFields", "[0]" and "key";
    // the dots match nothing and are skipped.
    static const QRegularExpression step(QStringLiteral(R"([^.\[]+|\[\d+\])"));
    QStringList steps;
    for (auto it = step.globalMatch(path); it.hasNext();)
        steps.append(it.next().captured());
    return setAt(object, steps, value).toObject();
}

// The type must be spelled out, because a default QJsonValue is null. That would be stored as a
// JSON null instead of deleting the key.
const QJsonValue removed = QJsonValue(QJsonValue::Undefined);

// Makes copies of one value, for rows that test a limit on the number of entries, such as eleven
// locations.
QJsonArray repeated(const QJsonValue &value, int count)
{
    QJsonArray array;
    for (int i = 0; i < count; ++i)
        array.append(value);
    return array;
}

// Certificate periods are relative to the clock, so the chains keep their intended state whenever
// the tests run. A negative number gives a time in the past.
QDateTime yearsFromNow(int years)
{
    return QDateTime::currentDateTimeUtc().addYears(years);
}

} // namespace

// Qt Test calls initTestCase() before the other slots and findings_data() before findings(). The
// credentials below are therefore ready when the rows use them, and the tests read them without
// changing them.
class tst_Validate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void findings_data();
    void findings();
    void cleanSignedPass();
    void posterOnlyPass();
    void tokenNeverInFindings();
    void validateFile();
    void codesDocumented();

private:
    // Computes the manifest from the files as they are passed in, changes included. A deliberately
    // broken file is thus correctly hashed and signed, and the row meets the finding it is about
    // rather than a manifest mismatch. The signing time defaults to the moment of each call.
    QByteArray signedPackage(const Files &files, const Credential &signer, const QList<Credential> &chain,
                             const QDateTime &signingTime = QDateTime::currentDateTimeUtc()) const
    {
        const QByteArray manifest = Signing::manifestFor(files);
        return assemble(files, manifest, Signing::signDetached(manifest, signer, chain, signingTime));
    }
    // The usual chain carries just the intermediate. The root is not in the package and reaches
    // the validator through anchoredValidator().
    QByteArray signedPackage(const Files &files) const { return signedPackage(files, m_signer, { m_intermediate }); }
    QByteArray signedJson(const QJsonObject &passJson) const { return signedPackage(cleanFiles(passJson)); }
    // Shortcut for most rows: one path in the clean pass is set, or deleted when the value is
    // removed, and the result is signed with the regular signer.
    QByteArray signedWith(const QString &path, const QJsonValue &value) const
    {
        return signedJson(with(cleanPassJson(), path, value));
    }
    // Like signedWith(), but for a pass whose only style key is posterGeneric.
    QByteArray signedPoster(const QString &path, const QJsonValue &value) const
    {
        QJsonObject pass = cleanPassJson();
        // take() deletes eventTicket while handing over its content, so the pass never ends up
        // with two style keys, which would be an error of its own.
        pass.insert(QStringLiteral("posterGeneric"), pass.take(QStringLiteral("eventTicket")));
        return signedJson(with(pass, path, value));
    }
    // Trusts m_root and nothing else, so chains that end at m_otherRoot are expected to be
    // reported as untrusted.
    PassValidator anchoredValidator() const
    {
        PassValidator validator;
        validator.addTrustAnchors(m_root.certificatePem());
        return validator;
    }

    Credential m_root;
    Credential m_intermediate;
    Credential m_signer;
    // Its period ended a year ago, before any signature made by these tests.
    Credential m_expiredIntermediate;
    Credential m_shortIntermediate;
    // Never given to a validator as an anchor; it only issues the chain for the untrusted row.
    Credential m_otherRoot;
    // Has the right pass type and a good chain but a different team, so the team is the one thing
    // that disagrees with the pass.
    Credential m_otherTeamSigner;
};

// Issuers have to be created before the certificates they sign: root, then intermediate, then
// signer.
void tst_Validate::initTestCase()
{
    // Twenty years around today, so that neither root nor main intermediate expires in the row
    // that moves the reference time three years ahead.
    const Credential::Validity longLived { yearsFromNow(-10), yearsFromNow(10) };
    m_root = Credential::create({ QStringLiteral("Test Root CA"), {}, {} }, Credential::Authority, longLived);
    m_intermediate = Credential::create({ QStringLiteral("Test Intermediate"), {}, {} }, Credential::Authority,
                                        longLived, &m_root);
    // The second and third members carry the pass type and the team, which have to match
    // passTypeIdentifier and teamIdentifier in the JSON. The authorities leave them empty.
    const Signing::CertificateSubject signer { QStringLiteral("Pass Type ID: ") + passType, passType, team };
    m_signer = Credential::create(signer, Credential::Signer, Credential::currentYear(), &m_intermediate);
    m_expiredIntermediate = Credential::create({ QStringLiteral("Expired Intermediate"), {}, {} },
                                               Credential::Authority, { yearsFromNow(-5), yearsFromNow(-1) }, &m_root);
    // Valid now, expired by the time of a reference time years ahead.
    m_shortIntermediate = Credential::create({ QStringLiteral("Short Intermediate"), {}, {} }, Credential::Authority,
                                             { yearsFromNow(-1), yearsFromNow(1) }, &m_root);
    m_otherRoot = Credential::create({ QStringLiteral("Other Root CA"), {}, {} }, Credential::Authority, longLived);
    m_otherTeamSigner = Credential::create({ QStringLiteral("Other team"), passType, QStringLiteral("TEAM999999") },
                                           Credential::Signer, Credential::currentYear(), &m_intermediate);
}

// Builds each package while the table is filled. A row names one finding by severity, code and
// place, and further findings in the same report are allowed, so a change with side effects still
// fits in one row.
void tst_Validate::findings_data()
{
    QTest::addColumn<QByteArray>("package");
    // Kept as int, so the enum need not be known to Qt's meta-type system; findings() casts it
    // back.
    QTest::addColumn<int>("severity");
    QTest::addColumn<QString>("code");
    // The path in the JSON or the file name the finding must point to. It stays empty for findings
    // about the package or pass as a whole.
    QTest::addColumn<QString>("place");
    // Whether the validator has the test root as its anchor, and the reference time (invalid: now).
    QTest::addColumn<bool>("anchored");
    QTest::addColumn<QDateTime>("referenceTime");

    const Severity error = ValidationFinding::Error;
    const Severity warning = ValidationFinding::Warning;
    const Severity info = ValidationFinding::Info;
    // The defaults suit most rows: root trusted and no reference time set. Just the rows about
    // missing anchors and later expiry pass their own values.
    const auto row = [](const char *name, const QByteArray &package, Severity severity, const char *code,
                        const QString &place, bool anchored = true, const QDateTime &time = {}) {
        // The values must follow the order and types of the addColumn() calls above, because Qt
        // Test assigns them by position.
        QTest::newRow(name) << package << int(severity) << QString::fromLatin1(code) << place << anchored << time;
    };
    const QJsonObject clean = cleanPassJson();
    const QByteArray cleanJson = compact(clean);
    const QString passJsonName = QStringLiteral("pass.json");

    // The package
    row("not a ZIP archive", "just some bytes", error, "package-unreadable", {});
    {
        // The two icons share a name but differ in content, 38 and 10 pixels wide, so it matters
        // which of them a reader would pick.
        RawZip zip;
        zip.add(RawZip::stored("pass.json", cleanJson)).add(RawZip::stored("icon.png", png(38, 38)));
        zip.add(RawZip::stored("icon.png", png(10, 10)));
        row("two members of one name", zip.build(), error, "package-ambiguous", {});
    }
    {
        // The members are complete, signed passes, so the outer package is the only thing to
        // object to.
        PackageBuilder bundle;
        bundle.addFile(QStringLiteral("a.pkpass"), signedPackage(cleanFiles()));
        bundle.addFile(QStringLiteral("b.pkpass"), signedPackage(cleanFiles()));
        row("a bundle, not a pass", bundle.build(), error, "package-is-bundle", {});
    }
    row("no pass.json", signedPackage(withoutFile(cleanFiles(), passJsonName)), error, "pass-json-missing",
        passJsonName);
    {
        // This package carries neither manifest nor signature. Findings about those may appear as
        // well, and the row does not mind, since findings() looks for its own code and place.
        PackageBuilder builder;
        builder.addUnreadableFile(passJsonName, cleanJson).addFile(QStringLiteral("icon.png"), png(38, 38));
        row("pass.json fails its CRC", builder.build(), error, "pass-json-unreadable", passJsonName);
    }
    {
        // The text is valid JSON with 70000 empty objects, about 210 KB in all. The first object
        // goes in without a comma, and the closing brackets are added in the row.
        QByteArray huge = "{\"formatVersion\":1,\"generic\":{},\"userInfo\":[";
        for (int i = 0; i < 70000; ++i)
            huge += i ? ",{}" : "{}";
        row("pass.json with too many objects", signedPackage(withFile(cleanFiles(), passJsonName, huge + "]}")), error,
            "pass-json-too-large", passJsonName);
    }
    row("pass.json not JSON", signedPackage(withFile(cleanFiles(), passJsonName, "{\"formatVersion\": 1,")), error,
        "pass-json-invalid", passJsonName);
    {
        // Inserting at size - 1 puts the comma just before the final brace, so the text ends in
        // ",}". The finding is a warning, unlike the truncated JSON above, which is an error.
        QByteArray trailingComma = cleanJson;
        trailingComma.insert(trailingComma.size() - 1, ',');
        row("trailing comma", signedPackage(withFile(cleanFiles(), passJsonName, trailingComma)), warning,
            "pass-json-repaired", passJsonName);
    }
    // The three bytes are the UTF-8 form of the byte-order mark, placed before otherwise unchanged
    // JSON.
    row("byte-order mark", signedPackage(withFile(cleanFiles(), passJsonName, "\xef\xbb\xbf" + cleanJson)), warning,
        "pass-json-byte-order-mark", passJsonName);

    // Keys and their types
    row("format version 2", signedWith(QStringLiteral("formatVersion"), 2), error, "format-version",
        QStringLiteral("formatVersion"));
    row("format version 0", signedWith(QStringLiteral("formatVersion"), 0), error, "format-version",
        QStringLiteral("formatVersion"));
    row("no serial number", signedWith(QStringLiteral("serialNumber"), removed), error, "key-missing",
        QStringLiteral("serialNumber"));
    row("organization name a number", signedWith(QStringLiteral("organizationName"), 5), error, "value-type",
        QStringLiteral("organizationName"));
    row("voided a string", signedWith(QStringLiteral("voided"), QStringLiteral("yes")), error, "value-type",
        QStringLiteral("voided"));
    row("unknown top-level key", signedWith(QStringLiteral("frobnicate"), true), info, "key-unknown",
        QStringLiteral("frobnicate"));
    row("pass type identifier without pass.",
        signedWith(QStringLiteral("passTypeIdentifier"), QStringLiteral("com.example.hall")), warning,
        "pass-type-identifier-form", QStringLiteral("passTypeIdentifier"));
    row("no style key", signedWith(QStringLiteral("eventTicket"), removed), error, "style-missing", {});
    // The pass keeps its eventTicket, and the finding points to the added key.
    row("two style keys", signedWith(QStringLiteral("generic"), QJsonObject()), error, "style-several",
        QStringLiteral("generic"));
    {
        // Moves the ticket's content under boardingPass, which leaves one style key and no
        // transitType. The second row then adds an unknown one, and both expect the same code and
        // place.
        QJsonObject boarding = clean;
        boarding.insert(QStringLiteral("boardingPass"), boarding.take(QStringLiteral("eventTicket")));
        row("boarding pass without transit type", signedJson(boarding), error, "transit-type",
            QStringLiteral("boardingPass.transitType"));
        row("boarding pass with unknown transit type",
            signedJson(
                with(boarding, QStringLiteral("boardingPass.transitType"), QStringLiteral("PKTransitTypeRocket"))),
            error, "transit-type", QStringLiteral("boardingPass.transitType"));
    }
    row("unknown style scheme",
        signedWith(QStringLiteral("preferredStyleSchemes"), QJsonArray { QStringLiteral("posterCoupon") }), warning,
        "value-unknown", QStringLiteral("preferredStyleSchemes[0]"));

    // Fields
    row("field without key", signedWith(QStringLiteral("eventTicket.primaryFields[0].key"), removed), error,
        "key-missing", QStringLiteral("eventTicket.primaryFields[0].key"));
    // The primary field already uses the key "event". The duplicate is reported at the later
    // field, and in another field group, so keys are compared across the groups.
    row("field key used twice",
        signedWith(QStringLiteral("eventTicket.secondaryFields[0].key"), QStringLiteral("event")), error,
        "field-key-duplicate", QStringLiteral("eventTicket.secondaryFields[0].key"));
    row("field without value", signedWith(QStringLiteral("eventTicket.primaryFields[0].value"), removed), error,
        "key-missing", QStringLiteral("eventTicket.primaryFields[0].value"));
    row("field value a boolean", signedWith(QStringLiteral("eventTicket.primaryFields[0].value"), true), error,
        "field-value-type", QStringLiteral("eventTicket.primaryFields[0].value"));
    row("unknown date style",
        signedWith(QStringLiteral("eventTicket.secondaryFields[0].dateStyle"), QStringLiteral("PKDateStyleHuge")),
        warning, "value-unknown", QStringLiteral("eventTicket.secondaryFields[0].dateStyle"));
    row("unknown number style",
        signedWith(QStringLiteral("eventTicket.primaryFields[0].numberStyle"), QStringLiteral("PKNumberStyleRoman")),
        warning, "value-unknown", QStringLiteral("eventTicket.primaryFields[0].numberStyle"));
    // The value itself is a known alignment; the warning is about its use on a primary field.
    row("alignment on a primary field",
        signedWith(QStringLiteral("eventTicket.primaryFields[0].textAlignment"),
                   QStringLiteral("PKTextAlignmentRight")),
        warning, "text-alignment-ignored", QStringLiteral("eventTicket.primaryFields[0].textAlignment"));
    row("change message without placeholder",
        signedWith(QStringLiteral("eventTicket.primaryFields[0].changeMessage"), QStringLiteral("Changed")), warning,
        "change-message-format", QStringLiteral("eventTicket.primaryFields[0].changeMessage"));
    row("date field not a date",
        signedWith(QStringLiteral("eventTicket.secondaryFields[0].value"), QStringLiteral("next Tuesday")), warning,
        "field-date-invalid", QStringLiteral("eventTicket.secondaryFields[0].value"));
    // The hour of the zone has one digit, "-7:00" instead of "-07:00". That is a mere warning,
    // while a date with no zone at all is an error further down.
    row("date field with a one-digit zone",
        signedWith(QStringLiteral("eventTicket.secondaryFields[0].value"), QStringLiteral("2026-09-20T19:30-7:00")),
        warning, "date-lenient", QStringLiteral("eventTicket.secondaryFields[0].value"));
    {
        // The clean pass has no auxiliaryFields, so the path creates the array and puts this field
        // in as its first element. The second row corrects the currency to EUR and makes the value
        // a text, which leaves only the mismatch between the two.
        const QJsonObject price
            = parse(R"j({ "key": "price", "label": "Price", "value": 12, "currencyCode": "ZZZ" })j");
        row("currency that does not exist", signedWith(QStringLiteral("eventTicket.auxiliaryFields[0]"), price),
            warning, "currency-unknown", QStringLiteral("eventTicket.auxiliaryFields[0].currencyCode"));
        row("currency on a text",
            signedWith(QStringLiteral("eventTicket.auxiliaryFields[0]"),
                       with(with(price, QStringLiteral("currencyCode"), QStringLiteral("EUR")), QStringLiteral("value"),
                            QStringLiteral("twelve"))),
            warning, "currency-misused", QStringLiteral("eventTicket.auxiliaryFields[0].currencyCode"));
    }
    {
        // Five fields with the keys s0 to s4, all different so that no duplicate is reported. The
        // expected place is auxiliaryFields, although the fields were given as secondary ones.
        QJsonObject coupon = clean;
        coupon.remove(QStringLiteral("eventTicket"));
        QJsonArray fields;
        for (int i = 0; i < 5; ++i)
            fields.append(QJsonObject { { QStringLiteral("key"), QStringLiteral("s%1").arg(i) },
                                        { QStringLiteral("value"), i } });
        coupon.insert(QStringLiteral("coupon"), QJsonObject { { QStringLiteral("secondaryFields"), fields } });
        row("coupon with five secondary fields", signedJson(coupon), warning, "field-display-limit",
            QStringLiteral("coupon.auxiliaryFields"));
    }
    row("relevant date without a time", signedWith(QStringLiteral("relevantDate"), QStringLiteral("2026-09-20")), error,
        "date-invalid", QStringLiteral("relevantDate"));
    row("expiration date without a zone",
        signedWith(QStringLiteral("expirationDate"), QStringLiteral("2026-09-20T10:00")), error, "date-invalid",
        QStringLiteral("expirationDate"));

    // Colours
    row("hexadecimal colour", signedWith(QStringLiteral("backgroundColor"), QStringLiteral("#102030")), warning,
        "color-hex", QStringLiteral("backgroundColor"));
    row("colour out of range", signedWith(QStringLiteral("labelColor"), QStringLiteral("rgb(300, 0, 0)")), warning,
        "color-invalid", QStringLiteral("labelColor"));
    // The background is rgb(20, 20, 60), so each channel differs by just 10.
    row("text as dark as the background",
        signedWith(QStringLiteral("foregroundColor"), QStringLiteral("rgb(30, 30, 70)")), warning, "color-contrast",
        QStringLiteral("foregroundColor"));

    // Barcodes
    row("unknown barcode format",
        signedWith(QStringLiteral("barcodes[0].format"), QStringLiteral("PKBarcodeFormatQRCode")), error,
        "barcode-format-unknown", QStringLiteral("barcodes[0].format"));
    // The barcodes array stays in the pass, and the place shows that the finding belongs to the
    // single barcode key.
    row("Code 128 in the legacy barcode",
        signedWith(QStringLiteral("barcode"), parse(R"j({ "format": "PKBarcodeFormatCode128", "message": "A1",
                                                        "messageEncoding": "iso-8859-1" })j")),
        error, "barcode-legacy-format", QStringLiteral("barcode.format"));
    row("unknown character set",
        signedWith(QStringLiteral("barcodes[0].messageEncoding"), QStringLiteral("latin-9000")), error,
        "barcode-encoding-unknown", QStringLiteral("barcodes[0].messageEncoding"));
    row("no character set", signedWith(QStringLiteral("barcodes[0].messageEncoding"), removed), error, "key-missing",
        QStringLiteral("barcodes[0].messageEncoding"));
    // The euro sign is U+20AC, beyond the last Latin-1 character U+00FF, so the declared
    // iso-8859-1 cannot express the message.
    row("euro sign in Latin-1", signedWith(QStringLiteral("barcodes[0].message"), QStringLiteral("HALL \u20ac 1")),
        warning, "barcode-message-unencodable", QStringLiteral("barcodes[0].message"));
    row("EAN-13 of letters",
        signedWith(QStringLiteral("barcodes[0]"), parse(R"j({ "format": "PKBarcodeFormatEAN13", "message": "HALL-1",
                                                             "messageEncoding": "iso-8859-1" })j")),
        error, "barcode-symbology-content", QStringLiteral("barcodes[0].message"));
    // Inside the raw literal the escape is resolved by the JSON parser. It gives U+00E9, or 233,
    // which Latin-1 can encode but ASCII, ending at 127, cannot. The finding thus concerns the
    // symbology and not the character set.
    row("Code 128 beyond ASCII",
        signedWith(QStringLiteral("barcodes[0]"),
                   parse(R"j({ "format": "PKBarcodeFormatCode128", "message": "Caf\u00e9",
                                                             "messageEncoding": "iso-8859-1" })j")),
        error, "barcode-symbology-content", QStringLiteral("barcodes[0].message"));
    row("alternative text a number", signedWith(QStringLiteral("barcodes[0].altText"), 1), error, "value-type",
        QStringLiteral("barcodes[0].altText"));

    // Pictures
    row("no icon",
        signedPackage(withoutFile(
            withoutFile(withoutFile(cleanFiles(), QStringLiteral("icon.png")), QStringLiteral("icon@2x.png")),
            QStringLiteral("icon@3x.png"))),
        error, "icon-missing", QStringLiteral("icon.png"));
    row("logo that is no PNG", signedPackage(withFile(cleanFiles(), QStringLiteral("logo.png"), "GIF89a")), error,
        "image-undecodable", QStringLiteral("logo.png"));
    // A PNG ends with a 12-byte IEND chunk. Cutting 20 bytes removes that and the last 8 bytes of
    // what comes before it, while the header with the picture's size stays intact.
    row("logo cut short", signedPackage(withFile(cleanFiles(), QStringLiteral("logo.png"), png(160, 50).chopped(20))),
        error, "image-undecodable", QStringLiteral("logo.png"));
    {
        // The signature takes bytes 0 to 7 and the IHDR chunk 8 to 32. The next chunk has its
        // length at 33 to 36 and its type at 37 to 40, so the change hits the last letter of the
        // type. The chunk's checksum covers the type and no longer matches.
        QByteArray damaged = png(160, 50);
        damaged[40] = char(damaged.at(40) ^ 0x55);
        row("logo with a damaged chunk", signedPackage(withFile(cleanFiles(), QStringLiteral("logo.png"), damaged)),
            error, "image-undecodable", QStringLiteral("logo.png"));
    }
    row("icon of the wrong size", signedPackage(withFile(cleanFiles(), QStringLiteral("icon.png"), png(50, 50))),
        warning, "image-size", QStringLiteral("icon.png"));
    // At double density, 400 by 100 pixels stand for 200 by 50 at single density.
    row("logo too wide at 2x", signedPackage(withFile(cleanFiles(), QStringLiteral("logo@2x.png"), png(400, 100))),
        warning, "image-size", QStringLiteral("logo@2x.png"));
    row("no icon at 3x", signedPackage(withoutFile(cleanFiles(), QStringLiteral("icon@3x.png"))), info,
        "image-density-missing", QStringLiteral("icon@3x.png"));

    // Catalogs
    const QString german = QStringLiteral("de.lproj/pass.strings");
    row("catalog line without equals sign",
        signedPackage(withFile(cleanFiles(), german, "\"Event\" = \"Veranstaltung\";\n\"Start\" \"Beginn\";\n")), error,
        "strings-syntax", german);
    // The German catalog loses "Event", which the pass uses as a label and the English catalog
    // still translates.
    row("catalog without a key the pass uses",
        signedPackage(withFile(cleanFiles(), german, "\"Start\" = \"Beginn\";\n")), warning, "strings-key-missing",
        german);
    // Here the English catalog gains "Doors". The finding is placed at the German one, where that
    // key is missing.
    row("catalogs with different keys",
        signedPackage(withFile(cleanFiles(), QStringLiteral("en.lproj/pass.strings"),
                               "\"Event\" = \"Event\";\n\"Doors\" = \"Doors\";\n")),
        warning, "strings-keys-differ", german);

    // Relevance and places
    row("relevance interval without end",
        signedWith(QStringLiteral("relevantDates[0]"), parse(R"j({ "startDate": "2026-09-20T18:00+02:00" })j")), error,
        "relevant-date-interval", QStringLiteral("relevantDates[0]"));
    // The end is an hour before the start in the same zone. The place is endDate, whereas the
    // missing end above is reported at the whole entry.
    row("relevance interval ending before it starts",
        signedWith(QStringLiteral("relevantDates[0]"), parse(R"j({ "startDate": "2026-09-20T18:00+02:00",
                                                                   "endDate": "2026-09-20T17:00+02:00" })j")),
        error, "relevant-date-interval", QStringLiteral("relevantDates[0].endDate"));
    // Both times are in UTC and exactly 48 hours apart. The order is right, so only the length
    // draws a warning.
    row("relevance interval of two days",
        signedWith(QStringLiteral("relevantDates[0]"), parse(R"j({ "startDate": "2026-09-20T18:00Z",
                                                                   "endDate": "2026-09-22T18:00Z" })j")),
        warning, "relevant-date-span", QStringLiteral("relevantDates[0]"));
    row("relevance entry date with a space",
        signedWith(QStringLiteral("relevantDates[0].date"), QStringLiteral("2026-09-20 18:00+02:00")), warning,
        "date-lenient", QStringLiteral("relevantDates[0].date"));
    // A valid place that the rows below copy and spoil in one coordinate, or repeat unchanged to
    // exceed the number of entries.
    const QJsonObject place = parse(R"j({ "latitude": 48.1, "longitude": 11.5 })j");
    row("eleven locations", signedWith(QStringLiteral("locations"), repeated(place, 11)), warning, "locations-too-many",
        QStringLiteral("locations"));
    row("latitude beyond the pole",
        signedWith(QStringLiteral("locations[0]"), with(place, QStringLiteral("latitude"), 91)), error,
        "location-invalid", QStringLiteral("locations[0].latitude"));
    row("location without longitude",
        signedWith(QStringLiteral("locations[0]"), with(place, QStringLiteral("longitude"), removed)), error,
        "key-missing", QStringLiteral("locations[0].longitude"));
    row("maximum distance as text", signedWith(QStringLiteral("maxDistance"), QStringLiteral("100")), warning,
        "max-distance", QStringLiteral("maxDistance"));
    const QJsonObject beacon = parse(R"j({ "proximityUUID": "E2C56DB5-DFFB-48D2-B060-D0F5A71096E0", "major": 1 })j");
    row("eleven beacons", signedWith(QStringLiteral("beacons"), repeated(beacon, 11)), warning, "beacons-too-many",
        QStringLiteral("beacons"));
    row("beacon UUID of the wrong form",
        signedWith(QStringLiteral("beacons[0]"),
                   with(beacon, QStringLiteral("proximityUUID"), QStringLiteral("E2C56DB5-DFFB"))),
        error, "beacon-uuid", QStringLiteral("beacons[0].proximityUUID"));
    // 70000 is above 65535, the largest number 16 bits can hold.
    row("beacon major beyond 16 bits",
        signedWith(QStringLiteral("beacons[0]"), with(beacon, QStringLiteral("major"), 70000)), warning,
        "beacon-number", QStringLiteral("beacons[0].major"));

    // Web service
    row("web service over http",
        signedWith(QStringLiteral("webServiceURL"), QStringLiteral("http://example.com/passes/")), warning,
        "web-service-http", QStringLiteral("webServiceURL"));
    row("web service over ftp",
        signedWith(QStringLiteral("webServiceURL"), QStringLiteral("ftp://example.com/passes/")), error,
        "web-service-url", QStringLiteral("webServiceURL"));
    row("web service without token", signedWith(QStringLiteral("authenticationToken"), removed), error,
        "authentication-token-missing", QStringLiteral("authenticationToken"));
    row("token of eight characters", signedWith(QStringLiteral("authenticationToken"), QStringLiteral("12345678")),
        error, "authentication-token-short", QStringLiteral("authenticationToken"));
    // The place is the token that is there, not the URL that is missing.
    row("token without web service", signedWith(QStringLiteral("webServiceURL"), removed), warning,
        "web-service-url-missing", QStringLiteral("authenticationToken"));

    // Signature
    const QString signatureName = QStringLiteral("signature");
    // The manifest is right and the signature is empty, which counts as missing. The next row
    // passes bytes that are no signature and expects a different code.
    row("unsigned", assemble(cleanFiles(), Signing::manifestFor(cleanFiles()), {}), error, "signature-missing",
        signatureName);
    row("signature of garbage", assemble(cleanFiles(), Signing::manifestFor(cleanFiles()), "garbage"), error,
        "signature-malformed", signatureName);
    {
        // Manifest and signature belong together here, and the rows below break one link each:
        // first a file against the manifest, then the manifest against the signature.
        const QByteArray manifest = Signing::manifestFor(cleanFiles());
        const QByteArray signature
            = Signing::signDetached(manifest, m_signer, { m_intermediate }, QDateTime::currentDateTimeUtc());
        // One byte appended to the icon is enough to change its hash, and the picture data before
        // it stays the same.
        row("icon changed after signing",
            assemble(withFile(cleanFiles(), QStringLiteral("icon.png"), png(38, 38).append('x')), manifest, signature),
            error, "manifest-mismatch", QStringLiteral("icon.png"));
        // A proper signature from the right signer, but over the text "{}" instead of this
        // package's manifest.
        const QByteArray otherSignature
            = Signing::signDetached("{}", m_signer, { m_intermediate }, QDateTime::currentDateTimeUtc());
        row("signature of another manifest", assemble(cleanFiles(), manifest, otherSignature), error,
            "signature-mismatch", signatureName);
    }
    {
        // The subject and the periods are in order and the intermediate is included, so the chain
        // is complete. It fails solely because it ends at a root the validator was not given.
        const Credential otherIntermediate
            = Credential::create({ QStringLiteral("Other Intermediate"), {}, {} }, Credential::Authority,
                                 Credential::currentYear(), &m_otherRoot);
        const Credential otherSigner
            = Credential::create({ QStringLiteral("Pass Type ID"), passType, team }, Credential::Signer,
                                 Credential::currentYear(), &otherIntermediate);
        row("signed under another root", signedPackage(cleanFiles(), otherSigner, { otherIntermediate }), error,
            "signature-untrusted", signatureName);
    }
    // The same package as in the clean test, validated without any anchor. That is information
    // only, since the chain cannot be judged either way.
    row("no anchors given", signedPackage(cleanFiles()), info, "signature-chain-unchecked", signatureName, false);
    row("signer of another team", signedPackage(cleanFiles(), m_otherTeamSigner, { m_intermediate }), error,
        "signer-identifier-mismatch", QStringLiteral("teamIdentifier"));
    {
        // The signer itself is currently valid. Its issuer expired a year ago, so the chain was
        // already out of date at the moment of signing.
        const Credential signer
            = Credential::create({ QStringLiteral("Pass Type ID"), passType, team }, Credential::Signer,
                                 Credential::currentYear(), &m_expiredIntermediate);
        row("intermediate expired before signing", signedPackage(cleanFiles(), signer, { m_expiredIntermediate }),
            error, "certificate-invalid-at-signing", signatureName);
    }
    {
        // With the reference time three years ahead, the signer (five years) and the root (ten)
        // are still valid, while the intermediate ended after one. At signing, all three were
        // valid, so this is a warning and not an error.
        const Credential signer
            = m_signer.reissued(Credential::Signer, { yearsFromNow(-1), yearsFromNow(5) }, m_shortIntermediate);
        row("intermediate expired since signing", signedPackage(cleanFiles(), signer, { m_shortIntermediate }), warning,
            "certificate-expired", signatureName, true, yearsFromNow(3));
    }
    row("signing time tomorrow",
        signedPackage(cleanFiles(), m_signer, { m_intermediate }, QDateTime::currentDateTimeUtc().addDays(1)), warning,
        "signing-time-future", signatureName);
    // An invalid QDateTime asks for a signature without a signing time, in place of the default of
    // now.
    row("no signing time", signedPackage(cleanFiles(), m_signer, { m_intermediate }, QDateTime()), info,
        "signing-time-missing", signatureName);

    // Newer keys
    row("event name a number", signedWith(QStringLiteral("semantics.eventName"), 5), warning, "semantic-type",
        QStringLiteral("semantics.eventName"));
    row("balance amount a number",
        signedWith(QStringLiteral("eventTicket.primaryFields[0].semantics.totalPrice"),
                   parse(R"j({ "amount": 12, "currencyCode": "EUR" })j")),
        warning, "semantic-type", QStringLiteral("eventTicket.primaryFields[0].semantics.totalPrice"));
    {
        // The 65 letters are ASCII and so make 65 bytes. One object has both faults, and each of
        // the two rows looks for its own code and place.
        const QJsonObject nfc { { QStringLiteral("message"), QString(65, u'n') },
                                { QStringLiteral("encryptionPublicKey"), QStringLiteral("bm90IGEga2V5") } };
        row("NFC message of 65 bytes", signedWith(QStringLiteral("nfc"), nfc), warning, "nfc-message-length",
            QStringLiteral("nfc.message"));
        row("NFC key that is no key", signedWith(QStringLiteral("nfc"), nfc), warning, "nfc-key-form",
            QStringLiteral("nfc.encryptionPublicKey"));
    }
    row("featured action of unknown type",
        signedWith(QStringLiteral("featuredActions[0]"), parse(R"j({ "identifier": "a", "type": "teleport" })j")),
        warning, "featured-action-invalid", QStringLiteral("featuredActions[0].type"));
    row("three featured actions on a poster",
        signedPoster(QStringLiteral("featuredActions"),
                     QJsonArray { parse(R"j({ "identifier": "a", "type": "call" })j"),
                                  parse(R"j({ "identifier": "b", "type": "shop" })j"),
                                  parse(R"j({ "identifier": "c", "type": "order" })j") }),
        warning, "featured-actions-too-many", QStringLiteral("featuredActions"));
    {
        // A complete entry that the rows below repeat or change. The pair with one identifier is
        // reported at the second entry, index 1.
        const QJsonObject event = parse(R"j({ "identifier": "e1", "name": "Matinee", "type": "event" })j");
        row("upcoming events of one identifier",
            signedWith(QStringLiteral("upcomingPassInformation"), QJsonArray { event, event }), error,
            "upcoming-event-duplicate", QStringLiteral("upcomingPassInformation[1].identifier"));
        row("upcoming event without name",
            signedWith(QStringLiteral("upcomingPassInformation[0]"), with(event, QStringLiteral("name"), removed)),
            error, "key-missing", QStringLiteral("upcomingPassInformation[0].name"));
        // The entry has no dateInformation, so the path creates that object along with the date.
        row("upcoming event date without zone",
            signedWith(QStringLiteral("upcomingPassInformation[0]"),
                       with(event, QStringLiteral("dateInformation.date"), QStringLiteral("2026-10-01T20:00"))),
            error, "date-invalid", QStringLiteral("upcomingPassInformation[0].dateInformation.date"));
    }

    // The report itself
    row("more findings than kept",
        signedWith(QStringLiteral("locations"), repeated(with(place, QStringLiteral("latitude"), 100), 600)), info,
        "findings-truncated", {});
}

// Validates one package and requires the row's finding to be present. Other findings may accompany
// it, but their messages must not be empty, and cleanSignedPass() makes sure the unchanged pass
// adds none.
void tst_Validate::findings()
{
    QFETCH(QByteArray, package);
    QFETCH(int, severity);
    QFETCH(QString, code);
    QFETCH(QString, place);
    QFETCH(bool, anchored);
    QFETCH(QDateTime, referenceTime);

    PassValidator validator = anchored ? anchoredValidator() : PassValidator();
    // Also called with the invalid default, so the rows without a time of their own rely on the
    // validator to use the present.
    validator.setReferenceTime(referenceTime);
    const ValidationReport report = validator.validate(package);
    // Collects what was reported, so that a failure can show what came instead of the expected
    // finding.
    QStringList seen;
    bool found = false;
    for (const ValidationFinding &finding : report.findings()) {
        seen.append(finding.severityName() + u' ' + finding.code() + u' ' + finding.place());
        QVERIFY2(!finding.message().isEmpty(), qPrintable(finding.code()));
        if (finding.code() == code && finding.place() == place) {
            // Checked only once code and place match, so a finding with the wrong severity fails
            // here with both values shown instead of counting as absent.
            QCOMPARE(int(finding.severity()), severity);
            found = true;
        }
    }
    QVERIFY2(found, qPrintable(seen.join(QStringLiteral("; "))));
    // The short query and the count must agree for each report, whether it holds errors or not.
    QCOMPARE(report.hasErrors(), report.count(ValidationFinding::Error) > 0);
    QVERIFY(report.count(ValidationFinding::Severity(severity)) > 0);
}

// The baseline for the table: if the clean pass had findings of its own, a row could succeed
// without its change being the cause. Information counts too, since the whole report must be
// empty.
void tst_Validate::cleanSignedPass()
{
    const ValidationReport report = anchoredValidator().validate(signedPackage(cleanFiles()));
    QStringList seen;
    for (const ValidationFinding &finding : report.findings())
        seen.append(finding.code() + u' ' + finding.place() + u' ' + finding.message());
    QVERIFY2(report.isEmpty(), qPrintable(seen.join(QStringLiteral("; "))));
    QVERIFY(!report.hasErrors());
}

// The key set here serves only to go through signedPoster(). As the report must be empty, it also
// has to be one the validator knows.
void tst_Validate::posterOnlyPass()
{
    // posterGeneric as the only style key is a valid pass.
    const ValidationReport report
        = anchoredValidator().validate(signedPoster(QStringLiteral("sharingProhibited"), true));
    QStringList seen;
    for (const ValidationFinding &finding : report.findings())
        seen.append(finding.code() + u' ' + finding.place() + u' ' + finding.message());
    QVERIFY2(report.isEmpty(), qPrintable(seen.join(QStringLiteral("; "))));
}

// Provokes findings about the token and the web service, then searches the output for the secret
// itself.
void tst_Validate::tokenNeverInFindings()
{
    // A token too short, and one that a badly typed URL carries along: neither is written out.
    const QString shortToken = QStringLiteral("tok-1234");
    QJsonObject pass = with(cleanPassJson(), QStringLiteral("authenticationToken"), shortToken);
    // The unknown key adds a finding that has nothing to do with the token, so the search covers
    // more than one kind of message.
    pass = with(pass, QStringLiteral("frobnicate"), QStringLiteral("x"));
    const ValidationReport report = anchoredValidator().validate(signedJson(pass));
    // Without a finding the loop below would check nothing and the test would pass for no reason.
    QVERIFY(!report.isEmpty());
    for (const ValidationFinding &finding : report.findings()) {
        QVERIFY(!finding.message().contains(shortToken));
        QVERIFY(!finding.place().contains(shortToken));
    }
    // This pass keeps its regular token and gets an http address, which draws the web service
    // warning while a valid token is present.
    const ValidationReport withLongToken = anchoredValidator().validate(
        signedJson(with(cleanPassJson(), QStringLiteral("webServiceURL"), QStringLiteral("http://example.com/"))));
    for (const ValidationFinding &finding : withLongToken.findings())
        QVERIFY(!finding.message().contains(token));
}

// A file that cannot be opened must end in a report with exactly one error, under the same code as
// bytes that are not a ZIP archive.
void tst_Validate::validateFile()
{
    const PassValidator validator = anchoredValidator();
    const ValidationReport missing = validator.validateFile(QStringLiteral("/nonexistent/ticket.pkpass"));
    QCOMPARE(missing.findings().size(), 1);
    QCOMPARE(missing.findings().first().code(), QStringLiteral("package-unreadable"));
    QVERIFY(missing.hasErrors());
}

// Compares the rule table with the README, so a rule that is added or given another severity fails
// here until the document is updated.
void tst_Validate::codesDocumented()
{
    // The README's table holds every code with its severity and certainty.
    QFile readme(QStringLiteral(SOURCE_DIR "/README.md"));
    QVERIFY(readme.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(readme.readAll());
    // Indexed by the numeric values of the rule's severity and certainty, so the order must follow
    // the enumerators: 1 and 0 give "warning" and "reference". A reordered or extended enum needs
    // the same change here.
    static const char *const severities[] = { "error", "warning", "info" };
    static const char *const certainties[] = { "reference", "standard", "unconfirmed" };
    for (const Rule *rule : Rules::all) {
        const QString row = QStringLiteral("| `%1` | %2 | %3 |")
                                .arg(QLatin1String(rule->code), QLatin1String(severities[rule->severity]),
                                     QLatin1String(certainties[int(rule->certainty)]));
        // A plain text search, so the README row must match to the letter, with single spaces
        // around the bars. Column padding would make it fail.
        QVERIFY2(text.contains(row), qPrintable(row));
    }
}

// Starts without a GUI application, so the test needs no display; QImage can encode and decode
// without one. The moc file is included below because the Q_OBJECT class is declared in this
// source file and not in a header.
QTEST_GUILESS_MAIN(tst_Validate)
#include "tst_validate.moc"
