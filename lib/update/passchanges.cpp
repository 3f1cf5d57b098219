/*
 * Compares two versions of a pass and lists their differences in a fixed order: new and changed
 * fields, removed fields, the voided state, dates, texts, barcodes, locations, the web service
 * address and pictures. passChanges() matches the fields by key itself and leaves the comparison
 * of most other parts to ChangeList, which appends nothing when both sides agree. Barcodes,
 * locations and relevant dates are first flattened into one text each, and pictures into digests,
 * so that comparing strings is enough.
 */
#include "passchanges_p.h"

#include "ziparchive_p.h"

#include <zentrin/barcode.h>
#include <zentrin/fieldformatter.h>
#include <zentrin/location.h>
#include <zentrin/pass.h>
#include <zentrin/relevantdate.h>

#include <QBuffer>
#include <QCryptographicHash>
#include <QHash>
#include <QMap>
#include <QMetaEnum>
#include <QSet>

#include <algorithm>

namespace Zentrin {

namespace {

// The first field of each key, as Pass::field() picks it.
QHash<QString, Field> fieldsByKey(const QList<Field> &fields)
{
    QHash<QString, Field> byKey;
    for (const Field &field : fields) {
        // insert() would replace an earlier entry, and the last field of a key would win.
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
    // With "/" as the joint, an interval and a single date give "start/end, date".
    for (const RelevantDate &date : dates)
        texts.append(date.isInterval() ? text(date.startDate()) + to + text(date.endDate()) : text(date.date()));
    return texts.join(QLatin1String(", "));
}

QString barcodesText(const QList<Barcode> &barcodes)
{
    const QMetaEnum formats = QMetaEnum::fromType<Barcode::Format>();
    QStringList texts;
    for (const Barcode &barcode : barcodes) {
        // Format, message and alternative text all go into the text, so a change in one of them
        // shows as a change of the barcodes.
        QString text = QLatin1String(formats.valueToKey(barcode.format())) + QLatin1String(": ") + barcode.message();
        if (const QString alternative = barcode.alternativeText(); !alternative.isEmpty())
            text += QLatin1String(" (") + alternative + u')';
        texts.append(text);
    }
    return texts.join(QLatin1String(", "));
}

QString locationsText(const QList<Location> &locations)
{
    QStringList texts;
    for (const Location &location : locations) {
        // Ten significant digits keep seven decimals of 122.1234567, about a centimetre; the
        // default of six would keep three, about a hundred metres.
        QString text
            = QString::number(location.latitude(), 'g', 10) + u',' + QString::number(location.longitude(), 'g', 10);
        // NaN stands for no altitude. With one, a location reads "47.5,8.5,400", followed by its
        // relevant text if it has any.
        if (!qIsNaN(location.altitude()))
            text += u',' + QString::number(location.altitude(), 'g', 10);
        if (const QString relevantText = location.relevantText(); !relevantText.isEmpty())
            text += u' ' + relevantText;
        texts.append(text);
    }
    return texts.join(QLatin1String("; "));
}

// Both a text of the change and a marker: appendPictures() tests for it, so no other result of a
// digest may equal it.
const QString notCompared = QStringLiteral("not compared");

bool isPicture(const ZipEntry *entry)
{
    return entry->isFile() && entry->name().endsWith(QLatin1String(".png"), Qt::CaseInsensitive);
}

// The SHA-256 of each picture of a package (".png" at the root and in language folders)
// by path, reading at most PassChange::maximumComparedPictureBytes.
QMap<QString, QString> pictureDigests(const QByteArray &package)
{
    QMap<QString, QString> digests;
    QBuffer buffer;
    buffer.setData(package);
    buffer.open(QIODevice::ReadOnly);
    ZipArchive archive(&buffer);
    // A package that cannot be opened yields no pictures, so those of the other package all appear
    // as added or removed.
    if (!archive.open(QIODevice::ReadOnly))
        return digests;
    qint64 budget = PassChange::maximumComparedPictureBytes;
    const auto digest = [&](const ZipEntry *entry, const QString &path) {
        // Starting from TooLarge sends a picture that is not read, because the budget is spent,
        // into the same branch as one that is too large.
        ZipEntry::ReadError error = ZipEntry::ReadError::TooLarge;
        const QByteArray bytes = budget > 0 ? entry->read(budget, &error) : QByteArray();
        if (error == ZipEntry::ReadError::TooLarge) {
            // One picture over the budget ends the reading for the rest of the package, even for
            // smaller ones. With 100 bytes and pictures of 60, 50 and 10, the first leaves 40, the
            // second is reported as too large, and the third is not read.
            budget = 0;
            digests.insert(path, notCompared);
        } else if (error != ZipEntry::ReadError::None) {
            // A fixed text, so a picture unreadable in both packages counts as unchanged.
            digests.insert(path, QStringLiteral("unreadable"));
        } else {
            budget -= bytes.size();
            digests.insert(path,
                           QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));
        }
    };
    for (const ZipEntry *entry : archive.directory()->entries()) {
        if (isPicture(entry)) {
            digest(entry, entry->name());
        } else if (entry->isDirectory() && entry->name().endsWith(QLatin1String(".lproj"))) {
            // Language folders are searched one level deep, giving paths such as
            // "en.lproj/logo.png"; other folders are passed over.
            for (const ZipEntry *localized : entry->directory()->entries()) {
                if (isPicture(localized))
                    digest(localized, entry->name() + u'/' + localized->name());
            }
        }
    }
    return digests;
}

// Collects the changes in the order of the calls. It keeps only a reference to the formatter,
// which must outlive it.
class ChangeList
{
public:
    explicit ChangeList(const FieldFormatter &formatter)
        : m_formatter(formatter)
    { }

