#ifndef ZENTRIN_STRINGSTABLE_P_H
#define ZENTRIN_STRINGSTABLE_P_H

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include "wtf8_p.h"

namespace Zentrin {

// The entries of a "pass.strings" catalog. A pass keeps its catalog as long as it lives, so
// the texts are held compactly: each key and its text once, one after the other, as bytes
// (see wtf8_p.h) in a single array, with a small open-addressing index over them. Copies
// share the data.
class StringsTable
{
public:
    // The entries of a catalog in UTF-8 or UTF-16 (with or without a byte-order mark); a key
    // given twice keeps its last text. Parsing stops at the first entry that is not complete.
    static StringsTable parse(const QByteArray &bytes);

    bool isEmpty() const { return m_slots.isEmpty(); }
    qsizetype size() const { return m_entries.size(); }
    // The text for `key`, or `fallback` when there is no entry for it.
    QString value(const QString &key, const QString &fallback = QString()) const;
    // Every entry, for inspection (inline, for tests that look inside the library).
    operator QHash<QString, QString>() const
    {
        QHash<QString, QString> entries;
        for (const Entry &entry : m_entries)
            entries.insert(decode(entry.offset, entry.keySize), decode(entry.offset + entry.keySize, entry.valueSize));
        return entries;
    }

private:
    friend class StringsTableBuilder;

    // The key's bytes at `offset`, the text's right after them.
    struct Entry
    {
        quint32 offset;
        quint32 keySize;
        quint32 valueSize;
    };

    QString decode(quint32 offset, quint32 size) const
    {
        return Wtf8::decode(m_text.constData() + offset, size, m_holdsLoneSurrogates);
    }
    // The slot that holds the entry for `key`, or the free one where it would go.
    qsizetype slotOf(const char *key, qsizetype keySize) const;

    QByteArray m_text;
    QList<Entry> m_entries;
    // An entry's index plus one, or zero for a free slot; a power of two in size, at most three
    // quarters used.
    QList<quint32> m_slots;
    bool m_holdsLoneSurrogates = false;
};

} // namespace Zentrin

#endif
