#include "datadetectors_p.h"

#include <QRegularExpression>

#include <phonenumbers/phonenumbermatch.h>
#include <phonenumbers/phonenumbermatcher.h>
#include <phonenumbers/phonenumberutil.h>

#include <algorithm>
#include <iterator>
#include <optional>

namespace Zentrin {

namespace {

// No number that libphonenumber calls valid has fewer digits; a stretch with fewer is
// not handed to its (costly) matcher.
constexpr int minimumPhoneNumberDigits = 4;
// From the first digit to the last: no number is longer, with every separator it may
// hold. A longer stretch of digits and separators is no number and is not searched.
constexpr qsizetype maximumPhoneNumberLength = 64;
// Separators in a row that still join the digits around them into one stretch; the
// matcher reads no more between two digit groups.
constexpr int maximumSeparatorRun = 4;
// Characters around a stretch that the matcher sees too: it looks at the character
// before a number, the time after it (":30"), and signs before its first digit.
constexpr qsizetype phoneNumberContext = 12;
// Stretches handed to the matcher in one text: each costs it microseconds, so that a
// text of many short digit groups is searched only that far.
constexpr int maximumPhoneNumberCandidates = 2 * TextLimits::maximumLinks;
// Characters the matcher reads at a time: stretches close to each other go together,
// so that it is built once for them.
constexpr qsizetype maximumPhoneNumberWindow = 512;

struct Candidate
{
    qsizetype start;
    qsizetype length;
    QString link;

