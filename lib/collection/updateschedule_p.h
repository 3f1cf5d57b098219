#ifndef ZENTRIN_COLLECTION_UPDATESCHEDULE_P_H
#define ZENTRIN_COLLECTION_UPDATESCHEDULE_P_H

#include <zentrin/updatepolicy.h>
#include <zentrin/updateresult.h>

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>

namespace Zentrin {

class Pass;

// What the collection remembers of one pass's checks.
struct UpdateRecord
{
    QDateTime lastCheck;
    // The key of the last result's UpdateResult::Status, and of its failure.
    QString result;
    QString failure;
    int failuresInARow = 0;
    QDateTime lastModified;
    QDateTime nextCheck;
    // Never to be checked again (gone, no service).
    bool finished = false;
};

// The checks of a folder's passes, by identity, kept in a small file of the folder so
// that a restart keeps conditional requests and back-off. A damaged file is ignored
// (and replaced at the next save); it is never fatal.
class UpdateSchedule
{
public:
    // Bytes of the state file that are read; a larger file counts as damaged.
    static constexpr qint64 maximumStateFileSize = 4 * 1024 * 1024;
    // Hidden, so that the folder's listing leaves it out.
    static QString stateFileName(const QString &folder);

    // Reads the folder's state unless it is the one held.
    void use(const QString &folder);
    QString folder() const { return m_folder; }

    const QHash<QString, UpdateRecord> &records() const { return m_records; }
    // When the pass is due: now for one never checked, invalid for none.
    QDateTime dueAt(const QString &identity, const Pass &pass, const UpdatePolicy &policy) const;
    // Notes a check's result and when the next is due, and saves the state.
    void recordCheck(const QString &identity, const Pass &pass, const UpdateResult &result, const UpdatePolicy &policy,
                     const QDateTime &checkedAt);
    // Forgets the passes that are no longer held.
    void retain(const QSet<QString> &identities);

private:
    void load();
    void save() const;

    QString m_folder;
    QHash<QString, UpdateRecord> m_records;
};

} // namespace Zentrin

#endif
