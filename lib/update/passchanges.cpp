#include "passchanges_p.h"

#include <zentrin/pass.h>
#include <zentrin/relevantdate.h>

#include <QHash>
#include <QSet>

namespace Zentrin {

namespace {

// The first field of each key, as Pass::field() picks it.
QHash<QString, Field> fieldsByKey(const QList<Field> &fields)
{
    QHash<QString, Field> byKey;
    for (const Field &field : fields) {
        if (!byKey.contains(field.key()))
            byKey.insert(field.key(), field);
    }
    return byKey;
}

QString dateText(const QDateTime &date)
{
    return date.isValid() ? date.toString(Qt::ISODate) : QString();
}

QString relevantDatesText(const QList<RelevantDate> &dates)
{
    QStringList texts;
    for (const RelevantDate &date : dates)
        texts.append(date.isInterval() ? dateText(date.startDate()) + u'/' + dateText(date.endDate())
                                       : dateText(date.date()));
    return texts.join(QLatin1String(", "));
}

void appendDateChange(QList<PassChange> &changes, PassChange::Kind kind, const char *key, const QDateTime &old,
                      const QDateTime &updated)
{
    if (old != updated || old.offsetFromUtc() != updated.offsetFromUtc())
        changes.append(PassChange(kind, QLatin1String(key), QString(), dateText(old), dateText(updated)));
}

} // namespace

QList<PassChange> passChanges(const Pass &old, const Pass &updated)
{
    QList<PassChange> changes;
    const QList<Field> newFields = updated.fields();
    const QList<Field> oldFields = old.fields();
    const QHash<QString, Field> oldByKey = fieldsByKey(oldFields);
    QSet<QString> newKeys;
    for (const Field &field : newFields) {
        const QString key = field.key();
        if (newKeys.contains(key))
            continue;
        newKeys.insert(key);
        const auto previous = oldByKey.constFind(key);
        const QString text = field.valueDisplayString();
        if (previous == oldByKey.constEnd()) {
            changes.append(PassChange(PassChange::FieldAdded, key, field.label(), QString(), text));
        } else if (previous->value() != field.value() || previous->valueDisplayString() != text) {
            changes.append(PassChange(PassChange::FieldChanged, key, field.label(), previous->valueDisplayString(),
                                      text, field.changeMessage()));
        }
    }
    QSet<QString> removedKeys;
    for (const Field &field : oldFields) {
        const QString key = field.key();
        if (newKeys.contains(key) || removedKeys.contains(key))
            continue;
        removedKeys.insert(key);
        changes.append(PassChange(PassChange::FieldRemoved, key, field.label(), field.valueDisplayString(), QString()));
    }

    if (old.isVoided() != updated.isVoided()) {
        const auto text = [](bool voided) { return voided ? QStringLiteral("true") : QStringLiteral("false"); };
        changes.append(PassChange(PassChange::VoidedChanged, QStringLiteral("voided"), QString(), text(old.isVoided()),
                                  text(updated.isVoided())));
    }
    appendDateChange(changes, PassChange::RelevantDateChanged, "relevantDate", old.relevantDate(),
                     updated.relevantDate());
    appendDateChange(changes, PassChange::ExpirationDateChanged, "expirationDate", old.expirationDate(),
                     updated.expirationDate());
    const QString oldDates = relevantDatesText(old.relevantDates());
    const QString newDates = relevantDatesText(updated.relevantDates());
    if (oldDates != newDates)
        changes.append(PassChange(PassChange::RelevantDatesChanged, QStringLiteral("relevantDates"), QString(),
                                  oldDates, newDates));
    return changes;
}

} // namespace Zentrin
