#ifndef ZENTRIN_TESTS_PNGCHUNK_H
#define ZENTRIN_TESTS_PNGCHUNK_H

#include <QByteArray>

// One PNG chunk: length, four-letter type, payload and CRC, for pictures written by hand.
QByteArray pngChunk(const char *type, const QByteArray &payload);

#endif
