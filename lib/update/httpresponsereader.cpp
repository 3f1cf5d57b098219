/*
 * Turns the bytes of one HTTP response into a status, headers and a body, in whatever pieces they
 * arrive. addData() queues them in m_pending and loops over m_part, which tells what the next
 * bytes mean, while m_state tells whether reading goes on. Header lines lead to endHead(), which
 * picks how the body is framed, and that framing decides the parts that follow. endOfStream()
 * settles an answer still being read when the connection closes. A call to fail() leaves both
 * reading states and so stops the loop.
 */
#include "httpresponsereader_p.h"

#include <zentrin/passupdater.h>

#include <algorithm>

namespace Zentrin {

namespace {

// A chunk-size line holds a number and perhaps extensions, which are ignored.
constexpr qint64 maximumChunkLineSize = 1024;
// Hexadecimal digits of a chunk size that still fit in a qint64.
constexpr int maximumChunkSizeDigits = 15;

const QString unreadableChunks = QStringLiteral("The server's chunked body cannot be read");

// Stricter than toInt() and toLongLong(), which accept a sign or surrounding blanks: "+5" is
// refused here, and so is an empty text.
bool isDigits(QByteArrayView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

HttpResponseReader::HttpResponseReader(qint64 maximumBodySize, bool headRequest)
    : m_maximumBodySize(maximumBodySize)
    , m_headRequest(headRequest)
{ }

QByteArray HttpResponseReader::header(QByteArrayView name) const
{
    for (const auto &[key, value] : m_headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

bool HttpResponseReader::leavesConnectionReusable() const
{
    // Bytes left in m_pending would be taken for the start of the next answer. An answer without a
    // body keeps Framing::None and can still qualify.
    return m_state == Complete && m_framing != Framing::UntilClose && m_http11 && m_pending.isEmpty()
        && !header("Connection").toLower().contains("close");
}

HttpResponseReader::State HttpResponseReader::addData(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return m_state;
    m_received += bytes.size();
    // Whatever follows a complete answer stays pending, which keeps the connection from reuse.
    m_pending.append(bytes);
    QByteArray line;
    bool more = true;
    // Each round handles one line or one run of body bytes. It stops when the current part needs
    // bytes that have not come, or when a handler sets Complete or Failed.
    while (more && (m_state == ReadingHead || m_state == ReadingBody)) {
        switch (m_part) {
        case Part::StatusLine:
            if ((more = takeLine(&line, 0, true)))
                readStatusLine(line);
            break;
        case Part::HeaderLines:
        case Part::Trailers:
            if ((more = takeLine(&line, 0, true)))
                readHeaderLine(line);
            break;
        case Part::ChunkSize:
            if ((more = takeLine(&line, maximumChunkLineSize, false)))
                readChunkSize(line);
            break;
        case Part::ChunkEnd:
            if ((more = takeLine(&line, maximumChunkLineSize, false))) {
                if (line.isEmpty())
                    m_part = Part::ChunkSize;
                else
                    fail(UpdateResult::UnexpectedResponse, unreadableChunks);
            }
            break;
        case Part::BodyData:
            if ((more = m_offset < m_pending.size())) {
                takeBody(m_remaining);
                // A chunk of 5 bytes of which 3 have come leaves m_remaining at 2 and the part
                // unchanged, so the next call goes on with it. Only at 0 is the line end after the
                // data due.
                if (m_framing == Framing::Chunked && m_remaining == 0 && m_state == ReadingBody)
                    m_part = Part::ChunkEnd;
            }
            break;
        }
    }
    // Consumed bytes go in one step per call, and m_offset, an index into m_pending, must go back
    // to 0 with them. An unfinished line stays for the next call.
    m_pending.remove(0, m_offset);
    m_offset = 0;
    return m_state;
}

HttpResponseReader::State HttpResponseReader::endOfStream()
{
    if (m_state == ReadingHead) {
        fail(UpdateResult::NetworkError,
             m_received == 0 ? QStringLiteral("The server closed the connection without answering")
                             : QStringLiteral("The server closed the connection before the end of its header"));
    } else if (m_state == ReadingBody) {
        // With no length and no chunks, the close is the only end mark, so it completes the body;
        // any other framing still has bytes due.
        if (m_framing == Framing::UntilClose)
            m_state = Complete;
        else
            fail(UpdateResult::NetworkError,
                 QStringLiteral("The server closed the connection before the end of its answer"));
    }
    return m_state;
}

bool HttpResponseReader::takeLine(QByteArray *line, qint64 bound, bool countedAsHeader)
{
    const qsizetype end = m_pending.indexOf('\n', m_offset);
    // An unfinished line counts with what it has so far, so a line that never ends is stopped at
    // the bound instead of growing m_pending. Its bytes join m_headerBytes only once it has ended,
    // or each call would count them again.
    const qint64 length = (end < 0 ? m_pending.size() : end + 1) - m_offset;
    if (countedAsHeader ? m_headerBytes + length > PassUpdater::maximumHeaderSize : length > bound) {
        if (countedAsHeader)
            headerTooLarge();
        else
            fail(UpdateResult::UnexpectedResponse, unreadableChunks);
        return false;
    }
    if (end < 0)
        return false;
    if (countedAsHeader)
        m_headerBytes += length;
    *line = m_pending.mid(m_offset, end - m_offset);
    // A line may end in "\r\n" or in "\n" alone.
    if (line->endsWith('\r'))
        line->chop(1);
    m_offset = end + 1;
    return true;
}

void HttpResponseReader::readStatusLine(const QByteArray &line)
{
    // "HTTP/1.1 200 Reason", the reason optional.
    const bool wellFormed = line.startsWith("HTTP/1.") && line.size() >= 12 && (line[7] == '0' || line[7] == '1')
        && line[8] == ' ' && isDigits(QByteArrayView(line).sliced(9, 3)) && (line.size() == 12 || line[12] == ' ');
    const int status = wellFormed ? line.mid(9, 3).toInt() : 0;
    // A malformed line gave 0, so this one test refuses it along with a status such as "099".
    if (status < 100) {
        fail(UpdateResult::UnexpectedResponse, QStringLiteral("The server's answer is not HTTP"));
        return;
    }
    m_status = status;
    m_http11 = line[7] == '1';
    m_part = Part::HeaderLines;
}

void HttpResponseReader::readHeaderLine(const QByteArray &line)
{
    if (line.isEmpty()) {
        if (m_part == Part::Trailers)
            m_state = Complete;
        else
            endHead();
        return;
    }
    // The count is not reset between interim answers, the final header and trailers, so they share
    // one limit. Blank lines do not count.
    if (++m_headerLines > PassUpdater::maximumHeaderLines) {
        headerTooLarge();
        return;
    }
    // Trailers are bounded like headers, but nothing in them is used.
    if (m_part == Part::Trailers)
        return;
    if ((line.startsWith(' ') || line.startsWith('\t')) && !m_headers.isEmpty()) {
        // An obsolete folded line continues the value above it.
        m_headers.last().second += ' ' + line.trimmed();
        return;
    }
    const qsizetype colon = line.indexOf(':');
    // A line without a colon, or with nothing before it, is skipped without failing the answer.
    if (colon > 0)
        m_headers.append({ line.left(colon).trimmed(), line.mid(colon + 1).trimmed() });
}

void HttpResponseReader::endHead()
{
    if (m_status < 200) {
        if (m_status == 101) {
            fail(UpdateResult::UnexpectedResponse, QStringLiteral("The server switched to another protocol"));
            return;
        }
        // An interim answer; the real one follows, within the same bounds.
        m_status = 0;
        // Headers of the interim answer must not mix with the final ones. m_headerBytes and
        // m_headerLines stay, so an endless run of interim answers meets the bounds.
        m_headers.clear();
        m_part = Part::StatusLine;
        return;
    }
    m_state = ReadingBody;
    if (m_headRequest || m_status == 204 || m_status == 304) {
        m_state = Complete;
        return;
    }
    // Transfer-Encoding wins over Content-Length, which is then not looked at. "gzip, chunked" is
    // read as chunks; "chunked, gzip" runs until the close.
    const QByteArray transferEncoding = header("Transfer-Encoding").toLower();
    if (!transferEncoding.isEmpty()) {
        // Only a last coding "chunked" frames the body; with any other it runs until the close.
        if (transferEncoding.mid(transferEncoding.lastIndexOf(',') + 1).trimmed() == "chunked") {
            m_framing = Framing::Chunked;
            m_part = Part::ChunkSize;
        } else {
            readUntilClose();
        }
        return;
    }
    QByteArray lengthText;
    // Values are compared as text, so "5" and "05" disagree. Eighteen digits fit in a qint64, so
    // the conversion below cannot overflow.
    for (const auto &[key, value] : std::as_const(m_headers)) {
        if (key.compare("Content-Length", Qt::CaseInsensitive) != 0)
            continue;
        // Two lengths that disagree leave the body's end unknown.
        if (!isDigits(value) || value.size() > 18 || (!lengthText.isEmpty() && value != lengthText)) {
            fail(UpdateResult::UnexpectedResponse, QStringLiteral("The server's Content-Length cannot be read"));
            return;
        }
        lengthText = value;
    }
    if (lengthText.isEmpty()) {
        readUntilClose();
        return;
    }
    const qint64 length = lengthText.toLongLong();
    if (length > m_maximumBodySize) {
        fail(UpdateResult::TooLarge,
             QStringLiteral("The server announced %1 bytes, more than the limit of %2")
                 .arg(length)
                 .arg(m_maximumBodySize));
        return;
    }
    m_framing = Framing::Length;
    m_remaining = length;
    m_part = Part::BodyData;
    if (length == 0)
        m_state = Complete;
}

void HttpResponseReader::readUntilClose()
{
    m_framing = Framing::UntilClose;
    m_part = Part::BodyData;
    // A negative count makes takeBody() take all that is pending, and it never counts down to 0.
    m_remaining = -1;
}

void HttpResponseReader::readChunkSize(const QByteArray &line)
{
    const qsizetype extensions = line.indexOf(';');
    // "1A;name=x" gives the digits "1A", a chunk of 26 bytes.
    const QByteArray digits = (extensions < 0 ? line : line.left(extensions)).trimmed();
    bool valid = !digits.isEmpty() && digits.size() <= maximumChunkSizeDigits;
    const qint64 size = valid ? digits.toLongLong(&valid, 16) : 0;
    // The conversion accepts a minus sign, hence the test for a negative size.
    if (!valid || size < 0) {
        fail(UpdateResult::UnexpectedResponse, unreadableChunks);
        return;
    }
    // The last chunk has no data and no line end of its own; trailers or the closing blank line
    // follow directly.
    if (size == 0) {
        m_part = Part::Trailers;
        return;
    }
    if (m_body.size() + size > m_maximumBodySize) {
        fail(UpdateResult::TooLarge,
             QStringLiteral("The server sent more than the limit of %1 bytes").arg(m_maximumBodySize));
        return;
    }
    m_remaining = size;
    m_part = Part::BodyData;
}

void HttpResponseReader::takeBody(qint64 wanted)
{
    const qint64 available = m_pending.size() - m_offset;
    const qint64 taken = wanted < 0 ? available : std::min(available, wanted);
    // Lengths and chunk sizes were checked when announced, so this bound is what stops a body that
    // runs until the close.
    if (m_body.size() + taken > m_maximumBodySize) {
        fail(UpdateResult::TooLarge,
             QStringLiteral("The server sent more than the limit of %1 bytes").arg(m_maximumBodySize));
        return;
    }
    m_body.append(m_pending.constData() + m_offset, taken);
    m_offset += taken;
    if (wanted >= 0)
        m_remaining -= taken;
    // For chunks, 0 ends only the current chunk, which addData() handles.
    if (m_framing == Framing::Length && m_remaining == 0)
        m_state = Complete;
}

void HttpResponseReader::fail(UpdateResult::Failure failure, const QString &reason)
{
    m_state = Failed;
    m_failure = failure;
    m_errorString = reason;
}

void HttpResponseReader::headerTooLarge()
{
    fail(UpdateResult::HeaderTooLarge,
         QStringLiteral("The server's header exceeds the limit of %1 bytes in %2 lines")
             .arg(PassUpdater::maximumHeaderSize)
             .arg(PassUpdater::maximumHeaderLines));
}

} // namespace Zentrin
