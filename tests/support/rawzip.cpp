/*
 * Writes ZIP archives field by field. The functions that make a Member fill in a CRC and sizes
 * matching its bytes, and add queues members in archive order. build writes what they hold without
 * recomputing it, so a field changed before add reaches the archive as set. Local entries come
 * first because the central directory needs their offsets, and the end records close the archive.
 */
#include "rawzip.h"

#include <QtEndian>

#include <zlib.h>

#include <cstdlib>

namespace {

void put16(QByteArray &out, quint16 value)
{
    // ZIP numbers are little-endian on any host, so the value is converted before its memory is
    // appended.
    const quint16 le = qToLittleEndian(value);
    out.append(reinterpret_cast<const char *>(&le), sizeof le);
}

void put32(QByteArray &out, quint32 value)
{
    const quint32 le = qToLittleEndian(value);
    out.append(reinterpret_cast<const char *>(&le), sizeof le);
}

void put64(QByteArray &out, quint64 value)
{
    const quint64 le = qToLittleEndian(value);
    out.append(reinterpret_cast<const char *>(&le), sizeof le);
}

quint32 crcOf(const QByteArray &bytes)
{
    return quint32(crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef *>(bytes.constData()), uInt(bytes.size())));
}

// Raw deflate (no zlib header), as ZIP stores it. `flush` Z_FULL_FLUSH leaves the
// stream open and byte-aligned with an empty history, so the output can be repeated.
QByteArray rawDeflate(const QByteArray &bytes, int flush)
{
    z_stream stream {};
    // Negative window bits make zlib leave out its header and checksum.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        std::abort();
    // The 16 bytes beyond the bound leave room for the marker that a full flush appends.
    QByteArray out(qsizetype(deflateBound(&stream, uLong(bytes.size()))) + 16, Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    const int result = deflate(&stream, flush);
    // A finished stream reports Z_STREAM_END, while a flushed one stays open and reports Z_OK.
    if ((flush == Z_FINISH && result != Z_STREAM_END) || (flush != Z_FINISH && result != Z_OK))
        std::abort();
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

// The CRC and uncompressed size describe the unpacked bytes, which `data` may no longer show, so
// the caller passes them; the compressed size is taken from `data`.
RawZip::Member member(const QByteArray &name, const QByteArray &data, quint16 method, quint32 crc,
                      quint32 uncompressedSize)
{
    RawZip::Member member;
    member.name = name;
    member.data = data;
    member.method = method;
    member.crc = crc;
    member.compressedSize = quint32(data.size());
    member.uncompressedSize = uncompressedSize;
    return member;
}

} // namespace

RawZip::Member RawZip::stored(const QByteArray &name, const QByteArray &bytes)
{
    return member(name, bytes, 0, crcOf(bytes), quint32(bytes.size()));
}

RawZip::Member RawZip::deflated(const QByteArray &name, const QByteArray &bytes)
{
    const QByteArray compressed = rawDeflate(bytes, Z_FINISH);
    return member(name, compressed, 8, crcOf(bytes), quint32(bytes.size()));
}

// Compresses one MiB of zeros once and repeats the output, so a huge member costs little time or
// memory. A size of 2,621,440 gives two chunks and a tail of 524,288 bytes.
RawZip::Member RawZip::deflatedZeros(const QByteArray &name, quint32 size)
{
    constexpr quint32 chunkSize = 1024 * 1024;
    const QByteArray chunk(chunkSize, '\0');
    const QByteArray compressedChunk = rawDeflate(chunk, Z_FULL_FLUSH);
    const QByteArray tail(size % chunkSize, '\0');
    const quint32 chunks = size / chunkSize;

    QByteArray data;
    data.reserve(qsizetype(chunks) * compressedChunk.size() + 64);
    for (quint32 i = 0; i < chunks; ++i)
        data.append(compressedChunk);
    // Needed even when the tail is empty: the flushed chunks leave the stream open, and this part
    // holds its final block.
    data.append(rawDeflate(tail, Z_FINISH));

    const uLong chunkCrc = crc32(0, reinterpret_cast<const Bytef *>(chunk.constData()), chunkSize);
    uLong crc = crc32(0, nullptr, 0);
    // Joins the chunks' CRCs arithmetically, without running over all the zeros again.
    for (quint32 i = 0; i < chunks; ++i)
        crc = crc32_combine(crc, chunkCrc, chunkSize);
    crc = crc32_combine(crc, crcOf(tail), z_off_t(tail.size()));
    return member(name, data, 8, quint32(crc), size);
}

RawZip::Member RawZip::withDataDescriptor(Member member)
{
    // The descriptor takes the values as they are now; later changes to the member's own CRC or
    // sizes do not reach it.
    member.dataDescriptor = true;
    member.descriptorCrc = member.crc;
    member.descriptorCompressedSize = member.compressedSize;
    member.descriptorUncompressedSize = member.uncompressedSize;
    return member;
}

RawZip &RawZip::add(const Member &member)
{
    m_members.append(member);
    return *this;
}

RawZip &RawZip::setBytesBeforeDirectory(const QByteArray &bytes)
{
    m_beforeDirectory = bytes;
    return *this;
}

// The fields that a local header and its central directory record share, in order:
// flags, method, time, date, CRC, both sizes and the name's length. A local header
// followed by a data descriptor leaves CRC and sizes zero.
static void putSharedFields(QByteArray &out, const RawZip::Member &member, const QByteArray &name, bool local)
{
    constexpr quint16 utf8Names = 0x0800;
    constexpr quint16 followedByDescriptor = 0x0008;
    constexpr quint16 dosDate = 0x21; // 1980-01-01
    // The directory record keeps the real CRC and sizes even for a member with a descriptor,
    // though both headers carry the flag.
    const bool described = local && member.dataDescriptor;
    put16(out, utf8Names | (member.dataDescriptor ? followedByDescriptor : 0));
    put16(out, member.method);
    put16(out, 0);
    put16(out, dosDate);
    put32(out, described ? 0 : member.crc);
    put32(out, described ? 0 : member.compressedSize);
    put32(out, described ? 0 : member.uncompressedSize);
    put16(out, quint16(name.size()));
}

QByteArray RawZip::build() const
{
    constexpr quint16 versionNeeded = 20;

    QByteArray out;
    QList<quint32> offsets;
    offsets.reserve(m_members.size());
    for (const Member &member : m_members) {
        out.append(member.before);
        // Taken after the `before` bytes, so the directory points at the local header's signature
        // and not at the padding.
        offsets.append(quint32(out.size()));
        put32(out, 0x04034b50);
        put16(out, versionNeeded);
        // A null localName falls back to the member's name; one that is set makes the local header
        // differ from the directory, which uses `name` throughout.
        const QByteArray &localName = member.localName.isNull() ? member.name : member.localName;
        putSharedFields(out, member, localName, true);
        put16(out, 0); // extra field
        out.append(localName);
        out.append(member.data);
        if (member.dataDescriptor) {
            put32(out, 0x08074b50);
            put32(out, member.descriptorCrc);
            put32(out, member.descriptorCompressedSize);
            put32(out, member.descriptorUncompressedSize);
        }
    }
    out.append(m_beforeDirectory);

    // Bytes set to precede the directory are already written, so the offset skips them and the
    // directory's size leaves them out.
    const quint64 directoryOffset = quint64(out.size());
    for (qsizetype i = 0; i < m_members.size(); ++i) {
        const Member &member = m_members.at(i);
        put32(out, 0x02014b50);
        put16(out, versionNeeded); // made by
        put16(out, versionNeeded);
        putSharedFields(out, member, member.name, false);
        put16(out, 0); // extra field
        put16(out, 0); // comment
        put16(out, 0); // disk
        put16(out, 0); // internal attributes
        put32(out, 0); // external attributes
        put32(out, offsets.at(i));
        out.append(member.name);
    }
    const quint64 directorySize = quint64(out.size()) - directoryOffset;
    const quint64 count = quint64(m_members.size());

    // Only the member count brings in the ZIP64 records: 65,535 still fits the 16-bit field,
    // 65,536 does not. Offsets are kept in 32 bits either way, so the archive must stay below 4
    // GiB.
    const bool zip64 = count > 0xFFFF;
    if (zip64) {
        const quint64 recordOffset = quint64(out.size());
        put32(out, 0x06064b50);
        // Two 16-bit, two 32-bit and four 64-bit fields follow: 4 + 8 + 32 = 44 bytes.
        put64(out, 44); // size of the rest of this record
        put16(out, 45);
        put16(out, 45);
        put32(out, 0);
        put32(out, 0);
        put64(out, count);
        put64(out, count);
        put64(out, directorySize);
        put64(out, directoryOffset);

        // The locator leads a reader, who starts from the end of the archive, back to the ZIP64
        // record.
        put32(out, 0x07064b50);
        put32(out, 0);
        put64(out, recordOffset);
        put32(out, 1);
    }
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    // 0xFFFF tells the reader to take the real count from the ZIP64 record.
    put16(out, zip64 ? 0xFFFF : quint16(count));
    put16(out, zip64 ? 0xFFFF : quint16(count));
    put32(out, quint32(directorySize));
    put32(out, quint32(directoryOffset));
    put16(out, 0);
    return out;
}
