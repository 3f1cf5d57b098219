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
// No number that libphonenumber calls valid has fewer digits; text with fewer is not
// handed to its (costly) matcher.
constexpr int minimumPhoneNumberDigits = 4;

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
    if (std::count_if(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }) < minimumPhoneNumberDigits)
        return;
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

void LinkDetector::detect(TextSpans &spans, const DataDetection &detection)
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
        // Beyond maximumLinks in all, what was found stays text.
        for (const TextSpan &piece : found(span.text, detection)) {
            const bool linked = !piece.link.isEmpty() && links < TextLimits::maximumLinks;
            appendSpan(result, piece.text, linked ? piece.link : QString());
            links += linked ? 1 : 0;
        }
    }
    spans = result;
}

TextSpans LinkDetector::found(const QString &text, const DataDetection &detection)
{
    const QString key
        = QString::number(int(detection.phoneNumbers) | int(detection.links) << 1) + detection.region + u'\n' + text;
    if (const auto cached = m_found.constFind(key); cached != m_found.constEnd())
        return cached.value();

    QList<Candidate> candidates;
    if (detection.links)
        findAddresses(text, candidates);
    if (detection.phoneNumbers)
        findPhoneNumbers(text, detection.region, candidates);
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate &a, const Candidate &b) { return a.start < b.start; });
    TextSpans pieces;
    qsizetype pos = 0;
    for (const Candidate &candidate : std::as_const(candidates)) {
        if (pieces.size() >= 2 * TextLimits::maximumLinks)
            break;
        appendSpan(pieces, text.mid(pos, candidate.start - pos), QString());
        appendSpan(pieces, text.mid(candidate.start, candidate.length), candidate.link);
        pos = candidate.end();
    }
    appendSpan(pieces, text.mid(pos), QString());

    if (m_cachedCharacters + key.size() > maximumCachedCharacters) {
        m_found.clear();
        m_cachedCharacters = 0;
    }
    if (key.size() <= maximumCachedCharacters) {
        m_found.insert(key, pieces);
        m_cachedCharacters += key.size();
    }
    return pieces;
}

} // namespace Zentrin
