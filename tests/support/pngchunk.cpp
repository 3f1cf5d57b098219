/*
 * Lays out one PNG chunk by hand, with its length and CRC in big-endian order.
 */
#include "pngchunk.h"

#include <QtEndian>

#include <zlib.h>

QByteArray pngChunk(const char *type, const QByteArray &payload)
{
    QByteArray chunk;
    const quint32 length = qToBigEndian(quint32(payload.size()));
    chunk.append(reinterpret_cast<const char *>(&length), 4);
    chunk.append(type, 4);
    chunk.append(payload);
    // The CRC runs on from the type into the payload; the length field stays outside it.
    uLong crc = crc32(0, reinterpret_cast<const Bytef *>(type), 4);
    crc = crc32(crc, reinterpret_cast<const Bytef *>(payload.constData()), uInt(payload.size()));
    const quint32 crcBigEndian = qToBigEndian(quint32(crc));
    chunk.append(reinterpret_cast<const char *>(&crcBigEndian), 4);
    return chunk;
}
