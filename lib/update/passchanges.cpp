#include "passchanges_p.h"

#include <zentrin/fieldformatter.h>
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

QString isoText(const QDateTime &date)
{
    return date.isValid() ? date.toString(Qt::ISODate) : QString();
}

// The dates of a "relevantDates" list, each written by `text`, an interval's ends joined by `to`.
template<typename Text>
QString relevantDatesText(const QList<RelevantDate> &dates, Text text, QStringView to)
{
    QStringList texts;
    for (const RelevantDate &date : dates)
        texts.append(date.isInterval() ? text(date.startDate()) + to + text(date.endDate()) : text(date.date()));
    return texts.join(QLatin1String(", "));
}

class ChangeList
{
public:
    explicit ChangeList(const FieldFormatter &formatter)
        : m_formatter(formatter)
    { }

    // A field in the old version, the new one or both.
    void appendField(PassChange::Kind kind, const Field *oldField, const Field *newField)
    {
        const Field &shown = newField ? *newField : *oldField;
        PassChange::Texts texts;
        PassChange::Texts displayStrings;
        if (oldField) {
            texts.oldText = m_formatter.text(*oldField);
            displayStrings.oldText = oldField->valueDisplayString();
        }
        if (newField) {
            texts.newText = m_formatter.text(*newField);
            displayStrings.newText = newField->valueDisplayString();
        }
        if (oldField && newField) {
            texts.message = m_formatter.changeMessage(*newField);
            displayStrings.message = newField->changeMessage();
        }
        changes.append(PassChange(kind, shown.key(), shown.label(), texts, displayStrings));
    }

    void appendDate(PassChange::Kind kind, const char *key, const QDateTime &old, const QDateTime &updated)
    {
        if (old == updated && old.offsetFromUtc() == updated.offsetFromUtc())
            return;
        changes.append(PassChange(kind, QLatin1String(key), QString(),
                                  { m_formatter.dateTimeText(old), m_formatter.dateTimeText(updated), {} },
                                  { isoText(old), isoText(updated), {} }));
    }

    void appendRelevantDates(const QList<RelevantDate> &old, const QList<RelevantDate> &updated)
    {
        const QString oldDates = relevantDatesText(old, isoText, u"/");
        const QString newDates = relevantDatesText(updated, isoText, u"/");
        if (oldDates == newDates)
            return;
        const auto formatted = [this](const QDateTime &date) { return m_formatter.dateTimeText(date); };
        changes.append(PassChange(
            PassChange::RelevantDatesChanged, QStringLiteral("relevantDates"), QString(),
            { relevantDatesText(old, formatted, u" \u2013 "), relevantDatesText(updated, formatted, u" \u2013 "), {} },
            { oldDates, newDates, {} }));
    }

    QList<PassChange> changes;

private:
    const FieldFormatter &m_formatter;
};

} // namespace

QList<PassChange> passChanges(const Pass &old, const Pass &updated, const FieldFormatter &formatter)
{
    ChangeList list(formatter);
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
        if (previous == oldByKey.constEnd())
            list.appendField(PassChange::FieldAdded, nullptr, &field);
        else if (previous->value() != field.value() || previous->valueDisplayString() != field.valueDisplayString())
            list.appendField(PassChange::FieldChanged, &*previous, &field);
    }
    QSet<QString> removedKeys;
    for (const Field &field : oldFields) {
        const QString key = field.key();
        if (newKeys.contains(key) || removedKeys.contains(key))
            continue;
        removedKeys.insert(key);
        list.appendField(PassChange::FieldRemoved, &field, nullptr);
    }

    if (old.isVoided() != updated.isVoided()) {
        const auto text = [](bool voided) { return voided ? QStringLiteral("true") : QStringLiteral("false"); };
        list.changes.append(PassChange(PassChange::VoidedChanged, QStringLiteral("voided"), QString(),
                                       text(old.isVoided()), text(updated.isVoided())));
    }
    list.appendDate(PassChange::RelevantDateChanged, "relevantDate", old.relevantDate(), updated.relevantDate());
    list.appendDate(PassChange::ExpirationDateChanged, "expirationDate", old.expirationDate(),
                    updated.expirationDate());
    list.appendRelevantDates(old.relevantDates(), updated.relevantDates());
    return list.changes;
}

} // namespace Zentrin