    // A field in the old version, the new one or both.
    void appendField(PassChange::Kind kind, const Field *oldField, const Field *newField)
    {
        // At least one of the two fields must be given. When both are, the key and label come from
        // the new one.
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
        // A change message needs a value before and after, so added and removed fields have none.
        if (oldField && newField) {
            texts.message = m_formatter.changeMessage(*newField);
            displayStrings.message = newField->changeMessage();
        }
        changes.append(PassChange(kind, shown.key(), shown.label(), texts, displayStrings));
    }

    void appendDate(PassChange::Kind kind, const char *key, const QDateTime &old, const QDateTime &updated)
    {
        // QDateTime compares moments: 10:00 at +02:00 equals 08:00 UTC. The offset is compared
        // too, since the written time differs. Two invalid dates are equal and add nothing.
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
        // The ISO texts decide, not the formatted ones, so dates that the formatter writes alike
        // can still count as changed.
        if (oldDates == newDates)
            return;
        const auto formatted = [this](const QDateTime &date) { return m_formatter.dateTimeText(date); };
        changes.append(PassChange(
            PassChange::RelevantDatesChanged, QStringLiteral("relevantDates"), QString(),
            { relevantDatesText(old, formatted, u" \u2013 "), relevantDatesText(updated, formatted, u" \u2013 "), {} },
            { oldDates, newDates, {} }));
    }

    // A part of the pass whose texts are also its display strings.
    void appendText(PassChange::Kind kind, const QString &key, const QString &old, const QString &updated)
    {
        if (old != updated)
            changes.append(PassChange(kind, key, QString(), old, updated));
    }

    void appendPictures(const QByteArray &oldPackage, const QByteArray &newPackage)
    {
        const QMap<QString, QString> old = pictureDigests(oldPackage);
        const QMap<QString, QString> updated = pictureDigests(newPackage);
        QStringList paths = old.keys() + updated.keys();
        // std::unique() drops only neighbouring duplicates, so the joined keys must be sorted
        // first. This also gives the changes a stable order by path.
        std::sort(paths.begin(), paths.end());
        paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
        for (const QString &path : std::as_const(paths)) {
            // A picture beyond the bound counts as changed: it could be.
            const QString before = old.value(path);
            const QString after = updated.value(path);
            // A path found in one package only has an empty text on the other side and so differs.
            // The second test is needed when neither picture was compared, as both texts are then
            // the same.
            if (before != after || after == notCompared)
                changes.append(PassChange(PassChange::PictureChanged, path, QString(), before, after));
        }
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
        // Only the first field of a key counts, to match fieldsByKey() on the old side.
        if (newKeys.contains(key))
            continue;
        newKeys.insert(key);
        const auto previous = oldByKey.constFind(key);
        // The display string is compared as well, because the same value can be shown differently.
        if (previous == oldByKey.constEnd())
            list.appendField(PassChange::FieldAdded, nullptr, &field);
        else if (previous->value() != field.value() || previous->valueDisplayString() != field.valueDisplayString())
            list.appendField(PassChange::FieldChanged, &*previous, &field);
    }
    // This must follow the loop above, which completes newKeys. From old fields a, b, b and new
    // fields b, c, the first loop compares b with the first old b and adds c; this one reports a
    // as removed and skips both b.
    QSet<QString> removedKeys;
    for (const Field &field : oldFields) {
        const QString key = field.key();
        if (newKeys.contains(key) || removedKeys.contains(key))
            continue;
        removedKeys.insert(key);
        list.appendField(PassChange::FieldRemoved, &field, nullptr);
    }

    if (old.isVoided() != updated.isVoided()) {
        // Fixed words, which serve as the texts and the display strings alike.
        const auto text = [](bool voided) { return voided ? QStringLiteral("true") : QStringLiteral("false"); };
        list.changes.append(PassChange(PassChange::VoidedChanged, QStringLiteral("voided"), QString(),
                                       text(old.isVoided()), text(updated.isVoided())));
    }
    list.appendDate(PassChange::RelevantDateChanged, "relevantDate", old.relevantDate(), updated.relevantDate());
    list.appendDate(PassChange::ExpirationDateChanged, "expirationDate", old.expirationDate(),
                    updated.expirationDate());
    list.appendRelevantDates(old.relevantDates(), updated.relevantDates());

    // Everything else a person sees or the device acts on.
    list.appendText(PassChange::TextChanged, QStringLiteral("organizationName"), old.organizationName(),
                    updated.organizationName());
    list.appendText(PassChange::TextChanged, QStringLiteral("description"), old.description(), updated.description());
    list.appendText(PassChange::TextChanged, QStringLiteral("logoText"), old.logoText(), updated.logoText());
    list.appendText(PassChange::BarcodesChanged, QStringLiteral("barcodes"), barcodesText(old.barcodes()),
                    barcodesText(updated.barcodes()));
    list.appendText(PassChange::LocationsChanged, QStringLiteral("locations"), locationsText(old.locations()),
                    locationsText(updated.locations()));
    list.appendText(PassChange::WebServiceChanged, QStringLiteral("webServiceURL"),
                    QString::fromUtf8(old.webServiceUrl().toEncoded()),
                    QString::fromUtf8(updated.webServiceUrl().toEncoded()));
    // Pictures are taken from the raw packages, which are both opened and hashed anew on each
    // call.
    list.appendPictures(old.rawData(), updated.rawData());
    return list.changes;
}

} // namespace Zentrin
