/*
 * Cuts texts by UTF-16 code units and returns those within the limit unchanged.
 */
#include "cardtext.h"

QString CardText::label(const Zentrin::Field &field) const
{
    return cutAt(field.label(), maximumLabelLength);
}

QString CardText::cutAt(const QString &text, qsizetype length)
{
    if (text.size() <= length || length < 1)
        return text;
    // One unit is set aside for the ellipsis: "abcdef" cut at 4 keeps "abc".
    qsizetype kept = length - 1;
    if (kept > 0 && text.at(kept - 1).isHighSurrogate())
        --kept;
    return text.left(kept) + QChar(0x2026);
}
