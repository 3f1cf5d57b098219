// Feeds the input to the updater's reader of HTTP responses as a server would send it:
// in pieces of a size the first byte picks, then the end of the connection. The second
// byte picks the body bound and whether the request was HEAD.
#include "httpresponsereader_p.h"

#include "fuzzsupport.h"

#include <algorithm>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = FuzzSupport::bytes(data, size);
    if (input.size() < 2)
        return 0;
    const qsizetype piece = 1 + quint8(input.at(0));
    const bool headRequest = quint8(input.at(1)) & 1;
    const qint64 bound = qint64(quint8(input.at(1)) >> 1) * 512;
    Zentrin::HttpResponseReader reader(bound, headRequest);
    const auto reading = [&reader] {
        return reader.state() == Zentrin::HttpResponseReader::ReadingHead
            || reader.state() == Zentrin::HttpResponseReader::ReadingBody;
    };
    for (qsizetype at = 2; at < input.size() && reading(); at += piece)
        reader.addData(QByteArrayView(input).sliced(at, std::min(piece, input.size() - at)));
    reader.endOfStream();
    // What the reader keeps stays within its bounds, whatever the input.
    if (reader.body().size() > bound)
        std::abort();
    (void)reader.header("Last-Modified");
    (void)reader.leavesConnectionReusable();
    return 0;
}
