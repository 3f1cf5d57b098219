#include "textspans_p.h"

#include <QUrl>
#include <QUrlQuery>

#include <algorithm>

namespace Zentrin {

namespace {

// Longest character reference that is read as one ("&#x10FFFF;" and the names below fit).
constexpr int maximumReferenceLength = 10;
// A tag longer than this is not a tag: its "<" is text.
constexpr int maximumTagLength = TextLimits::maximumLinkLength + 64;

constexpr QChar ellipsis(0x2026);

struct NamedReference
{
    const char16_t *name;
    char16_t character;
};
// The references of XML, and the few that HTML text commonly carries.
constexpr NamedReference namedReferences[] = {
    { u"amp", u'&' },         { u"lt", u'<' },        { u"gt", u'>' },         { u"quot", u'"' },
    { u"apos", u'\'' },       { u"nbsp", u'\u00a0' }, { u"ndash", u'\u2013' }, { u"mdash", u'\u2014' },
    { u"hellip", u'\u2026' }, { u"euro", u'\u20ac' }, { u"copy", u'\u00a9' },  { u"reg", u'\u00ae' },
};

// Decodes the reference at `pos` (which holds "&") and moves past it; false, with
// `pos` unchanged, when it is none.
bool decodeReference(QStringView text, qsizetype &pos, QString &out)
{
    // The ";" is looked for only as far as a reference may reach: a text of "&"s
    // without one costs a few steps per "&", not a search to its end.
    const qsizetype reach = qMin(text.size(), pos + 2 + maximumReferenceLength);
    qsizetype end = pos + 1;
    while (end < reach && text[end] != u';')
        ++end;
    if (end == reach || end == pos + 1)
        return false;
    const QStringView body = text.sliced(pos + 1, end - pos - 1);
    if (body.startsWith(u'#')) {
        const bool hex = body.size() > 1 && (body[1] == u'x' || body[1] == u'X');
        bool ok = false;
        const uint code = body.sliced(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
        if (!ok)
            return false;
        // No NUL, no surrogate halves, nothing beyond Unicode: the replacement character instead.
        if (code == 0 || (code >= 0xd800 && code <= 0xdfff) || code > 0x10ffff)
            out.append(QChar::ReplacementCharacter);
        else
            out.append(QStringView(QChar::fromUcs4(char32_t(code))));
        pos = end + 1;
        return true;
    }
    for (const NamedReference &reference : namedReferences) {
        if (body == QStringView(reference.name)) {
            out.append(QChar(reference.character));
            pos = end + 1;
            return true;
        }
    }
    return false;
}

// Text with its character references decoded.
QString decoded(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype pos = 0; pos < text.size();) {
        if (text[pos] == u'&' && decodeReference(text, pos, out))
            continue;
        out.append(text[pos++]);
    }
    return out;
}

// The value of attribute `name` in the inside of a tag, with references decoded.
// Quoted with ' or ", or unquoted up to a space.
QString attribute(QStringView tag, QStringView name)
{
    qsizetype pos = 0;
    while (pos < tag.size()) {
        while (pos < tag.size() && tag[pos].isSpace())
            ++pos;
        const qsizetype nameStart = pos;
        while (pos < tag.size() && !tag[pos].isSpace() && tag[pos] != u'=')
            ++pos;
        const QStringView attributeName = tag.sliced(nameStart, pos - nameStart);
        while (pos < tag.size() && tag[pos].isSpace())
            ++pos;
        QStringView value;
        if (pos < tag.size() && tag[pos] == u'=') {
            ++pos;
            while (pos < tag.size() && tag[pos].isSpace())
                ++pos;
            if (pos < tag.size() && (tag[pos] == u'"' || tag[pos] == u'\'')) {
                const QChar quote = tag[pos++];
                qsizetype end = tag.indexOf(quote, pos);
                if (end < 0)
                    end = tag.size();
                value = tag.sliced(pos, end - pos);
                pos = qMin(end + 1, tag.size());
            } else {
                const qsizetype start = pos;
                while (pos < tag.size() && !tag[pos].isSpace())
                    ++pos;
                value = tag.sliced(start, pos - start);
            }
        }
        if (attributeName.compare(name, Qt::CaseInsensitive) == 0)
            return decoded(value);
        if (pos == nameStart)
            ++pos;
    }
    return {};
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// As in HTML, only "<" before a letter, "/" or "!" opens a tag: "1 < 2" is text.
bool opensTag(QStringView markup, qsizetype pos)
{
    return markup[pos] == u'<' && pos + 1 < markup.size()
        && (isAsciiLetter(markup[pos + 1]) || markup[pos + 1] == u'/' || markup[pos + 1] == u'!');
}

// Cuts text to `keep` characters (one fewer where that would split a surrogate pair) and ends it with "…".
void cutWithEllipsis(QString &text, qsizetype keep)
{
    if (keep > 0 && text[keep - 1].isHighSurrogate())
        --keep;
    text.truncate(qMax<qsizetype>(keep, 0));
    text.append(ellipsis);
}

// Characters no address of a mail link holds: they would separate it from others,
// start its fields, or end it in a mail header.
bool breaksAddress(QChar c)
{
    return c.isSpace() || c.category() == QChar::Other_Control || QStringView(u"?&=#;,<>\"\\()[]:").contains(c);
}

// A mailto link keeps its (first) address and its "subject" and "body" fields: other
// fields ("attach", "cc", "bcc", "to", …) make mail programs act beyond writing a
// message. The subject loses control characters, which could start another header.
QUrl mailLink(const QUrl &url)
{
    const QString address = url.path(QUrl::FullyDecoded).section(u',', 0, 0).trimmed();
    const qsizetype at = address.indexOf(u'@');
    if (at <= 0 || at != address.lastIndexOf(u'@') || at == address.size() - 1
        || std::any_of(address.begin(), address.end(), breaksAddress))
        return {};
    QString subject;
    QString body;
    bool hasSubject = false;
    bool hasBody = false;
    const QUrlQuery query(url.query(QUrl::FullyEncoded));
    const auto fields = query.queryItems(QUrl::FullyDecoded);
    for (const auto &[name, value] : fields) {
        if (!hasSubject && name.compare(u"subject", Qt::CaseInsensitive) == 0) {
            hasSubject = true;
            subject = value;
            for (QChar &c : subject) {
                if (c.category() == QChar::Other_Control)
                    c = u' ';
            }
        } else if (!hasBody && name.compare(u"body", Qt::CaseInsensitive) == 0) {
            hasBody = true;
            body = value;
        }
    }
    QUrl link;
    link.setScheme(QStringLiteral("mailto"));
    link.setPath(address, QUrl::DecodedMode);
    QByteArray fieldsText;
    if (hasSubject)
        fieldsText += "subject=" + QUrl::toPercentEncoding(subject);
    if (hasBody)
        fieldsText += QByteArray(hasSubject ? "&" : "") + "body=" + QUrl::toPercentEncoding(body);
    if (!fieldsText.isEmpty())
        link.setQuery(QString::fromLatin1(fieldsText), QUrl::StrictMode);
    return link.isValid() ? link : QUrl();
}

// A tel link keeps only a number: digits, a leading "+", and the separators numbers are
// written with. Its parameters (";ext=", ";phone-context=") are dropped; a target with
// anything else ("*#21#", letters, pauses) dials more than a number and is no link.
QUrl phoneLink(const QUrl &url)
{
    const QString number = url.path(QUrl::FullyDecoded).section(u';', 0, 0);
    bool digits = false;
    for (qsizetype i = 0; i < number.size(); ++i) {
        const char16_t c = number[i].unicode();
        if (c >= u'0' && c <= u'9')
            digits = true;
        else if (!(c == u'+' && i == 0) && !QStringView(u" -.()").contains(QChar(c)))
            return {};
    }
    if (!digits || !url.query().isEmpty() || url.hasFragment())
        return {};
    QUrl link;
    link.setScheme(QStringLiteral("tel"));
    link.setPath(number, QUrl::DecodedMode);
    return link;
}

} // namespace

QStringView readablePart(QStringView value, bool markup, bool *cut)
{
    *cut = value.size() > TextLimits::maximumInputLength;
    if (!*cut)
        return value;
    qsizetype keep = TextLimits::maximumInputLength;
    if (value[keep - 1].isHighSurrogate())
        --keep;
    QStringView part = value.first(keep);
    if (markup) {
        const qsizetype open = part.lastIndexOf(u'<');
        if (open >= 0 && part.indexOf(u'>', open) < 0 && opensTag(value, open))
            part = part.first(open);
    }
    return part;
}

void appendSpan(TextSpans &spans, const QString &text, const QString &link)
{
    if (text.isEmpty())
        return;
    if (!spans.isEmpty() && spans.last().link == link)
        spans.last().text.append(text);
    else
        spans.append({ text, link });
}

QString linkTarget(const QString &href)
{
    const QString trimmed = href.trimmed();
    if (trimmed.isEmpty() || trimmed.size() > TextLimits::maximumLinkLength)
        return {};
    QUrl url(trimmed, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.isRelative())
        return {};
    if (scheme == QLatin1String("mailto"))
        url = mailLink(url);
    else if (scheme == QLatin1String("tel"))
        url = phoneLink(url);
    else if ((scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty())
        return {};
    if (url.isEmpty())
        return {};
    // Percent-encoding can triple a target; the bound holds for what is written out.
    const QString encoded = url.toString(QUrl::FullyEncoded);
    return encoded.size() <= TextLimits::maximumLinkLength ? encoded : QString();
}

TextSpans spansFromMarkup(QStringView markup)
{
    TextSpans spans;
    QString pending;
    QString link;
    int links = 0;
    qsizetype nextClose = -1;
    const auto flush = [&] {
        appendSpan(spans, decoded(pending), link);
        pending.clear();
    };
    for (qsizetype pos = 0; pos < markup.size();) {
        qsizetype end = -1;
        if (opensTag(markup, pos)) {
            // The next ">" is looked for again only once it is passed: linear in the markup.
            if (nextClose <= pos) {
                nextClose = markup.indexOf(u'>', pos + 1);
                if (nextClose < 0)
                    nextClose = markup.size();
            }
            if (nextClose < markup.size() && nextClose - pos <= maximumTagLength)
                end = nextClose;
        }
        if (end < 0) {
            pending.append(markup[pos++]);
            continue;
        }
        QStringView tag = markup.sliced(pos + 1, end - pos - 1).trimmed();
        pos = end + 1;
        const bool closing = tag.startsWith(u'/');
        if (closing)
            tag = tag.sliced(1).trimmed();
        qsizetype nameEnd = 0;
        while (nameEnd < tag.size() && !tag[nameEnd].isSpace() && tag[nameEnd] != u'/')
            ++nameEnd;
        const QStringView name = tag.first(nameEnd);
        if (name.compare(u"a", Qt::CaseInsensitive) == 0) {
            flush();
            link.clear();
            if (!closing && links < TextLimits::maximumLinks) {
                link = linkTarget(attribute(tag.sliced(nameEnd), u"href"));
                if (!link.isEmpty())
                    ++links;
            }
        } else if (name.compare(u"br", Qt::CaseInsensitive) == 0) {
            pending.append(u'\n');
        }
    }
    flush();
    return spans;
}

void limitSpans(TextSpans &spans, bool textGoesOn)
{
    qsizetype length = 0;
    for (qsizetype i = 0; i < spans.size(); ++i) {
        QString &text = spans[i].text;
        // The last span leaves room for the "…" of a value read in part.
        const qsizetype room = TextLimits::maximumTextLength - length - (textGoesOn && i + 1 == spans.size() ? 1 : 0);
        if (text.size() <= room) {
            length += text.size();
            continue;
        }
        cutWithEllipsis(text, TextLimits::maximumTextLength - 1 - length);
        spans.resize(i + 1);
        return;
    }
    if (textGoesOn)
        appendSpan(spans, QString(ellipsis), QString());
}

QString plainText(const TextSpans &spans)
{
    QString text;
    for (const TextSpan &span : spans)
        text.append(span.text);
    return text;
}

QString richText(const TextSpans &spans)
{
    QString html;
    for (const TextSpan &span : spans) {
        const QString escaped = span.text.toHtmlEscaped().replace(u'\n', QLatin1String("<br>"));
        if (span.link.isEmpty())
            html.append(escaped);
        else
            html.append(QLatin1String("<a href=\"") + span.link.toHtmlEscaped() + QLatin1String("\">") + escaped
                        + QLatin1String("</a>"));
    }
    return html;
}

} // namespace Zentrin
