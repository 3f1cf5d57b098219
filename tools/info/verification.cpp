/*
 * Runs the verifier on a pass and carries its result in two steps: first into JSON under
 * "verification", then from that JSON into summary lines. The text step sees only the report, so
 * addResult() has to run before verificationText(), and the keys written by resultReport() must
 * match those looked up there. Enumerator names stay untranslated in the JSON and are worded in
 * the user's language only for the text.
 */
#include "verification.h"

#include "wording.h"

#include <QFile>
#include <QMetaEnum>

using namespace Qt::StringLiterals;
using Zentrin::VerificationResult;

namespace {

// The enumeration must be known to Qt's meta-object system, as with Q_ENUM. A value without an
// enumerator has a null key and becomes an empty string.
template<typename Enum>
QString enumKey(Enum value)
{
    return QString::fromLatin1(QMetaEnum::fromType<Enum>().valueToKey(int(value)));
}

// An enumerator's name as words in the summary's language: "NotInManifest" reads
// "not in manifest".
QString spoken(const QString &key)
{
    // The general rule below would give "self signed", which the phrase table does not hold; its
    // entry has a hyphen.
    if (key == "SelfSigned"_L1)
        return wording("self-signed");
    QString text;
    // A space goes before each capital except at the start: "NotInArchive" grows from "n" to
    // "not", then "not in", then "not in archive".
    for (const QChar c : key)
        text += c.isUpper() && !text.isEmpty() ? u' ' + QString(c.toLower()) : QString(c.toLower());
    return wording(text.toLatin1().constData());
}

// An invalid time becomes JSON null. Reading that back with toString() gives an empty string,
// which is how verificationText() knows to leave the line out.
QJsonValue timeValue(const QDateTime &time)
{
    return time.isValid() ? QJsonValue(time.toUTC().toString(Qt::ISODate)) : QJsonValue();
}

QJsonObject resultReport(const VerificationResult &result)
{
    QJsonObject files;
    const QStringList names = result.files();
    for (const QString &name : names)
        files.insert(name, enumKey(result.fileStatus(name)));
    return {
        { u"verdict"_s, enumKey(result.verdict()) },
        { u"reason"_s, result.reason() },
        { u"signer"_s, result.signerSubject() },
        { u"passTypeIdentifier"_s, result.passTypeIdentifier() },
        { u"teamIdentifier"_s, result.teamIdentifier() },
        { u"identifiersMatch"_s, result.identifiersMatch() },
        { u"signingTime"_s, timeValue(result.signingTime()) },
        { u"certificateTime"_s, enumKey(result.certificateTime()) },
        { u"certificateCheckTime"_s, timeValue(result.certificateCheckTime()) },
        { u"files"_s, files },
    };
}

// A summary line: the label in the first column, the value from the 22nd on.
QString textLine(const QString &label, const QString &value)
{
    // "  Signer" has 8 characters and is padded to 20, so with the extra space the value starts in
    // column 22. Padding never cuts, so a label longer than 18 characters pushes its value to the
    // right.
    return QString(u"  "_s + label).leftJustified(20) + u' ' + value + u'\n';
}

} // namespace

bool PassVerification::addTrustAnchors(const QString &fileName, QString *error)
{
    if (m_verifier.addTrustAnchorsFromFile(fileName) > 0)
        return true;
    *error = QFile::exists(fileName) ? u"%1 holds no readable PEM certificate"_s.arg(fileName)
                                     : u"%1 cannot be read"_s.arg(fileName);
    return false;
}

bool PassVerification::addResult(const QString &fileName, const LoadedPass &loaded, QJsonObject *passReport)
{
    // Without an entry name the pass is the file itself. With one, `fileName` is the bundle, so
    // the bytes already taken from it are verified instead.
    const VerificationResult result
        = loaded.entry.isEmpty() ? m_verifier.verifyFile(fileName) : m_verifier.verify(loaded.packageData);
    passReport->insert(u"verification"_s, resultReport(result));
    return result.isVerified();
}

QString verificationText(const QJsonObject &passReport)
{
    const QJsonObject report = passReport["verification"_L1].toObject();
    if (report.isEmpty())
        return {};
    const QString verdict = spoken(report["verdict"_L1].toString());
    const QString reason = report["reason"_L1].toString();
    QString text = textLine(wording("Verification"), reason.isEmpty() ? verdict : verdict + u": "_s + reason);
    if (const QString signer = report["signer"_L1].toString(); !signer.isEmpty())
        text += textLine(wording("Signer"), signer);
    if (const QString signingTime = report["signingTime"_L1].toString(); !signingTime.isEmpty())
        text += textLine(wording("Signed at"), signingTime);
    if (const QString checkTime = report["certificateCheckTime"_L1].toString(); !checkTime.isEmpty())
        text += textLine(wording("Certificates at"), checkTime);
    const QJsonObject files = report["files"_L1].toObject();
    for (auto it = files.constBegin(); it != files.constEnd(); ++it) {
        // Only the first file carries the label; the others get an empty one and line up beneath
        // it.
        const QString label = it == files.constBegin() ? wording("Files") : QString();
        text += textLine(label, it.key() + u": "_s + spoken(it.value().toString()));
    }
    return text;
}
