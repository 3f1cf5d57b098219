#include "datadetectors_p.h"

#include <QRegularExpression>

#include <phonenumbers/phonenumbermatch.h>
#include <phonenumbers/phonenumbermatcher.h>
#include <phonenumbers/phonenumberutil.h>

#include <algorithm>

namespace Zentrin {

namespace {

// Candidates libphonenumber tries in one span before it gives up: its matcher's
// own bound on work for long texts.
constexpr int maximumPhoneNumberAttempts = 64;

struct Candidate
{
    qsizetype start;
    qsizetype length;
    QString link;

    qsizetype end() const { return start + length; }
};

bool overlapsAny(const QList<Candidate> &candidates, qsizetype start, qsizetype end)
{
    return std::any_of(candidates.begin(), candidates.end(),
                       [&](const Candidate &c) { return start < c.end() && c.start < end; });
}

// Punctuation that ends a sentence rather than the address before it.
qsizetype withoutTrailingPunctuation(QStringView text)
{
    qsizetype length = text.size();
    while (length > 0) {
        const QChar last = text[length - 1];
        if (QStringView(u".,;:!?'\"").contains(last))
            --length;
        else if (last == u')' && text.first(length).count(u'(') < text.first(length).count(u')'))
            --length;
        else
            break;
    }
    return length;
}

void findAddresses(const QString &text, QList<Candidate> &found)
{
    static const QRegularExpression web(QStringLiteral(R"((?<![\w@.\-/])(?:https?://|www\.)[^\s<>"]+)"),
                                        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression mail(
        QStringLiteral(R"((?<![\w.%+\-])[\w.%+\-]+@[A-Za-z0-9](?:[A-Za-z0-9\-]*[A-Za-z0-9])?)"
                       R"((?:\.[A-Za-z0-9](?:[A-Za-z0-9\-]*[A-Za-z0-9])?)*\.[A-Za-z]{2,})"));
    QList<Candidate> candidates;
    for (auto it = web.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const qsizetype length = withoutTrailingPunctuation(match.capturedView());
        QString address = match.captured().left(length);
        if (address.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
            address.prepend(QLatin1String("http://"));
        candidates.append({ match.capturedStart(), length, linkTarget(address) });
    }
    for (auto it = mail.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        candidates.append(
            { match.capturedStart(), match.capturedLength(), linkTarget(QLatin1String("mailto:") + match.captured()) });
    }
    std::sort(candidates.begin(), candidates.end(), [](const Candidate &a, const Candidate &b) {
        return a.start != b.start ? a.start < b.start : a.length > b.length;
    });
    for (const Candidate &candidate : std::as_const(candidates)) {
        if (!candidate.link.isEmpty() && !overlapsAny(found, candidate.start, candidate.end()))
            found.append(candidate);
    }
}

void findPhoneNumbers(const QString &text, const QString &region, QList<Candidate> &found)
{
    using i18n::phonenumbers::PhoneNumberMatch;
    using i18n::phonenumbers::PhoneNumberMatcher;
    using i18n::phonenumbers::PhoneNumberUtil;
    const PhoneNumberUtil &util = *PhoneNumberUtil::GetInstance();
    const QByteArray utf8 = text.toUtf8();
    PhoneNumberMatcher matcher(util, std::string(utf8.constData(), size_t(utf8.size())), region.toUpper().toStdString(),
                               PhoneNumberMatcher::VALID, maximumPhoneNumberAttempts);
    PhoneNumberMatch match;
    while (matcher.HasNext() && matcher.Next(&match)) {
        // The matcher counts UTF-8 bytes.
        const qsizetype start = QString::fromUtf8(utf8.constData(), match.start()).size();
        const qsizetype length = QString::fromUtf8(utf8.constData() + match.start(), match.length()).size();
        std::string international;
        util.Format(match.number(), PhoneNumberUtil::E164, &international);
        const QString link = linkTarget(QLatin1String("tel:") + QString::fromStdString(international));
        if (!link.isEmpty() && !overlapsAny(found, start, start + length))
            found.append({ start, length, link });
    }
}

} // namespace

void detectLinks(TextSpans &spans, const DataDetection &detection)
{
    if (!detection.phoneNumbers && !detection.links)
        return;
    int links = int(std::count_if(spans.begin(), spans.end(), [](const TextSpan &s) { return !s.link.isEmpty(); }));
    TextSpans result;
    for (const TextSpan &span : std::as_const(spans)) {
        if (!span.link.isEmpty() || links >= TextLimits::maximumLinks) {
            result.append(span);
            continue;
        }
        QList<Candidate> found;
        if (detection.links)
            findAddresses(span.text, found);
        if (detection.phoneNumbers)
            findPhoneNumbers(span.text, detection.region, found);
        std::sort(found.begin(), found.end(), [](const Candidate &a, const Candidate &b) { return a.start < b.start; });
        qsizetype pos = 0;
        for (const Candidate &candidate : std::as_const(found)) {
            if (links >= TextLimits::maximumLinks)
                break;
            if (candidate.start > pos)
                result.append({ span.text.mid(pos, candidate.start - pos), QString() });
            result.append({ span.text.mid(candidate.start, candidate.length), candidate.link });
            pos = candidate.end();
            ++links;
        }
        if (pos < span.text.size())
            result.append({ span.text.mid(pos), QString() });
    }
    spans = result;
}

} // namespace Zentrin