    qsizetype end() const { return start + length; }
};
using Candidates = QList<Candidate>;

// Adds candidates in order of their start, each only when it overlaps none added
// before, up to maximumLinks: the later ones would stay text in any case.
class FoundSpans
{
public:
    bool isFull() const { return m_spans.size() >= TextLimits::maximumLinks; }
    qsizetype end() const { return m_spans.isEmpty() ? 0 : m_spans.last().end(); }
    void add(Candidate &&candidate)
    {
        if (!candidate.link.isEmpty() && !isFull() && candidate.start >= end())
            m_spans.append(std::move(candidate));
    }
    const Candidates &spans() const { return m_spans; }

private:
    Candidates m_spans;
};

// Punctuation that ends a sentence rather than the address before it. Parentheses are
// counted once: a ")" is the address's own while the address opens as many.
qsizetype withoutTrailingPunctuation(QStringView text)
{
    qsizetype opened = text.count(u'(');
    qsizetype closed = text.count(u')');
    qsizetype length = text.size();
    while (length > 0) {
        const QChar last = text[length - 1];
        if (QStringView(u".,;:!?'\"").contains(last)) {
            --length;
        } else if (last == u')' && opened < closed) {
            --length;
            --closed;
        } else {
            if (last == u'(')
                --opened;
            break;
        }
    }
    return length;
}

Candidate webAddress(const QRegularExpressionMatch &match)
{
    const qsizetype length = withoutTrailingPunctuation(match.capturedView());
    QString address = match.capturedView().first(length).toString();
    if (address.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        address.prepend(QLatin1String("http://"));
    return { match.capturedStart(), length, linkTarget(address) };
}

Candidate mailAddress(const QRegularExpressionMatch &match)
{
    return { match.capturedStart(), match.capturedLength(), linkTarget(QLatin1String("mailto:") + match.captured()) };
}

// Web and mail addresses in order of their start, the longer first where two start
// together; read only as far as the first maximumLinks that link.
Candidates findAddresses(const QString &text)
{
    static const QRegularExpression web(QStringLiteral(R"((?<![\w@.\-/])(?:https?://|www\.)[^\s<>"]+)"),
                                        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression mail(
        QStringLiteral(R"((?<![\w.%+\-])[\w.%+\-]+@[A-Za-z0-9](?:[A-Za-z0-9\-]*[A-Za-z0-9])?)"
                       R"((?:\.[A-Za-z0-9](?:[A-Za-z0-9\-]*[A-Za-z0-9])?)*\.[A-Za-z]{2,})"));
    QRegularExpressionMatchIterator webMatches = web.globalMatch(text);
    QRegularExpressionMatchIterator mailMatches = mail.globalMatch(text);
    std::optional<Candidate> nextWeb;
    std::optional<Candidate> nextMail;
    FoundSpans found;
    while (!found.isFull()) {
        if (!nextWeb && webMatches.hasNext())
            nextWeb = webAddress(webMatches.next());
        if (!nextMail && mailMatches.hasNext())
            nextMail = mailAddress(mailMatches.next());
        if (!nextWeb && !nextMail)
            break;
        const bool webFirst = nextWeb
            && (!nextMail || nextWeb->start < nextMail->start
                || (nextWeb->start == nextMail->start && nextWeb->length >= nextMail->length));
        std::optional<Candidate> &next = webFirst ? nextWeb : nextMail;
        found.add(std::move(*next));
        next.reset();
    }
    return found.spans();
}

// The characters libphonenumber reads as part of a number: digits, and the signs and
// separators it allows between and before them.
bool isPhoneSeparator(QChar c)
{
    static constexpr QStringView separators(u"+\uFF0B-x\u2010\u2011\u2012\u2013\u2014\u2015\u2212\u30FC\uFF0D\uFF0E"
                                            u"\uFF0F \u00A0\u00AD\u200B\u2060\u3000()\uFF08\uFF09[]\uFF3B\uFF3D./~"
                                            u"\u2053\u223C\uFF5E");
    return separators.contains(c);
}

// Phone numbers outside the addresses. The text is read once, in stretches of digits
// and the separators between them; only stretches that may be numbers (enough digits,
// not too long) go to libphonenumber, several close ones at a time with the text
// between and a little around them.
class PhoneNumberSearch
{
public:
    PhoneNumberSearch(const QString &text, const QString &region, const Candidates &addresses)
        : m_text(text)
        , m_region(region.toUpper().toStdString())
        , m_addresses(addresses)
    { }

    Candidates run()
    {
        qsizetype first = -1; // first and last digit of the stretch, and its digits
        qsizetype last = -1;
        int digits = 0;
        int separators = 0; // in a row, since the last digit
        const auto endStretch = [&] {
            if (digits >= minimumPhoneNumberDigits && last - first < maximumPhoneNumberLength)
                addStretch(first, last + 1);
            else if (digits >= minimumPhoneNumberDigits)
                matchGroup(); // what follows a stretch too long is read apart from what precedes it
            first = last = -1;
            digits = separators = 0;
        };
        for (qsizetype i = 0; i < m_text.size() && !isDone(); ++i) {
            const QChar c = m_text[i];
            if (c.isDigit()) {
                if (first < 0)
                    first = i;
                last = i;
                ++digits;
                separators = 0;
            } else if (first >= 0 && (!isPhoneSeparator(c) || ++separators > maximumSeparatorRun)) {
                endStretch();
            }
        }
        if (first >= 0 && !isDone())
            endStretch();
        matchGroup();
        return m_found.spans();
    }

private:
    bool isDone() const { return m_found.isFull() || m_stretches >= maximumPhoneNumberCandidates; }

    void addStretch(qsizetype from, qsizetype to)
    {
        if (m_groupStretches > 0 && to - m_groupFrom + 2 * phoneNumberContext > maximumPhoneNumberWindow)
            matchGroup();
        if (m_groupStretches == 0)
            m_groupFrom = from;
        m_groupTo = to;
        ++m_groupStretches;
        ++m_stretches;
    }

    // Numbers libphonenumber finds in the group and the context around it; only those
    // overlapping the group count.
    void matchGroup()
    {
        if (m_groupStretches == 0)
            return;
        using i18n::phonenumbers::PhoneNumberMatch;
        using i18n::phonenumbers::PhoneNumberMatcher;
        using i18n::phonenumbers::PhoneNumberUtil;
        qsizetype windowStart = std::max<qsizetype>(0, m_groupFrom - phoneNumberContext);
        qsizetype windowEnd = std::min(m_text.size(), m_groupTo + phoneNumberContext);
        if (windowStart > 0 && m_text[windowStart].isLowSurrogate())
            --windowStart;
        if (windowEnd < m_text.size() && m_text[windowEnd].isLowSurrogate())
            ++windowEnd;
        const QByteArray utf8 = QStringView(m_text).sliced(windowStart, windowEnd - windowStart).toUtf8();
        const PhoneNumberUtil &util = *PhoneNumberUtil::GetInstance();
        // The matcher's own bound on the candidates it tries: a few for each stretch.
        PhoneNumberMatcher matcher(util, std::string(utf8.constData(), size_t(utf8.size())), m_region,
                                   PhoneNumberMatcher::VALID, 2 * m_groupStretches + 2);
        PhoneNumberMatch match;
        while (!m_found.isFull() && matcher.HasNext() && matcher.Next(&match)) {
            // The matcher counts UTF-8 bytes.
            const qsizetype start = windowStart + QString::fromUtf8(utf8.constData(), match.start()).size();
            const qsizetype length = QString::fromUtf8(utf8.constData() + match.start(), match.length()).size();
            if (start + length <= m_groupFrom || start >= m_groupTo || overlapsAddress(start, start + length))
                continue;
            std::string international;
            util.Format(match.number(), PhoneNumberUtil::E164, &international);
            m_found.add({ start, length, linkTarget(QLatin1String("tel:") + QString::fromStdString(international)) });
        }
        m_groupStretches = 0;
    }

    // Numbers come in order, and so do the addresses: those ending before this number
    // overlap no later one.
    bool overlapsAddress(qsizetype start, qsizetype end)
    {
        while (m_nextAddress < m_addresses.size() && m_addresses[m_nextAddress].end() <= start)
            ++m_nextAddress;
        return m_nextAddress < m_addresses.size() && m_addresses[m_nextAddress].start < end;
    }

    const QString &m_text;
    const std::string m_region;
    const Candidates &m_addresses;
    qsizetype m_nextAddress = 0;
    FoundSpans m_found;
    int m_stretches = 0;
    // The stretches read but not yet handed to the matcher.
    int m_groupStretches = 0;
    qsizetype m_groupFrom = 0;
    qsizetype m_groupTo = 0;
};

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

    const Candidates addresses = detection.links ? findAddresses(text) : Candidates();
    const Candidates numbers
        = detection.phoneNumbers ? PhoneNumberSearch(text, detection.region, addresses).run() : Candidates();
    Candidates candidates;
    std::merge(addresses.begin(), addresses.end(), numbers.begin(), numbers.end(), std::back_inserter(candidates),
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
