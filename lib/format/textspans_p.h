#ifndef ZENTRIN_FORMAT_TEXTSPANS_P_H
#define ZENTRIN_FORMAT_TEXTSPANS_P_H

#include <zentrin/fieldformatter.h>

#include <QList>
#include <QString>
#include <QStringView>

namespace Zentrin {

// A run of a value's text, and where it links to (empty when it is no link).
struct TextSpan
{
    QString text;
    QString link;
};
using TextSpans = QList<TextSpan>;

// Limits of what one value may become (see FieldFormatter).
using TextLimits = FieldFormatter;

// The text of an "attributedValue": `<a href="…">` elements with an http, https,
// mailto or tel target become links, every other tag is dropped ("<br>" becomes a
// line break), character references are decoded.
TextSpans spansFromMarkup(QStringView markup);

// A link target as it goes into rich text when its scheme is one that may link
// (http, https, mailto, tel); empty otherwise.
QString linkTarget(const QString &href);

// Appends text (nothing when it is empty) to the spans, to the last one when it has the same link.
void appendSpan(TextSpans &spans, const QString &text, const QString &link);

// The part of a value that is read: its first maximumInputLength characters, without
// splitting a surrogate pair and, for markup, without a tag the cut opens. `cut` tells
// whether anything was left out.
QStringView readablePart(QStringView value, bool markup, bool *cut);

// The spans cut to maximumTextLength characters, without splitting a surrogate pair;
// with `textGoesOn` (the value was read in part) they end with "…" in any case.
void limitSpans(TextSpans &spans, bool textGoesOn = false);

QString plainText(const TextSpans &spans);
// HTML that QML's Text shows (styled or rich text): every character of the text
// escaped, line breaks as "<br>", and each link as an "a" element.
QString richText(const TextSpans &spans);

} // namespace Zentrin

#endif
