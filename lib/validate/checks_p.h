#ifndef ZENTRIN_VALIDATE_CHECKS_P_H
#define ZENTRIN_VALIDATE_CHECKS_P_H

#include "rules_p.h"

#include <zentrin/validationfinding.h>

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

namespace Zentrin {

class PassVerifier;
class ZipDirectory;

// The findings of one package, bounded by PassValidator::maximumFindings.
class Findings
{
public:
    void add(const Rule &rule, const QString &place, const QString &message);
    // Everything found, with a last note when findings were dropped.
    QList<ValidationFinding> take();

private:
    QList<ValidationFinding> m_findings;
    qsizetype m_dropped = 0;
};

// What the checks of "pass.json" look at.
struct PassJson
{
    QJsonObject object;
    // The style key whose fields the pass shows: its one classic key, or "posterGeneric"
    // when that is the only one; empty when there is none or more than one.
    QString styleKey;
    QDateTime now;
};

// "a.b", or "b" at the top.
QString memberPath(const QString &path, const QString &key);
// "a[2]".
QString elementPath(const QString &path, qsizetype index);
// Text from the pass for a message: quoted, and cut after a few dozen characters.
QString quoted(const QString &text);
// "a string", "a number", ... for messages.
QString jsonTypeName(const QJsonValue &value);

// Whether object[key] is there with the type: KeyMissing when it is required and
// absent, ValueType when it has another type.
bool expectType(const QJsonObject &object, const QString &path, const QString &key, QJsonValue::Type type,
                bool required, Findings &findings);

// A date value as Wallet reads it: "YYYY-MM-DDThh:mm[:ss[.s]]" and "Z" or "±hh:mm".
// Lenient covers what other readers accept beside that ("-7:00", "+0100", a space for "T").
enum class DateForm { Strict, Lenient, Invalid };
DateForm dateForm(const QString &text, QDateTime *instant = nullptr);
// Checks a date member that is an instant: DateInvalid, DateLenient or ValueType. The
// instant in *instant when it reads.
void checkDate(const QJsonObject &object, const QString &path, const QString &key, Findings &findings,
               QDateTime *instant = nullptr);

void checkIdentity(const PassJson &pass, Findings &findings);
void checkColors(const PassJson &pass, Findings &findings);
void checkWebService(const PassJson &pass, Findings &findings);
void checkFields(const PassJson &pass, Findings &findings);
void checkBarcodes(const PassJson &pass, Findings &findings);
void checkRelevance(const PassJson &pass, Findings &findings);
void checkNewerKeys(const PassJson &pass, Findings &findings);
void checkSemantics(const QJsonObject &semantics, const QString &path, Findings &findings);
void checkPictures(const ZipDirectory *root, Findings &findings);
void checkCatalogs(const ZipDirectory *root, const PassJson &pass, Findings &findings);
void checkSignature(const QByteArray &package, const ZipDirectory *root, const PassJson &pass,
                    const PassVerifier &verifier, Findings &findings);

} // namespace Zentrin

#endif
