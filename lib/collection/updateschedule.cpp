/*
 * Remembers, for the passes of one folder, how their last checks went and when the next ones are
 * due, and mirrors this in a JSON file there. Choosing a folder replaces the records with those
 * read from its file. Recording a check asks the policy for the next time and writes the whole
 * state at once, so memory and file change together. Looking up a due time reads only memory, but
 * asks the policy first whether the pass is still worth checking.
 */
#include "updateschedule_p.h"

#include <zentrin/atomicfile.h>
#include <zentrin/pass.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaEnum>

namespace Zentrin {

namespace {

// The state file's layout; a file of another one is ignored.
constexpr int stateFormat = 1;

// The enum must be known to Qt's meta-object system. Storing names rather than numbers keeps the
// file readable if the enum's values are renumbered.
template<typename Enum>
QString enumKey(Enum value)
{
    return QString::fromLatin1(QMetaEnum::fromType<Enum>().valueToKey(value));
}

// An invalid time is written as JSON null, which timeOf() reads as an empty string and so turns
// back into an invalid time.
QJsonValue timeValue(const QDateTime &time)
{
    return time.isValid() ? QJsonValue(time.toUTC().toString(Qt::ISODateWithMs)) : QJsonValue(QJsonValue::Null);
}

QDateTime timeOf(const QJsonValue &value)
{
    return QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
}

} // namespace

QString UpdateSchedule::stateFileName(const QString &folder)
{
    return folder + QStringLiteral("/.zentrin-updates.json");
}

void UpdateSchedule::use(const QString &folder)
{
    // Choosing the held folder again does not reread its file, so changes made to the file
    // meanwhile are not seen.
    if (folder == m_folder)
        return;
    m_folder = folder;
    load();
}

void UpdateSchedule::load()
{
    // Cleared before anything can fail, so that each early return leaves an empty schedule and
    // never the records of the previous folder.
    m_records.clear();
    QFile file(stateFileName(m_folder));
    // The folder is tested before the file is opened, because an empty one would make the path
    // point into the root directory.
    if (m_folder.isEmpty() || !file.open(QIODevice::ReadOnly) || file.size() > maximumStateFileSize)
        return;
    const QJsonObject state = QJsonDocument::fromJson(file.read(maximumStateFileSize)).object();
    // This also catches bytes that are not JSON: they parse to an empty object, whose missing
    // format reads as 0.
    if (state.value(QLatin1String("format")).toInt() != stateFormat)
        return;
    const QJsonArray passes = state.value(QLatin1String("passes")).toArray();
    for (const QJsonValue &value : passes) {
        const QJsonObject entry = value.toObject();
        const QString identity = entry.value(QLatin1String("identity")).toString();
        UpdateRecord record;
        record.lastCheck = timeOf(entry.value(QLatin1String("lastCheck")));
        // An entry that does not say when it was checked is no record.
        if (identity.isEmpty() || !record.lastCheck.isValid())
            continue;
        record.result = entry.value(QLatin1String("result")).toString();
        record.failure = entry.value(QLatin1String("failure")).toString();
        record.failuresInARow = std::max(0, entry.value(QLatin1String("failuresInARow")).toInt());
        record.lastModified = timeOf(entry.value(QLatin1String("lastModified")));
        record.nextCheck = timeOf(entry.value(QLatin1String("nextCheck")));
        // Without a next time there is nothing to wait for, so the entry counts as finished
        // whatever it says, the same rule that recordCheck() applies.
        record.finished = entry.value(QLatin1String("finished")).toBool() || !record.nextCheck.isValid();
        m_records.insert(identity, record);
    }
}

void UpdateSchedule::save() const
{
    if (m_folder.isEmpty())
        return;
    QJsonArray passes;
    for (auto it = m_records.cbegin(); it != m_records.cend(); ++it) {
        const UpdateRecord &record = it.value();
        passes.append(QJsonObject { { QStringLiteral("identity"), it.key() },
                                    { QStringLiteral("lastCheck"), timeValue(record.lastCheck) },
                                    { QStringLiteral("result"), record.result },
                                    { QStringLiteral("failure"), record.failure },
                                    { QStringLiteral("failuresInARow"), record.failuresInARow },
                                    { QStringLiteral("lastModified"), timeValue(record.lastModified) },
                                    { QStringLiteral("nextCheck"), timeValue(record.nextCheck) },
                                    { QStringLiteral("finished"), record.finished } });
    }
    const QJsonObject state { { QStringLiteral("format"), stateFormat }, { QStringLiteral("passes"), passes } };
    // A state that cannot be written costs a check after a restart, nothing more.
    writeFileAtomically(stateFileName(m_folder), QJsonDocument(state).toJson(QJsonDocument::Compact));
}

// The policy comes first, so a pass voided since its last check is not due even if its record
// holds a next time. That time may already be past, which means the check is overdue.
QDateTime UpdateSchedule::dueAt(const QString &identity, const Pass &pass, const UpdatePolicy &policy) const
{
    if (!policy.isWorthChecking(pass))
        return {};
    const auto record = m_records.constFind(identity);
    if (record == m_records.cend())
        return policy.now();
    return record->finished ? QDateTime() : record->nextCheck;
}

void UpdateSchedule::recordCheck(const QString &identity, const Pass &pass, const UpdateResult &result,
                                 const UpdatePolicy &policy, const QDateTime &checkedAt)
{
    UpdateRecord &record = m_records[identity];
    const bool failed = result.status() == UpdateResult::Failed || result.status() == UpdateResult::Unauthorized;
    // Counted before the next time is computed, which depends on it: a first failure passes 1 and
    // gets the first back-off. Any status other than these two resets the count.
    record.failuresInARow = failed ? record.failuresInARow + 1 : 0;
    record.lastCheck = checkedAt;
    record.result = enumKey(result.status());
    record.failure = enumKey(result.failure());
    // A result without this time leaves the earlier one in place, so that the next request can
    // still be conditional.
    if (result.lastModified().isValid())
        record.lastModified = result.lastModified();
    record.nextCheck = policy.nextCheck(pass, checkedAt, result, record.failuresInARow);
    // Covers not only a service that is gone but also a pass that was void or expired for good
    // when the check was recorded.
    record.finished = !record.nextCheck.isValid();
    save();
}

// Expects the identities of all passes still held: one left out loses its back-off and
// Last-Modified, and would be due at once if it came back. The file is written only when a record
// was dropped.
void UpdateSchedule::retain(const QSet<QString> &identities)
{
    const qsizetype before = m_records.size();
    m_records.removeIf([&](const auto &entry) { return !identities.contains(entry.key()); });
    if (m_records.size() != before)
        save();
}

} // namespace Zentrin
