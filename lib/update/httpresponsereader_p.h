#ifndef ZENTRIN_HTTPRESPONSEREADER_P_H
#define ZENTRIN_HTTPRESPONSEREADER_P_H

#include <zentrin/updateresult.h>

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPair>
#include <QString>

namespace Zentrin {

// Reads one HTTP/1.1 response from the bytes a server sends, holding no more than the
// bounds allow at any moment: the header block (interim 1xx answers and chunked
// trailers included) by PassUpdater::maximumHeaderSize and maximumHeaderLines, the
// body by the caller's bound, checked against Content-Length before it comes.
class HttpResponseReader
{
public:
    enum State { ReadingHead, ReadingBody, Complete, Failed };

    // A response to HEAD has no body, whatever its headers say.
    HttpResponseReader(qint64 maximumBodySize, bool headRequest);

    State addData(QByteArrayView bytes);
    // The server closed the connection: the end of a body that runs until then.
    State endOfStream();

    State state() const { return m_state; }
    bool hasHead() const { return m_status != 0 && m_state != ReadingHead; }
    // Whether anything came at all, even an unfinished line.
    bool hasReceivedBytes() const { return m_received > 0; }
    int statusCode() const { return m_status; }
    // The first value of the header, without surrounding blanks; empty when absent.
    QByteArray header(QByteArrayView name) const;
    QByteArray body() const { return m_body; }
    // Complete, framed by its length, nothing after it, and the server keeps the connection.
    bool leavesConnectionReusable() const;

    UpdateResult::Failure failure() const { return m_failure; }
    QString errorString() const { return m_errorString; }

private:
    enum class Framing { None, Length, Chunked, UntilClose };
    enum class Part { StatusLine, HeaderLines, BodyData, ChunkSize, ChunkEnd, Trailers };

    // Takes one line from m_pending into line; false when it has not ended yet (or is
    // over its bound: the header bound when counted as header, else bound).
    bool takeLine(QByteArray *line, qint64 bound, bool countedAsHeader);
    void readStatusLine(const QByteArray &line);
    void readHeaderLine(const QByteArray &line);
    void endHead();
    void readUntilClose();
    void readChunkSize(const QByteArray &line);
    void takeBody(qint64 wanted);
    void fail(UpdateResult::Failure failure, const QString &reason);
    void headerTooLarge();

    qint64 m_maximumBodySize;
    bool m_headRequest;
    State m_state = ReadingHead;
    Part m_part = Part::StatusLine;
    Framing m_framing = Framing::None;
    QByteArray m_pending;
    qsizetype m_offset = 0;
    qint64 m_received = 0;
    qint64 m_headerBytes = 0;
    int m_headerLines = 0;
    int m_status = 0;
    bool m_http11 = false;
    QList<QPair<QByteArray, QByteArray>> m_headers;
    // Bytes still due of the body or chunk; -1 while the body runs until the close.
    qint64 m_remaining = 0;
    QByteArray m_body;
    UpdateResult::Failure m_failure = UpdateResult::NoFailure;
    QString m_errorString;
};

} // namespace Zentrin

#endif
