/*
 * Turns one verification result into two forms, a JSON object and worded summary lines, and hands
 * both to the report writer together. PassVerification::writeResult verifies either the file or
 * the given bytes; resultReport and resultLines then read that same result, so the two forms
 * agree. The JSON keeps the enumerator names as keys, while the summary puts them into words
 * through spoken and the phrase table of wording.
 */
#include "verification.h"

#include "certificatefiles.h"
#include "resultvalues.h"
#include "wording.h"

#include <QJsonObject>

using namespace Qt::StringLiterals;
using Zentrin::VerificationResult;

namespace {

// An enumerator's name as words in the summary's language: "NotInManifest" reads
// "not in manifest".
QString spoken(const QString &key)
{
    // The general rule below would give "self signed", which the phrase table lacks: its entry has
    // a hyphen.
    if (key == "SelfSigned"_L1)
        return wording("self-signed");
    QString text;
    // No space precedes the first letter because text is still empty then: 'N' gives "n", while
    // the later 'I' gives " i".
    for (const QChar c : key)
        text += c.isUpper() && !text.isEmpty() ? u' ' + QString(c.toLower()) : QString(c.toLower());
    return wording(text.toLatin1().constData());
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

// The result's summary lines, indented like the rest of the pass's summary.
SummaryLines resultLines(const VerificationResult &result)
{
    const QString verdict = spoken(enumKey(result.verdict()));
    const QString reason = result.reason();
    SummaryLines lines { { 1, wording("Verification"), reason.isEmpty() ? verdict : verdict + u": "_s + reason } };
    if (const QString signer = result.signerSubject(); !signer.isEmpty())
        lines.append({ 1, wording("Signer"), signer });
    // Only a string is a time that can be shown; for other values the line is left out.
    if (const QJsonValue signingTime = timeValue(result.signingTime()); signingTime.isString())
        lines.append({ 1, wording("Signed at"), signingTime.toString() });
    if (const QJsonValue checkTime = timeValue(result.certificateCheckTime()); checkTime.isString())
        lines.append({ 1, wording("Certificates at"), checkTime.toString() });
    const QStringList names = result.files();
    for (const QString &name : names) {
        // The heading stands beside the first file; the others get an empty label and read as its
        // continuation.
        const QString label = name == names.constFirst() ? wording("Files") : QString();
        lines.append({ 1, label, name + u": "_s + spoken(enumKey(result.fileStatus(name))) });
    }
    return lines;
}

} // namespace

bool PassVerification::addTrustAnchors(const QString &fileName, QString *error)
{
    if (m_verifier.addTrustAnchorsFromFile(fileName) > 0)
        return true;
    *error = noCertificatesReason(fileName);
    return false;
}

bool PassVerification::writeResult(const QString &fileName, const QByteArray &packageData, ReportWriter &writer)
{
    // Null, not empty, selects the file: data of zero bytes that isn't null is still verified as a
    // bundle entry.
    const VerificationResult result
        = packageData.isNull() ? m_verifier.verifyFile(fileName) : m_verifier.verify(packageData);
    writer.member(u"verification"_s, resultReport(result), resultLines(result));
    return result.isVerified();
}
