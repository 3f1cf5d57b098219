#ifndef ZENTRIN_FUZZ_FUZZSUPPORT_H
#define ZENTRIN_FUZZ_FUZZSUPPORT_H

#include <QByteArray>
#include <QLocale>
#include <QMessageLogContext>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace FuzzSupport {

// The same language whatever the environment, and the library's warnings composed
// as usual but not printed: they are expected for most inputs and slow the run down.
inline void quietEnglishProcess()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
}

inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

} // namespace FuzzSupport

#endif
